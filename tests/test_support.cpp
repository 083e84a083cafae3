/*
 * Gives tests a throwaway directory, a temporary drop of root rights and two probes for outcomes.
 * TempDir stores the path it created, and its file calls join names to that path until the
 * destructor removes the tree. Both guards work by scope, so several in one test are undone in
 * reverse order of declaration.
 */
#include "test_support.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#include "core/errors.h"

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = fs::temp_directory_path() / ("velmora-test-" + std::to_string(rd()));
        std::error_code ec;
        // A name already taken gives false, and the loop draws another number. The path is stored
        // just for a directory created here, so the destructor cannot remove an existing one.
        if (fs::create_directory(p, ec)) {
            path_ = p.string();
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Make read-only directories made by a test removable again.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& name) const
{
    return (fs::path(path_) / name).string();
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const
{
    std::string p = File(name);
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    return p;
}

std::string TempDir::Read(const std::string& name) const
{
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

AsOrdinaryUser::AsOrdinaryUser()
{
    // seteuid leaves the saved user id at root, which lets the destructor switch back.
    changed_ = geteuid() == 0 && seteuid(65534) == 0;
}

AsOrdinaryUser::~AsOrdinaryUser()
{
    // Carrying on as the wrong user would spoil every later test.
    if (changed_ && seteuid(0) != 0)
        std::abort();
}

// Exceptions of other types pass through to the caller.
int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VelmoraError& e) {
        return e.Code();
    }
    return 0;
}

std::size_t EntriesIn(const std::string& dir)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}
