// tarnel-dis: CHIP-8, CHIP-48 and Super Chip-48 disassembler.
#include <string_view>
#include <vector>

#include "common/standard_descriptors.hpp"
#include "common/temporary_files.hpp"
#include "disassembler/run.hpp"

// Sets up the standard descriptors and temporary file cleanup, then passes the arguments after the
// program name to the disassembler, whose result becomes the exit status.
int main(int argc, char** argv) {
    toolchain::reserve_standard_descriptors();
    toolchain::install_temporary_file_cleanup();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return tarnel::dis::run_disassembler(arguments);
}
