#pragma once

#include <string>
#include <vector>

#include "core/profile_record.h"

// Random-access files of 500-byte records, numbered from 1.
// Errors: 53 file not found, 59 bad record length (the file size is not a
// multiple of 500), 63 bad record number (below 1 or beyond the end).
ProfileRecord::Bytes ReadRecordBytes(const std::string& path, int recordNo);
int RecordCount(const std::string& path);
// Writes all records atomically.
void WriteRecordFile(const std::string& path, const std::vector<ProfileRecord::Bytes>& records);
