#pragma once

#include <string>
#include <vector>

#include "core/profile_record.h"

// Reads record `recordNo` (from 1) of a library (.PRF) file. Raises VelmoraError:
// 53 missing file, 59 size not a multiple of 500, 63 record number out of range.
ProfileRecord ReadLibraryRecord(const std::string& path, int recordNo);
int LibraryRecordCount(const std::string& path);
void WriteLibraryFile(const std::string& path, const std::vector<ProfileRecord>& records);

// True when the name, in upper case, ends in ".PRF".
bool IsLibraryFileName(const std::string& name);
// English library records: ProfileType " 1" or " 4".
bool IsEnglishProfile(const ProfileRecord& record);
