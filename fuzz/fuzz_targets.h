#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The file fuzzers. Each entry takes the bytes of one file, runs the reader on
// it and then what the program does next with what was read, and checks that
// the program answered soundly: a bad file gets one message and changes
// nothing, a good one reads back the same after it is written. A check that
// fails throws FuzzFinding (fuzz_support.h). Always returns 0.
int FuzzDataGridFile(const std::uint8_t* data, std::size_t size);
int FuzzLibraryFile(const std::uint8_t* data, std::size_t size);
int FuzzSettingsFile(const std::uint8_t* data, std::size_t size);
int FuzzLayoutFile(const std::uint8_t* data, std::size_t size);
int FuzzProgramConf(const std::uint8_t* data, std::size_t size);
int FuzzCsvReadings(const std::uint8_t* data, std::size_t size);

struct FuzzTarget {
    const char* name; // also the name of its corpus directory
    int (*run)(const std::uint8_t* data, std::size_t size);
};

// Every target this build holds (the layout target also needs the drawing
// library for the area step; without it the whole field counts as irrigated).
std::vector<FuzzTarget> FuzzTargets();

// One seed input of a target's corpus.
struct SeedFile {
    std::string name;
    std::string bytes;
};

// The seed corpus of a target: the matching files of the bundled samples
// directory (whatever of it exists) and small fixtures made here.
std::vector<SeedFile> SeedFiles(std::string_view target, const std::string& samplesDir);

// The data directory the layout target fills from: the bundled samples and the
// fixture data files. Set up once per process.
const std::string& FuzzDataDir();
void SetFuzzSamplesDir(const std::string& samplesDir);
