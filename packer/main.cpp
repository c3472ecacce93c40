// zelmor: packs a Z80 program assembled by TASM into a TI-85 string file.
#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string_view>

#include "common/standard_descriptors.hpp"
#include "common/temporary_files.hpp"
#include "packer/run.hpp"

int main(int argc, char** argv) {
    toolchain::reserve_standard_descriptors();
    toolchain::install_temporary_file_cleanup();
    // The run uses -q and two arguments at most and shows the usage for any more,
    // so four are enough; holding them here needs no memory from the heap.
    std::array<std::string_view, 4> args;
    const int count = std::clamp(argc - 1, 0, static_cast<int>(args.size()));
    for (int i = 0; i < count; ++i) args[static_cast<std::size_t>(i)] = argv[i + 1];
    return zelmor::run_packer(std::span(args.data(), static_cast<std::size_t>(count)), stdout);
}
