// velmora-fuzz-seeds OUTDIR [SAMPLES_DIR]: writes the seed corpus of every fuzz
// target into OUTDIR/<target>/.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "fuzz/fuzz_targets.h"

namespace fs = std::filesystem;

// Returns 2 for a wrong argument count and 1 at the first file that fails, leaving the files
// written before it in place.
int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: velmora-fuzz-seeds OUTDIR [SAMPLES_DIR]\n";
        return 2;
    }
    // Without SAMPLES_DIR, SeedFiles gets an empty string.
    const std::string samples = argc == 3 ? argv[2] : "";
    for (const FuzzTarget& target : FuzzTargets()) {
        fs::path dir = fs::path(argv[1]) / target.name;
        fs::create_directories(dir);
        for (const SeedFile& seed : SeedFiles(target.name, samples)) {
            // Truncation replaces a seed of the same name, while files with other names stay in
            // the directory.
            std::ofstream out(dir / seed.name, std::ios::binary | std::ios::trunc);
            out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
            // A failed open also shows here, because the stream keeps its error state.
            if (!out) {
                std::cerr << "velmora-fuzz-seeds: cannot write " << (dir / seed.name).string() << '\n';
                return 1;
            }
        }
    }
    return 0;
}
