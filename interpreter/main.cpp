// tarnel-run: CHIP-8, CHIP-48 and Super Chip-48 interpreter.
#include <string_view>
#include <vector>

#include "common/standard_descriptors.hpp"
#include "common/temporary_files.hpp"
#include "interpreter/run.hpp"

// Calls toolchain's descriptor reservation and temporary-file cleanup first, then hands every
// argument after the program's name to the interpreter and returns its exit status.
int main(int argc, char** argv) {
    toolchain::reserve_standard_descriptors();
    toolchain::install_temporary_file_cleanup();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return tarnel::run::run_interpreter(arguments);
}
