// One fuzz program per target (fuzz/CMakeLists.txt names it in RAILCAB_FUZZ_TARGET): libFuzzer hands every
// input to that target's reader.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/FuzzTargets.h"

namespace {

const railcab::fuzz::Target& chosen() {
    for (const railcab::fuzz::Target& t : railcab::fuzz::targets())
        if (std::strcmp(t.name, RAILCAB_FUZZ_TARGET) == 0) return t;
    std::abort();  // the build names a target that does not exist
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const railcab::fuzz::Target& target = chosen();
    target.read({data, size}, std::string("input") + target.extension);
    return 0;
}
