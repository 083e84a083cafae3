#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Number and text helpers shared by every part of the program.

// The longest leading decimal number of a text (leading blanks skipped, an
// optional sign, digits with one decimal point, an optional exponent);
// an empty or non-numeric text gives 0. "12.5abc" gives 12.5. A number
// beyond the range of a double raises ErrOverflow; a tiny one gives 0.
double LeadingNumber(std::string_view text);

// Plain decimal with up to seven significant digits, no leading zero before
// the decimal point, and a blank before a non-negative number (" 5", "-2.5", " .5").
std::string NumberToText(double value);
// The same without the leading blank: how numbers are written to files ("5", ".5", "-.25").
std::string NumberToFileText(double value);

// Formats a value with a mask such as "##0.0", "#0%", "0.000", "#####.#":
// "0" a digit always shown, "#" a digit shown only when significant, "." the
// decimal point, "%" multiplies by 100 and appends the sign; the value is
// rounded to the mask's decimals. Other characters are copied.
// Rounding is half away from zero on the value's 15-digit decimal form
// (2.675 with "0.00" gives "2.68"); a value that rounds to zero has no minus
// sign. The integer part shows all its digits when it is wider than the mask,
// and the point always shows ("#####.#" gives "5." for 5 and ".5" for 0.5).
std::string FormatMask(double value, std::string_view mask);

// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double value);
// Rounds half-to-even into the 16-bit integer range; raises ErrOverflow outside it.
std::int16_t ToInt16(double value);
// Rounds half-to-even into a 32-bit int; raises ErrOverflow outside it.
std::int32_t ToInt32(double value);

// Pads with blanks on the right or cuts to exactly n characters.
std::string FixedWidth(std::string_view text, std::size_t n);

std::string TrimRight(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string Trim(std::string_view text);
std::string ToUpper(std::string_view text);
