#pragma once

// Running velmora-cli and the samples tool as real programs, and reading the
// JSON they print: shared by the command-line tests.
#include <map>
#include <string>
#include <vector>

struct RunResult {
    int status = -1; // exit status; -1 when the program did not exit normally (a crash)
    std::string out;
    std::string err;
    bool timedOut = false; // ended after its time ran out
};

std::string ReadFileBytes(const std::string& path);
// Runs `program` with `args`, standard input empty, and collects its output.
// With a timeout the program is killed when it runs longer.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, int timeoutSeconds = 0);
RunResult RunCli(const std::vector<std::string>& args);

// A small JSON reader, enough for the program's output.
struct Json {
    enum Kind { Null, Number, String, Array, Object } kind = Null;
    double number = 0;
    std::string text; // UTF-8
    std::vector<Json> items;
    std::map<std::string, Json> members;

    const Json& operator[](const std::string& key) const
    {
        static const Json missing;
        auto it = members.find(key);
        return it == members.end() ? missing : it->second;
    }
};

// Raises std::runtime_error for text that is not one JSON value.
Json ParseJson(const std::string& text);
