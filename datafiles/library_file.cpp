/*
 * Converts between ProfileRecord values and the byte records of a library file, and classifies
 * file names and records by their text.
 */
#include "datafiles/library_file.h"

#include "core/numtext.h"
#include "files/record_file.h"

ProfileRecord ReadLibraryRecord(const std::string& path, int recordNo)
{
    return ProfileRecord::FromBytes(ReadRecordBytes(path, recordNo));
}

int LibraryRecordCount(const std::string& path)
{
    return RecordCount(path);
}

void WriteLibraryFile(const std::string& path, const std::vector<ProfileRecord>& records)
{
    std::vector<ProfileRecord::Bytes> bytes;
    bytes.reserve(records.size());
    for (const ProfileRecord& r : records)
        bytes.push_back(r.ToBytes());
    WriteRecordFile(path, bytes);
}

bool IsLibraryFileName(const std::string& name)
{
    // File names come from fixed-width fields; their trailing blanks do not count.
    std::string upper = ToUpper(TrimRight(name));
    // The length test comes first because size() - 4 would wrap around for a shorter name.
    return upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".PRF") == 0;
}

bool IsEnglishProfile(const ProfileRecord& record)
{
    std::string type = record.ProfileType.Str();
    // The leading blank counts: "1 " is not English, so LengthFactorOf leaves such a record's
    // lengths unscaled.
    return type == " 1" || type == " 4";
}
