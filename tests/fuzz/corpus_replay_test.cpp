// The fuzzers' seed corpora and the inputs they found problems with, replayed
// through the same targets and checks on every test run.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"

namespace fs = std::filesystem;

namespace {

// A case owns its bytes, because the seeds and files it was built from are gone by the time the
// test runs.
struct ReplayCase {
    std::string target;
    std::string name;
    std::string bytes;
    int (*run)(const std::uint8_t*, std::size_t) = nullptr;
};

void PrintTo(const ReplayCase& c, std::ostream* os)
{
    *os << c.target << "/" << c.name;
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string.
std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every seed of every target, then the regression inputs kept in fuzz/corpus/<target>/.
std::vector<ReplayCase> AllCases()
{
    const std::string source = VELMORA_SOURCE_DIR;
    const std::string samples = source + "/samples/data";
    // The cases are built before the first test runs, so the folder is set before a target is
    // called.
    SetFuzzSamplesDir(samples);
    std::vector<ReplayCase> cases;
    for (const FuzzTarget& target : FuzzTargets()) {
        for (SeedFile& seed : SeedFiles(target.name, samples))
            cases.push_back({target.name, "seed_" + seed.name, std::move(seed.bytes), target.run});
        const fs::path kept = fs::path(source) / "fuzz" / "corpus" / target.name;
        std::error_code ec;
        std::vector<fs::path> files;
        // With an error code the iterator starts at its end when the folder does not exist, so a
        // target without kept inputs adds just its seeds.
        for (const auto& entry : fs::directory_iterator(kept, ec))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        // Directory order is unspecified; sorting keeps the cases in the same order on each run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files)
            cases.push_back({target.name, "found_" + file.filename().string(), FileBytes(file), target.run});
    }
    return cases;
}

// Turns a case such as target t with seed_a.txt into t_seed_a_txt. Files of one target named a-b
// and a.b would both end in a_b, and GoogleTest refuses duplicate names. The cast matters because
// isalnum is undefined for negative values, which bytes above 127 can be as plain char.
std::string TestName(const ReplayCase& c)
{
    std::string name = c.target + "_" + c.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

class CorpusReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(CorpusReplay, AnsweredSoundly)
{
    const ReplayCase& c = GetParam();
    // A finding becomes a failure with its text; the value that run returns is not checked.
    try {
        c.run(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
    } catch (const FuzzFinding& finding) {
        FAIL() << finding.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return TestName(info.param); });

// Every target has fixtures of its own, whatever of the samples exists.
TEST(CorpusReplaySeeds, EveryTargetHasSeeds)
{
    for (const FuzzTarget& target : FuzzTargets())
        EXPECT_FALSE(SeedFiles(target.name, "").empty()) << target.name;
}

} // namespace
