#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// A command line that cannot be understood; the command's usage line follows.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The words after the command name, split into positional arguments, flags
// ("--json") and options with a value ("--slot 3" or "--slot=3"). A word is an
// option only when it starts with "--", so "-90" is a value.
struct Arguments {
    std::vector<std::string> positional;
    std::set<std::string> flags;
    std::map<std::string, std::string> options;

    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
    std::optional<std::string> Option(const std::string& name) const;
};

// Raises UsageError for an unknown option, a missing value or an option given twice.
Arguments ParseArguments(const std::vector<std::string>& words, const std::set<std::string>& flagNames,
                         const std::set<std::string>& optionNames);

// Whole-word numbers in plain decimal notation ("-12", "22.5"); anything else
// (blank, trailing text, hexadecimal, exponents, out of range, not finite)
// raises UsageError naming `what`.
long ParseInteger(const std::string& text, const std::string& what, long lo, long hi);
double ParseDecimal(const std::string& text, const std::string& what, double lo, double hi);

// The options several commands share, each read one way everywhere.
// --units english|metric (either case); none when not given.
std::optional<bool> MetricOption(const Arguments& args);
// --sc AREA: whole square length units above 0; none when not given.
std::optional<int> ScAreaOption(const Arguments& args);
// --data DIR, or the directory of `layout` (".") as Open makes it the data directory.
std::string DataDirOption(const Arguments& args, const std::string& layout);
