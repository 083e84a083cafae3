/*
 * Runs a program as a child process and gathers what it leaves behind: its exit status and the
 * bytes of its two output streams, which go through files in a temporary directory. The wait is
 * either unlimited or a polling loop that kills the child after a deadline. Text the child printed
 * can then go to a recursive-descent JSON reader, whose methods share one position that moves
 * forward through the text. The reader builds a tree of values and throws when the text does not
 * fit the grammar it knows.
 */
#include "cli/cli_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <thread>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "test_support.h"

extern char** environ;

std::string ReadFileBytes(const std::string& path)
{
    // Binary mode keeps line ends and zero bytes as they are. A file that cannot be opened gives
    // an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, int timeoutSeconds)
{
    TempDir io;
    std::string outPath = io.File("stdout");
    std::string errPath = io.File("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's streams 0, 1 and 2 are set before it starts. Since output goes to files and not
    // pipes, a child that prints much cannot block while the parent only waits.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    // The pointers lead into the strings of `words`, so that vector must stay unchanged until the
    // child has been started. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunResult result;
    // posix_spawn returns zero on success. Otherwise the wait is skipped and the result keeps its
    // status of -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        if (timeoutSeconds <= 0) {
            waitpid(pid, &wstatus, 0);
        } else {
            // A program that hangs (a print queue that never answers) is ended.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
            // With WNOHANG, waitpid returns 0 while the child is still running. The loop looks
            // about every 20 ms, so a child may outlive its deadline by roughly that long.
            while (waitpid(pid, &wstatus, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > deadline) {
                    kill(pid, SIGKILL);
                    // The killed child must still be waited for, or it would stay behind as a
                    // zombie. Its wait status then reports a signal, which becomes -1 below.
                    waitpid(pid, &wstatus, 0);
                    result.timedOut = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read only after the child has ended, so that the files hold its complete output.
    result.out = ReadFileBytes(outPath);
    result.err = ReadFileBytes(errPath);
    return result;
}

RunResult RunCli(const std::vector<std::string>& args)
{
    return RunProgram(VELMORA_CLI, args);
}

namespace {

// Keeps a reference to the text, which must outlive the parser. ParseJson meets this by using the
// parser within one expression.
class JsonParser {
  public:
    explicit JsonParser(const std::string& s) : s_(s) {}

    Json ParseDocument()
    {
        Json v = ParseValue();
        SkipBlanks();
        // Blanks may follow the value but nothing else may: "1 2" is refused here.
        if (pos_ != s_.size())
            throw std::runtime_error("text after the JSON value");
        return v;
    }

  private:
    void SkipBlanks()
    {
        // std::isspace is undefined for negative values, which a plain char holding an 8-bit byte
        // can have.
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_])))
            ++pos_;
    }
    // Skips blanks but leaves the position on the character it returns, so callers can look first
    // and then step over it.
    char Peek()
    {
        SkipBlanks();
        if (pos_ >= s_.size())
            throw std::runtime_error("JSON ends early");
        return s_[pos_];
    }
    void Expect(char c)
    {
        if (Peek() != c)
            throw std::runtime_error(std::string("expected ") + c + " at " + std::to_string(pos_));
        ++pos_;
    }
    // Handles code points up to 0xFFFF, the largest that four hex digits can state. For 0x20AC the
    // last branch appends E2, 82 and AC.
    static void AppendUtf8(std::string& out, unsigned cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    std::string ParseString()
    {
        // Blanks are skipped only before the opening quote. From here characters are taken
        // directly, so blanks inside the string are kept.
        Expect('"');
        std::string out;
        while (true) {
            if (pos_ >= s_.size())
                throw std::runtime_error("unterminated string");
            char c = s_[pos_++];
            if (c == '"')
                return out;
            if (static_cast<unsigned char>(c) < 0x20)
                throw std::runtime_error("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            char e = s_.at(pos_++);
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u':
                AppendUtf8(out, static_cast<unsigned>(std::stoul(s_.substr(pos_, 4), nullptr, 16)));
                pos_ += 4;
                break;
            default:
                throw std::runtime_error("bad escape");
            }
        }
    }
    Json ParseValue()
    {
        Json v;
        char c = Peek();
        if (c == '{') {
            v.kind = Json::Object;
            ++pos_;
            if (Peek() == '}') {
                ++pos_;
                return v;
            }
            while (true) {
                std::string key = ParseString();
                Expect(':');
                // A key that occurs twice keeps its later value.
                v.members[key] = ParseValue();
                if (Peek() == ',') {
                    ++pos_;
                    continue;
                }
                Expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.kind = Json::Array;
            ++pos_;
            if (Peek() == ']') {
                ++pos_;
                return v;
            }
            while (true) {
                v.items.push_back(ParseValue());
                if (Peek() == ',') {
                    ++pos_;
                    continue;
                }
                Expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.kind = Json::String;
            v.text = ParseString();
            return v;
        }
        // The kind of a new value is already Null, so only the position has to move.
        if (s_.compare(pos_, 4, "null") == 0) {
            pos_ += 4;
            return v;
        }
        std::size_t used = 0;
        v.kind = Json::Number;
        // std::stod reads the longest number at the front and reports its length in `used`, which
        // places the position just behind it.
        v.number = std::stod(s_.substr(pos_), &used);
        pos_ += used;
        return v;
    }

    const std::string& s_;
    std::size_t pos_ = 0;
};

} // namespace

Json ParseJson(const std::string& text)
{
    return JsonParser(text).ParseDocument();
}
