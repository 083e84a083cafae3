// velmora.conf: read as lines, every setting set again to what it holds, the
// recent layouts after one more, and the written file read back.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/errors.h"
#include "datafiles/program_conf.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"

int FuzzProgramConf(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = WriteScratchFile("conf/velmora.conf", bytes);
    const ProgramConf conf = ReadProgramConf(path);
    FuzzCheck(conf.Text() == ProgramConf::FromText(bytes).Text(), "the file and its text read differently");

    // Written once, the text is what every later read and write keeps.
    const std::string text = conf.Text();
    FuzzCheck(ProgramConf::FromText(text).Text() == text, "a written conf reads back changed");

    // Get gives a setting's first line; a setting given once, set to the
    // value it holds, changes nothing.
    std::map<std::string, std::pair<int, std::string>> settings; // name: count, first value
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos || eq == 0)
            continue;
        auto& [count, value] = settings[line.substr(0, eq)];
        if (count++ == 0)
            value = line.substr(eq + 1);
    }
    ProgramConf same = conf;
    for (const auto& [name, setting] : settings) {
        FuzzCheck(same.Get(name) == setting.second, "Get does not give the setting's first line");
        // Set refuses a carriage return, which a read keeps inside a line.
        if (setting.first == 1 && (name + setting.second).find('\r') == std::string::npos)
            FuzzCheck(same.Set(name, setting.second), "a setting read is refused when set again");
    }
    FuzzCheck(same.Text() == text, "setting the values read changed the file");

    // The recent layouts: at most four, each once. One more heads them; when
    // it is in the list already it moves to the top, and the others keep
    // their order, the oldest going when there are more than four.
    ProgramConf recent = conf;
    const std::vector<std::string> before = RecentLayouts(recent);
    FuzzCheck(before.size() <= kRecentLayoutCount, "more than four recent layouts");
    FuzzCheck(std::set<std::string>(before.begin(), before.end()).size() == before.size(), "a recent layout twice");
    const std::string newest = "/fuzz/NEW.LYT";
    RememberRecentLayout(recent, newest);
    const std::vector<std::string> after = RecentLayouts(recent);
    FuzzCheck(!after.empty() && after.front() == newest, "the remembered layout is not the newest");
    std::vector<std::string> expected{newest};
    for (const std::string& path : before)
        if (path != newest && expected.size() < kRecentLayoutCount)
            expected.push_back(path);
    FuzzCheck(after == expected, "a recent layout was lost");

    WriteProgramConf(recent, path);
    FuzzCheck(ReadProgramConf(path).Text() == recent.Text(), "velmora.conf reads back changed");
    return 0;
}
