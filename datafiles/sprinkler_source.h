#pragma once

#include <string>

#include "core/profile_record.h"
#include "datafiles/data_grid_file.h"

// Where the test data of a head comes from, by the file name the head holds:
// the data directory in the program, memory in tests. The fill, the slot
// loading and the spacing study read through it.
class SprinklerSource {
  public:
    virtual ~SprinklerSource() = default;
    // The data-grid file `name`. Raises VelmoraError as ReadDataGridFile does.
    virtual SprinklerGrid ReadGrid(const std::string& name) = 0;
    // Record `recordNo` of the library file `name`. Raises VelmoraError.
    virtual ProfileRecord ReadRecord(const std::string& name, int recordNo) = 0;
    // The path a message about `name` shows.
    virtual std::string PathOf(const std::string& name) const = 0;
};

// The files of a data directory, found ignoring case. A name that is not a
// plain file name is a bad file name (52), one that is not there is not found
// (53, naming the path it would have).
class DataDirSource : public SprinklerSource {
  public:
    explicit DataDirSource(std::string dir);
    SprinklerGrid ReadGrid(const std::string& name) override;
    ProfileRecord ReadRecord(const std::string& name, int recordNo) override;
    std::string PathOf(const std::string& name) const override;

  private:
    std::string Find(const std::string& name) const;
    std::string dir_;
};
