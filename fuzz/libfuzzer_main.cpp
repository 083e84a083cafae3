// The libFuzzer entry of one fuzz target; VELMORA_FUZZ_ENTRY names it.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return VELMORA_FUZZ_ENTRY(data, size);
}
