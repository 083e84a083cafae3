#pragma once

#include <string>
#include <vector>

#include "core/profile_record.h"

// Reads record `recordNo` (from 1) of a library (.PRF) file into a value.
// Raises VelmoraError: 53 missing file, 63 record number below 1 or beyond the
// end, 59 a last record cut short by the file's end.
ProfileRecord ReadLibraryRecord(const std::string& path, int recordNo);
// The number of whole records; a trailing end-of-file character or a part of
// a record after them does not count.
int LibraryRecordCount(const std::string& path);
void WriteLibraryFile(const std::string& path, const std::vector<ProfileRecord>& records);

// True when the name, in upper case, ends in ".PRF".
bool IsLibraryFileName(const std::string& name);
// English library records: ProfileType " 1" or " 4".
bool IsEnglishProfile(const ProfileRecord& record);
