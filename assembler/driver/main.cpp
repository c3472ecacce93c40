// tarnel: CHIP-8, CHIP-48 and Super Chip-48 assembler.
#include <cstdio>
#include <string_view>
#include <vector>

#include "assembler/driver/run.hpp"
#include "common/standard_descriptors.hpp"
#include "common/temporary_files.hpp"

namespace {

// The console's text goes out in large writes: a run sends it out at each of its own console
// lines, and its diagnostics wait for the next one. A buffer may only be given before the stream's
// first use, so it is given once, though the web page calls main once per run; every run leaves
// the console sent out.
constexpr std::size_t console_buffer_size = 64 * 1024;
char console_buffer[console_buffer_size];

void buffer_console() {
    static const bool buffered = std::setvbuf(stderr, console_buffer, _IOFBF, console_buffer_size) == 0;
    static_cast<void>(buffered);
}

}  // namespace

int main(int argc, char** argv) {
    toolchain::reserve_standard_descriptors();
    buffer_console();
    toolchain::install_temporary_file_cleanup();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return tarnel::run_assembler(arguments);
}
