/*
 * Reads and writes the help file's text format and builds the keyword index over its topics.
 * ParseHelpFile goes through the text once, line by line: the signature, an optional contents
 * directive, then topics whose title and keywords come before their text. The first format error
 * ends the parse through Fault. HelpFileText writes the same format back, and FindKeywords filters
 * what KeywordIndex builds.
 */
#include "datafiles/help_file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>

#include "core/errors.h"
#include "core/numtext.h"
#include "files/atomic_file.h"

namespace {

// Every format error leaves the parser here as ErrTypeMismatch, with the 1-based line number in
// front of its text.
[[noreturn]] void Fault(std::size_t lineNo, const std::string& what)
{
    throw VelmoraError(ErrTypeMismatch, "line " + std::to_string(lineNo) + ": " + what);
}

std::string Lower(std::string_view text)
{
    // Only A to Z change; bytes above 127 stay as they are, so multi-byte characters aren't
    // damaged, and letters outside ASCII still compare by case.
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return result;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of the text, so a text shorter than the prefix just compares
    // unequal, and an empty prefix matches everything.
    return text.substr(0, prefix.size()) == prefix;
}

// ".name rest": the directive's name and its argument, or false for text.
bool SplitDirective(std::string_view line, std::string_view& name, std::string_view& argument)
{
    // Two leading dots mark a text line that itself begins with a dot, not a directive.
    if (line.empty() || line[0] != '.' || StartsWith(line, ".."))
        return false;
    const std::size_t end = line.find(' ');
    // For ".topic 12" the space is at index 6, so the name is the 5 characters "topic" and the
    // argument is "12".
    name = line.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
    argument = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
    return true;
}

int ContextNumber(std::string_view text, std::size_t lineNo)
{
    const std::string trimmed = Trim(text);
    int value = 0;
    // from_chars stops at the first character that is no digit, so the end must be compared too:
    // "12x" would otherwise pass as 12. A number too large for int comes back in ec. Zero is
    // refused because contents uses 0 for "not stated".
    const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (trimmed.empty() || ec != std::errc() || end != trimmed.data() + trimmed.size() || value <= 0)
        Fault(lineNo, "\"" + trimmed + "\" is not a context number");
    return value;
}

void FinishTopic(HelpTopic& topic)
{
    // Takes off the newline added after the last line, and any blank lines before the next topic.
    while (!topic.text.empty() && (topic.text.back() == '\n' || topic.text.back() == ' '))
        topic.text.pop_back();
}

} // namespace

const HelpTopic* HelpFile::Find(int context) const
{
    for (const HelpTopic& topic : topics)
        if (topic.context == context)
            return &topic;
    return nullptr;
}

HelpFile ParseHelpFile(std::string_view text)
{
    HelpFile file;
    std::set<int> seen;
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    int contentsLine = 0;
    bool inTopic = false;
    bool inText = false;
    // The second condition lets an empty text through once, so that it fails the signature check
    // instead of being read as a file without topics.
    while (pos < text.size() || lineNo == 0) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Without a final newline this lands one past the size, which ends the loop.
        pos = end + 1;
        ++lineNo;

        if (lineNo == 1) {
            // A UTF-8 byte order mark, as some editors put it, would make the signature comparison
            // fail.
            if (line.substr(0, 3) == "\xEF\xBB\xBF")
                line.remove_prefix(3);
            if (TrimRight(line) != kHelpFileSignature)
                Fault(lineNo, std::string("the file does not start with \"") + kHelpFileSignature + "\"");
            continue;
        }
        std::string_view name;
        std::string_view argument;
        const bool directive = SplitDirective(line, name, argument);
        if (!inTopic) {
            if (!directive) {
                if (Trim(line).empty() || line[0] == '#')
                    continue;
                Fault(lineNo, "text before the first topic");
            }
            if (name == "contents") {
                file.contents = ContextNumber(argument, lineNo);
                contentsLine = static_cast<int>(lineNo);
                continue;
            }
            if (name != "topic")
                Fault(lineNo, "\"." + std::string(name) + "\" before the first topic");
        }
        // A topic directive is recognised even in the middle of text, and it is what closes the
        // topic before it.
        if (directive && name == "topic") {
            if (inTopic)
                FinishTopic(file.topics.back());
            const int context = ContextNumber(argument, lineNo);
            // Find returns the first match, so a second topic with the same number could never be
            // reached.
            if (!seen.insert(context).second)
                Fault(lineNo, "context " + std::to_string(context) + " appears twice");
            file.topics.push_back(HelpTopic{context, {}, {}, {}});
            inTopic = true;
            inText = false;
            continue;
        }
        // Taken afresh for each line, since push_back may move the topics and leave an older
        // reference dangling.
        HelpTopic& topic = file.topics.back();
        if (directive && !inText && name == "title") {
            topic.title = Trim(argument);
            continue;
        }
        if (directive && !inText && name == "keywords") {
            std::string_view rest = argument;
            while (!rest.empty()) {
                const std::size_t semi = rest.find(';');
                const std::string keyword = Trim(rest.substr(0, semi));
                if (!keyword.empty())
                    topic.keywords.push_back(keyword);
                rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
            }
            continue;
        }
        // Once text has begun, title and keywords end up here as well.
        if (directive)
            Fault(lineNo, "\"." + std::string(name) + "\" is not a directive here");
        if (!inText && Trim(line).empty())
            continue; // blank lines between the header lines and the text
        if (topic.title.empty())
            Fault(lineNo, "topic " + std::to_string(topic.context) + " has no title");
        inText = true;
        // Drops the escaping dot, so "..ini" is kept as ".ini".
        if (StartsWith(line, ".."))
            line.remove_prefix(1);
        if (!topic.text.empty() || !Trim(line).empty()) {
            topic.text.append(line);
            topic.text.push_back('\n');
        }
    }
    if (file.topics.empty())
        Fault(lineNo, "the file has no topics");
    // No topic directive follows the last topic, so it is finished here.
    FinishTopic(file.topics.back());
    if (file.topics.back().title.empty())
        Fault(lineNo, "topic " + std::to_string(file.topics.back().context) + " has no title");
    // Without a contents directive the first topic serves. A stated number can be checked only
    // now, because it is read before any topic; the error still names the line it stood on.
    if (file.contents == 0)
        file.contents = file.topics.front().context;
    else if (!file.Find(file.contents))
        Fault(static_cast<std::size_t>(contentsLine),
              "the contents topic " + std::to_string(file.contents) + " is not in the file");
    return file;
}

HelpFile ReadHelpFile(const std::string& path)
{
    std::error_code ec;
    // The size is checked before the file is read into memory. If it can't be found out, the
    // decision is left to ReadWholeFile.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxHelpFileBytes)
        throw VelmoraError(ErrOutOfMemory, path);
    return ParseHelpFile(ReadWholeFile(path));
}

std::string HelpFileText(const HelpFile& file)
{
    std::string out = std::string(kHelpFileSignature) + "\n";
    if (file.contents != 0)
        out += ".contents " + std::to_string(file.contents) + "\n";
    for (const HelpTopic& topic : file.topics) {
        out += "\n.topic " + std::to_string(topic.context) + "\n";
        out += ".title " + topic.title + "\n";
        if (!topic.keywords.empty()) {
            out += ".keywords ";
            // The parser splits at the semicolon and trims, so the space is only for the reader.
            for (std::size_t i = 0; i < topic.keywords.size(); ++i)
                out += (i ? "; " : "") + topic.keywords[i];
            out += "\n";
        }
        std::string_view rest = topic.text;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            // Doubles a leading dot, the reverse of what ParseHelpFile removes; otherwise the line
            // would be read back as a directive.
            if (!line.empty() && line[0] == '.')
                out += ".";
            out.append(line);
            out += "\n";
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    return out;
}

void WriteHelpFile(const std::string& path, const HelpFile& file)
{
    WriteFileAtomic(path, HelpFileText(file));
}

std::vector<KeywordEntry> KeywordIndex(const HelpFile& file)
{
    std::vector<KeywordEntry> index;
    // keys[i] is the lower-case form of index[i].keyword. Both grow together, so a position in one
    // is valid in the other; the sort below breaks that pairing and must come last.
    std::vector<std::string> keys;
    for (const HelpTopic& topic : file.topics) {
        for (const std::string& keyword : topic.keywords) {
            const std::string key = Lower(keyword);
            const auto at = std::find(keys.begin(), keys.end(), key);
            if (at == keys.end()) {
                // The spelling met first is the one shown: "Nozzle" followed later by "nozzle"
                // stays "Nozzle" and gains the second topic's context.
                keys.push_back(key);
                index.push_back(KeywordEntry{keyword, {topic.context}});
            } else {
                auto& contexts = index[static_cast<std::size_t>(at - keys.begin())].contexts;
                // A topic that lists the same keyword twice is entered once.
                if (std::find(contexts.begin(), contexts.end(), topic.context) == contexts.end())
                    contexts.push_back(topic.context);
            }
        }
    }
    std::stable_sort(index.begin(), index.end(),
                     [](const KeywordEntry& a, const KeywordEntry& b) { return Lower(a.keyword) < Lower(b.keyword); });
    return index;
}

std::vector<KeywordEntry> FindKeywords(const HelpFile& file, std::string_view partialKey)
{
    // An empty or blank key matches every keyword, so the whole index comes back.
    const std::string key = Lower(Trim(partialKey));
    std::vector<KeywordEntry> found;
    // KeywordIndex returns a fresh vector that lives until the loop ends, so its entries can be
    // moved out; the sorted order carries over.
    for (KeywordEntry& entry : KeywordIndex(file))
        if (StartsWith(Lower(entry.keyword), key))
            found.push_back(std::move(entry));
    return found;
}
