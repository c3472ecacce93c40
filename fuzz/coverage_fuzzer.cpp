// Reads arbitrary bytes as a coverage file: either a CoverageError, or coverage whose text reads
// back into the same text (what a merge writes is what the next run reads).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chip8/coverage.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    chip8::Coverage coverage;
    try {
        coverage = chip8::read_coverage(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const chip8::CoverageError& error) {
        if (std::string_view(error.what()).empty()) std::abort();
        return 0;
    }
    const std::string text = chip8::coverage_text(coverage);
    if (chip8::coverage_text(chip8::read_coverage(text)) != text) std::abort();
    return 0;
}
