// Runs a whole disassembler run in process on arbitrary bytes, then the round trip.
//
// The first byte chooses the options (--form, --target, --dialect, each also left out; its top bit
// --play); the rest is the input file, written into the private working directory. When tarnel-dis
// succeeds, tarnel assembles its source in process and must give back the input file byte for byte
// without a warning (or the same program, for another target file format or a file tarnel writes
// differently). When it fails, no output file may exist.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chip8/dialects.hpp"
#include "chip8/program_files.hpp"
#include "disassembler/run.hpp"
#include "fuzz/harness.hpp"
#include "tests/support/round_trip.hpp"

namespace {

constexpr const char* input_name = "INPUT";
constexpr const char* output_name = "OUTPUT.trn";

// Each setting is left out (0) or one of its values.
struct Settings {
    std::optional<chip8::FileFormat> format;
    std::optional<chip8::FileFormat> target;
    std::optional<chip8::Dialect> dialect;
    bool play = false;
};

Settings settings_of(std::uint8_t choice) {
    constexpr std::size_t choices = 5;
    Settings settings;
    if (const std::size_t format = choice % choices; format > 0)
        settings.format = chip8::file_format_rows[format - 1].format;
    if (const std::size_t target = choice / choices % choices; target > 0)
        settings.target = chip8::file_format_rows[target - 1].format;
    if (const std::size_t dialect = choice / (choices * choices) % choices; dialect > 0)
        settings.dialect = chip8::dialect_rows[dialect - 1].dialect;
    settings.play = (choice & 0x80) != 0;
    return settings;
}

std::vector<std::string> arguments_of(const Settings& settings) {
    std::vector<std::string> arguments;
    if (settings.format) arguments.push_back("--form=" + std::string(chip8::file_format_row(*settings.format).name));
    if (settings.target) arguments.push_back("--target=" + std::string(chip8::file_format_row(*settings.target).name));
    if (settings.dialect) arguments.push_back("--dialect=" + std::string(chip8::dialect_row(*settings.dialect).name));
    if (settings.play) arguments.push_back("--play=100");
    arguments.push_back(input_name);
    arguments.push_back(output_name);
    return arguments;
}

tarnel::dis::testing::InProcessTarnel* tarnel_runs = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::enter_private_directory(argc, argv, "tarnel-dis", {input_name, output_name});
    static tarnel::dis::testing::InProcessTarnel tarnel;
    tarnel_runs = &tarnel;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Settings settings = settings_of(data[0]);
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    std::FILE* input = std::fopen(input_name, "wb");
    if (input == nullptr || std::fwrite(file.data(), 1, file.size(), input) != file.size() || std::fclose(input) != 0)
        std::abort();
    std::remove(output_name);

    const std::vector<std::string> owned = arguments_of(settings);
    const std::vector<std::string_view> arguments(owned.begin(), owned.end());
    const int status = tarnel::dis::run_disassembler(
        arguments, toolchain::Streams{fuzzing::null_output(), nullptr, fuzzing::null_output()});
    std::ifstream output(output_name, std::ios::binary);
    if (status == 1) {
        if (output) std::abort();  // an output file after a failed run
        return 0;
    }
    if (status != 0 || !output) std::abort();
    const std::string source(std::istreambuf_iterator<char>(output), {});

    const chip8::LoadedProgram loaded = chip8::read_program(file, settings.format);
    const std::string failure = tarnel::dis::testing::round_trip_failure(
        file, loaded, settings.target.value_or(loaded.format), source, *tarnel_runs);
    if (!failure.empty()) {
        std::fprintf(stderr, "round trip failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
