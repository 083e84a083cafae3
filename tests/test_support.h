#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

// A temporary directory for one test, removed afterwards.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Full path of `name` inside the directory.
    std::string File(const std::string& name) const;
    // Writes `bytes` to `name` and returns its full path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

  private:
    std::string path_;
};

// The code of the VelmoraError that `f` raises; 0 when it raises none.
int ErrorOf(const std::function<void()>& f);

// The number of entries in a directory (a failed save must leave no temporary file).
std::size_t EntriesIn(const std::string& dir);

// Permission checks do not apply to root: a test of a refused write runs its
// call as an ordinary user for the lifetime of this guard. Nothing changes
// when the tests already run as an ordinary user.
class AsOrdinaryUser {
  public:
    AsOrdinaryUser();
    ~AsOrdinaryUser();
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

  private:
    bool changed_ = false;
};
