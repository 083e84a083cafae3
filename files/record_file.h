#pragma once

#include <string>
#include <vector>

#include "core/profile_record.h"

// Random-access files of 500-byte records, numbered from 1. Bytes after the
// last whole record (an end-of-file character, a record cut short) leave the
// records before them readable.
// Errors: 53 file not found, 63 bad record number (below 1, or the record
// begins beyond the end), 59 bad record length (the record begins inside the
// file but ends beyond it).
ProfileRecord::Bytes ReadRecordBytes(const std::string& path, int recordNo);
// The number of whole records.
int RecordCount(const std::string& path);
// Writes all records atomically.
void WriteRecordFile(const std::string& path, const std::vector<ProfileRecord::Bytes>& records);
