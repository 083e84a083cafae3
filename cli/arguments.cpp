/*
 * Turns the words of a command line into flags, options and positional words, then into checked
 * values. ParseArguments runs first and knows just the names its caller passes in; the option
 * readers below it look up their text in the result and check it. An option that was not given
 * comes back as nullopt or a default, while one that was given badly throws UsageError with a text
 * that quotes the option or word at fault.
 */
#include "cli/arguments.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

std::optional<std::string> Arguments::Option(const std::string& name) const
{
    auto it = options.find(name);
    if (it == options.end())
        return std::nullopt;
    return it->second;
}

Arguments ParseArguments(const std::vector<std::string>& words, const std::set<std::string>& flagNames,
                         const std::set<std::string>& optionNames)
{
    Arguments args;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A single dash does not make an option, so "-5" is kept as a positional word.
        if (word.rfind("--", 0) != 0) {
            args.positional.push_back(word);
            continue;
        }
        std::string name = word;
        std::optional<std::string> value;
        // The first '=' splits the word, so "--data=a=b" gives the value "a=b", and "--data="
        // gives an empty value, which still counts as given.
        if (auto eq = word.find('='); eq != std::string::npos) {
            name = word.substr(0, eq);
            value = word.substr(eq + 1);
        }
        if (flagNames.count(name)) {
            if (value)
                throw UsageError(name + " takes no value");
            args.flags.insert(name);
            continue;
        }
        if (!optionNames.count(name))
            throw UsageError("unknown option " + name);
        if (!value) {
            if (i + 1 >= words.size())
                throw UsageError(name + " needs a value");
            // The next word is taken whatever it looks like, even if it begins with "--";
            // advancing i keeps it from being parsed again.
            value = words[++i];
        }
        // emplace leaves an existing entry alone and reports false, which exposes the repeat. A
        // repeated flag passes, since a set absorbs it.
        if (!args.options.emplace(name, *value).second)
            throw UsageError(name + " given twice");
    }
    return args;
}

long ParseInteger(const std::string& text, const std::string& what, long lo, long hi)
{
    if (!text.empty()) {
        errno = 0;
        char* end = nullptr;
        long value = std::strtol(text.c_str(), &end, 10);
        // strtol skips leading blanks and stops at the first foreign character, so " 5" and "5x"
        // need their own tests; errno catches a number too large for long.
        if (errno == 0 && *end == '\0' && text.find_first_of(" \t") == std::string::npos && value >= lo && value <= hi)
            return value;
    }
    throw UsageError(what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                     ", not \"" + text + "\"");
}

double ParseDecimal(const std::string& text, const std::string& what, double lo, double hi)
{
    // Plain decimal notation only: strtod would also take hexadecimal ("0x10"),
    // exponents and "inf", which no user means as an angle or a pressure.
    std::size_t digits = 0, points = 0, at = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    bool plain = at < text.size();
    for (; at < text.size() && plain; ++at) {
        if (std::isdigit(static_cast<unsigned char>(text[at])))
            ++digits;
        else if (text[at] == '.' && ++points == 1)
            continue;
        else
            plain = false;
    }
    // Requiring a digit refuses ".", "-" and "+.", while "5." and ".5" pass.
    if (plain && digits > 0) {
        errno = 0;
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        if (errno == 0 && *end == '\0' && std::isfinite(value) && value >= lo && value <= hi)
            return value;
    }
    // Two %g numbers take at most 13 characters each, so the text fits.
    char range[64];
    std::snprintf(range, sizeof range, " must be a number from %g to %g", lo, hi);
    throw UsageError(what + range + ", not \"" + text + "\"");
}

std::optional<bool> MetricOption(const Arguments& args)
{
    std::optional<std::string> units = args.Option("--units");
    if (!units)
        return std::nullopt;
    std::string u = *units;
    for (char& c : u)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u != "ENGLISH" && u != "METRIC")
        throw UsageError("--units must be english or metric, not \"" + *units + "\"");
    return u == "METRIC";
}

std::optional<int> ScAreaOption(const Arguments& args)
{
    // The window-size dialog takes whole square length units above 0; the
    // layout's field bounds it further once it is read.
    std::optional<std::string> sc = args.Option("--sc");
    if (!sc)
        return std::nullopt;
    return static_cast<int>(ParseInteger(*sc, "--sc", 1, 32767));
}

std::string DataDirOption(const Arguments& args, const std::string& layout)
{
    if (std::optional<std::string> dir = args.Option("--data")) {
        if (dir->find_first_not_of(" \t") == std::string::npos)
            throw UsageError("--data is blank");
        return *dir;
    }
    // "fields/a.lyt" gives "fields"; a bare "a.lyt" has no parent and falls back to the current
    // directory.
    const std::string parent = std::filesystem::path(layout).parent_path().string();
    return parent.empty() ? "." : parent;
}
