#include "core/numtext.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "core/errors.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Scans the number grammar at the start of `text` (after blanks): sign,
// digits with at most one point, and an exponent (E or D) that counts only
// when digits follow it. Returns the number of characters it spans and the
// normalised text in `out` (no '+', 'D' turned into 'e'); 0 when no digit.
std::size_t ScanNumber(std::string_view text, std::size_t start, std::string& out)
{
    out.clear();
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            out += '-';
        ++i;
    }
    bool digits = false;
    while (i < text.size() && IsDigit(text[i])) {
        out += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        out += '.';
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            out += text[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            exp += text[j++];
        bool expDigits = false;
        while (j < text.size() && IsDigit(text[j])) {
            exp += text[j++];
            expDigits = true;
        }
        if (expDigits) {
            out += exp;
            i = j;
        }
    }
    return i - start;
}

// The decimal order of magnitude of a scanned number (its first significant
// digit's power of ten); tells an overflow from an underflow.
long DecimalOrder(const std::string& s)
{
    std::size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    long exp10 = 0;
    if (e != std::string::npos) {
        std::size_t i = e + 1;
        bool neg = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            ++i;
        for (; i < s.size(); ++i)
            exp10 = std::min(exp10 * 10 + (s[i] - '0'), 100000L);
        if (neg)
            exp10 = -exp10;
    }
    std::size_t point = mantissa.find('.');
    if (point == std::string::npos)
        point = mantissa.size();
    std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos)
        return 0;
    long order = first < point ? static_cast<long>(point - first - 1) : -static_cast<long>(first - point);
    return order + exp10;
}

double ParseScanned(const std::string& s)
{
    double value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Reported for underflow too: a tiny value is zero.
        if (DecimalOrder(s) > 0)
            throw VelmoraError(ErrOverflow, s);
        return 0;
    }
    return value;
}

// Old Str$: %G with seven significant digits, no leading zero, upper-case
// exponent with at least two digits ("1E+08", "1.5E-05").
std::string ShortText(double value)
{
    if (value == 0)
        return "0";
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
    // to_chars, not printf: the text must not follow the user's locale.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    std::string s(buf, res.ptr);
    for (char& c : s)
        if (c == 'e')
            c = 'E';
    std::size_t e = s.find('E');
    std::string mantissa = e == std::string::npos ? s : s.substr(0, e);
    std::string exponent = e == std::string::npos ? std::string() : s.substr(e);
    if (mantissa.find('.') != std::string::npos) {
        while (!mantissa.empty() && mantissa.back() == '0')
            mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.')
            mantissa.pop_back();
    }
    if (mantissa.rfind("0.", 0) == 0)
        mantissa.erase(0, 1);
    else if (mantissa.rfind("-0.", 0) == 0)
        mantissa.erase(1, 1);
    return mantissa + exponent;
}

// The magnitude of `value` rounded to `decimals` places, half away from zero,
// as integer digits (no leading zeros; empty for zero) and exactly `decimals`
// fraction digits. The rounding works on the value's 15-digit decimal form so
// that 2.675 shows as 2.68, as a reader of the number expects.
void RoundedDigits(double magnitude, int decimals, std::string& intDigits, std::string& fracDigits)
{
    intDigits.clear();
    fracDigits.assign(static_cast<std::size_t>(decimals), '0');
    if (magnitude == 0)
        return;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);
    std::size_t e = s.find('e');
    int exp10 = std::atoi(s.c_str() + e + 1);
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (IsDigit(s[i]))
            digits += s[i];
    // digits d0 d1 ... with the decimal point after d[exp10].
    std::string whole, frac;
    if (exp10 >= 0) {
        std::size_t n = static_cast<std::size_t>(exp10) + 1;
        if (digits.size() < n)
            digits.append(n - digits.size(), '0');
        whole = digits.substr(0, n);
        frac = digits.substr(n);
    } else {
        frac = std::string(static_cast<std::size_t>(-exp10 - 1), '0') + digits;
    }
    bool roundUp = frac.size() > static_cast<std::size_t>(decimals) && frac[static_cast<std::size_t>(decimals)] >= '5';
    if (frac.size() < static_cast<std::size_t>(decimals))
        frac.append(static_cast<std::size_t>(decimals) - frac.size(), '0');
    frac.resize(static_cast<std::size_t>(decimals));
    std::string all = whole + frac;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[static_cast<std::size_t>(i)] == '9')
            all[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0)
            ++all[static_cast<std::size_t>(i)];
        else
            all.insert(all.begin(), '1');
    }
    std::size_t wholeLen = all.size() - static_cast<std::size_t>(decimals);
    intDigits = all.substr(0, wholeLen);
    fracDigits = all.substr(wholeLen);
    std::size_t nz = intDigits.find_first_not_of('0');
    intDigits = nz == std::string::npos ? std::string() : intDigits.substr(nz);
}

bool IsPlaceholder(char c)
{
    return c == '0' || c == '#';
}

} // namespace

double LeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::string scanned;
    if (ScanNumber(text, i, scanned) == 0)
        return 0;
    return ParseScanned(scanned);
}

std::string NumberToText(double value)
{
    std::string s = ShortText(value);
    return s[0] == '-' ? s : " " + s;
}

std::string NumberToFileText(double value)
{
    return ShortText(value);
}

std::string FormatMask(double value, std::string_view mask)
{
    if (mask.empty())
        return NumberToFileText(value);
    if (!std::isfinite(value))
        return NumberToFileText(value);

    // The mask's shape: integer placeholders before the point, fraction
    // placeholders after it, and how many of each must always show.
    std::size_t point = mask.find('.');
    int intPlaces = 0, intRequired = 0, fracPlaces = 0, fracRequired = 0;
    bool seenZero = false;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (!IsPlaceholder(c))
            continue;
        if (point == std::string_view::npos || i < point) {
            ++intPlaces;
            if (c == '0')
                seenZero = true;
            if (seenZero)
                ++intRequired;
        } else {
            ++fracPlaces;
            if (c == '0')
                fracRequired = fracPlaces;
        }
    }
    if (intPlaces == 0 && fracPlaces == 0)
        return std::string(mask);

    for (char c : mask)
        if (c == '%')
            value *= 100;

    std::string intDigits, fracDigits;
    RoundedDigits(std::fabs(value), fracPlaces, intDigits, fracDigits);
    // A value that rounds to zero shows no minus sign.
    bool negative = value < 0 && (!intDigits.empty() || fracDigits.find_first_not_of('0') != std::string::npos);

    int fracShown = fracPlaces;
    while (fracShown > fracRequired && fracDigits[static_cast<std::size_t>(fracShown) - 1] == '0')
        --fracShown;
    if (static_cast<int>(intDigits.size()) < intRequired)
        intDigits.insert(0, static_cast<std::size_t>(intRequired) - intDigits.size(), '0');

    std::string out;
    int intIndex = 0, fracIndex = 0;
    bool signDone = false;
    auto emitSign = [&] {
        if (!signDone && negative)
            out += '-';
        signDone = true;
    };
    const int intLen = static_cast<int>(intDigits.size());
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (IsPlaceholder(c) && (point == std::string_view::npos || i < point)) {
            // Placeholder k counts from the right; the first one also takes the
            // digits that do not fit the mask.
            int k = intPlaces - 1 - intIndex;
            emitSign();
            if (intIndex == 0 && intLen > intPlaces)
                out.append(intDigits, 0, static_cast<std::size_t>(intLen - intPlaces));
            if (k < intLen)
                out += intDigits[static_cast<std::size_t>(intLen - 1 - k)];
            ++intIndex;
        } else if (i == point) {
            emitSign();
            out += '.';
        } else if (IsPlaceholder(c)) {
            if (fracIndex < fracShown)
                out += fracDigits[static_cast<std::size_t>(fracIndex)];
            ++fracIndex;
        } else {
            out += c;
        }
    }
    return out;
}

double RoundHalfEven(double value)
{
    return std::nearbyint(value);
}

std::int16_t ToInt16(double value)
{
    double r = RoundHalfEven(value);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw VelmoraError(ErrOverflow);
    return static_cast<std::int16_t>(r);
}

std::int32_t ToInt32(double value)
{
    double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw VelmoraError(ErrOverflow);
    return static_cast<std::int32_t>(r);
}

std::string FixedWidth(std::string_view text, std::size_t n)
{
    std::string s(text.substr(0, n));
    s.resize(n, ' ');
    return s;
}

std::string TrimRight(std::string_view text)
{
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return std::string(text.substr(0, n));
}

std::string TrimLeft(std::string_view text)
{
    std::size_t b = 0;
    while (b < text.size() && text[b] == ' ')
        ++b;
    return std::string(text.substr(b));
}

std::string Trim(std::string_view text)
{
    return TrimLeft(TrimRight(text));
}

std::string ToUpper(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}
