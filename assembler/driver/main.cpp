// tarnel: CHIP-8, CHIP-48 and Super Chip-48 assembler.
#include <string_view>
#include <vector>

#include "driver/run.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return tarnel::run_assembler(arguments);
}
