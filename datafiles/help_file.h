#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program's help file "VELMORA.HLP": a text file of topics, each with a
// context number (the number windows and controls name for F1), a title,
// search keywords and its text. UTF-8, lines end in LF or CR LF:
//
//   VELMORA HELP 1                     first line: the format and its version
//   # a comment                        comments only before the first topic
//   .contents 2                        the contents topic (default: the first topic)
//   .topic 1202                        starts a topic; context number 1 .. 2147483647
//   .title Grid Size                   the topic's title (required)
//   .keywords grid; size; snapping     search keywords, separated by ";"
//   text lines ...                     the topic's text up to the next .topic
//
// Topic text: a blank line separates paragraphs; a line starting with "- " is
// a list item; [[1202|Grid Size]] links to another topic; **word** is bold.
// A text line that starts with "." is stored with one more "." in front.
//
// Faults in the file are error 13 with the line number in the detail; a file
// larger than kMaxHelpFileBytes is error 7 before anything is read.

inline constexpr std::size_t kMaxHelpFileBytes = 4 * 1024 * 1024;
inline constexpr const char* kHelpFileSignature = "VELMORA HELP 1";

struct HelpTopic {
    int context = 0;
    std::string title;
    std::vector<std::string> keywords;
    std::string text; // lines joined with "\n", no trailing blank lines
    bool operator==(const HelpTopic&) const = default;
};

struct HelpFile {
    int contents = 0;
    std::vector<HelpTopic> topics;
    const HelpTopic* Find(int context) const;
    bool operator==(const HelpFile&) const = default;
};

HelpFile ParseHelpFile(std::string_view text);
HelpFile ReadHelpFile(const std::string& path);
std::string HelpFileText(const HelpFile& file);
void WriteHelpFile(const std::string& path, const HelpFile& file);

// One keyword of the search list and the topics that carry it.
struct KeywordEntry {
    std::string keyword;
    std::vector<int> contexts;
    bool operator==(const KeywordEntry&) const = default;
};

// Every keyword once, sorted without regard to case (the first spelling met is shown).
std::vector<KeywordEntry> KeywordIndex(const HelpFile& file);
// The keywords that start with a partial key, without regard to case; all of them for "".
std::vector<KeywordEntry> FindKeywords(const HelpFile& file, std::string_view partialKey);
