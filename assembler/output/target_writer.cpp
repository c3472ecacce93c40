// The target file: the file format HPHEAD and HPASC select, written by the machine's writer of it.
#include "assembler/output/target_writer.hpp"

#include <algorithm>
#include <span>
#include <vector>

#include "assembler/base/checked_output.hpp"
#include "chip8/address_space.hpp"
#include "chip8/program_files.hpp"

namespace tarnel {
namespace {

// One row per combination of the HPHEAD and HPASC options, each naming the file format written for
// it.
struct TargetFormat {
    bool hphead;
    bool hpasc;
    chip8::FileFormat format;
};

// The four rows cover every pair of the two flags, so exactly one row matches for any option
// state.
constexpr TargetFormat target_formats[] = {
    {true, false, chip8::FileFormat::hp48},
    {true, true, chip8::FileFormat::ascii},
    {false, false, chip8::FileFormat::binary},
    {false, true, chip8::FileFormat::hex},
};

}  // namespace

void write_target_file(std::FILE* target, const OptionSymbols& options, const MemoryImage& image, std::int32_t start,
                       std::int32_t end) {
    const bool hphead = options.on(Option::HPHEAD);
    const bool hpasc = options.on(Option::HPASC);
    // The image starts at program_start, so address start sits at index start - program_start. For
    // example, start = program_start and end = program_start + 10 take 10 bytes from index 0. An
    // end before start gives an empty program.
    const std::span<const std::uint8_t> program = std::span(image.bytes)
                                                      .subspan(static_cast<std::size_t>(start - chip8::program_start),
                                                               static_cast<std::size_t>(std::max(end - start, 0)));
    for (const TargetFormat& row : target_formats)
        if (row.hphead == hphead && row.hpasc == hpasc) {
            const std::vector<std::uint8_t> file = chip8::write_program(program, row.format);
            // An empty result writes nothing to the target.
            if (!file.empty()) checked_write(target, file.data(), file.size());
        }
}

}  // namespace tarnel
