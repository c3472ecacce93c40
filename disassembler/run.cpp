/*
 * Turns one command line into one source file. The input is either the named file or standard
 * input, and it is read whole up to a size limit. It is refused first if it is the very file the
 * output names. The bytes are then parsed in the asked or detected form, any coverage files are
 * merged, and a SourceRequest is built for write_source. The text goes to standard output or
 * through a ReplacingOutput to the named file.
 */
#include "disassembler/run.hpp"

#include <cerrno>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "chip8/coverage.hpp"
#include "chip8/program_files.hpp"
#include "common/fatal_error.hpp"
#include "common/file_handle.hpp"
#include "common/file_identity.hpp"
#include "common/program_texts.hpp"
#include "common/replacing_output.hpp"
#include "common/whole_file.hpp"
#include "disassembler/command_line.hpp"
#include "disassembler/play.hpp"
#include "disassembler/source_writer.hpp"
#include "disassembler/version.hpp"

namespace tarnel::dis {
namespace {

// Far more than any file format of the largest program takes, so a mistaken input is not read whole.
constexpr std::size_t largest_input = std::size_t{1} << 20;
// The reason the whole-file readers are given for an input longer than largest_input.
constexpr std::string_view too_large = "no form of a CHIP-8 program is";

// Merges every named coverage file into one Coverage and fails naming the file that does not
// parse; with no names the result is empty.
chip8::Coverage read_coverages(const std::vector<std::string>& names) {
    chip8::Coverage coverage;
    for (const std::string& name : names) {
        const std::vector<std::uint8_t> bytes = toolchain::read_whole_file(name, largest_input, too_large);
        try {
            coverage.merge(
                chip8::read_coverage(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
        } catch (const chip8::CoverageError& error) {
            toolchain::fail(name, error.what());
        }
    }
    return coverage;
}

void write_output(const CommandLine& line, const std::string& source, std::FILE* standard_output) {
    // For "-", both the fwrite count and the fflush are checked, so a full or closed standard
    // output still fails the run.
    if (line.output == "-") {
        if (std::fwrite(source.data(), 1, source.size(), standard_output) != source.size() ||
            std::fflush(standard_output) != 0)
            toolchain::fail("standard output", toolchain::system_reason("cannot write", errno));
        return;
    }
    toolchain::ReplacingOutput output(line.output, "wb");
    if (!output) toolchain::fail(line.output, "cannot open: " + output.reason());
    std::fwrite(source.data(), 1, source.size(), output.stream());
    // Commit's result is the only check on the write to a named file; the unchecked fwrite above
    // leans on it.
    if (!output.commit()) toolchain::fail(line.output, "cannot write: " + output.reason());
}

int disassemble(const CommandLine& line, const toolchain::Streams& streams) {
    const bool standard_input = line.input == "-";
    const std::string input_name = standard_input ? "standard input" : line.input;
    // Holds the opened input only until it has been read whole, when the reset below closes it.
    toolchain::FileHandle owned;
    if (!standard_input) {
        owned.reset(std::fopen(line.input.c_str(), "rb"));
        if (!owned) toolchain::fail(input_name, toolchain::system_reason("cannot open", errno));
    }
    std::FILE* input = standard_input ? streams.input : owned.get();
    // Writing over the input would destroy the program being read, so "tarnel-dis game.ch8
    // game.ch8" fails before anything is read. When the input's identity is unknown, no comparison
    // is made.
    if (line.output != "-") {
        const auto input_identity = toolchain::identity_of(input);
        if (input_identity && input_identity == toolchain::identity_of(line.output))
            toolchain::fail(line.output, "is the input file: the source would replace the program");
    }
    const std::vector<std::uint8_t> file = toolchain::read_whole(input, input_name, largest_input, too_large);
    owned.reset();

    chip8::LoadedProgram program;
    try {
        program = chip8::read_program(file, line.format);
    } catch (const chip8::FormatError& error) {
        toolchain::fail(input_name, error.what());
    }
    // The coverage object exists even with no coverage files: guidance then gets a null pointer,
    // but add_play still gets this object.
    chip8::Coverage coverage = read_coverages(line.coverage);
    SourceRequest request;
    request.input_name = input_name;
    request.file_size = file.size();
    request.target = line.target;
    request.dialect = line.dialect;
    request.guidance = {line.code, line.data, line.coverage.empty() ? nullptr : &coverage};
    request.addresses = line.addresses;
    // Called before write_source, with the request that write_source then reads.
    if (line.play_frames > 0) add_play(program, line.play_frames, line.seed, coverage, request);
    const std::string source = write_source(program, request);
    write_output(line, source, streams.output);
    return 0;
}

}  // namespace

int run_disassembler(std::span<const std::string_view> arguments, toolchain::Streams streams) {
    // The read_command_line lambda parses the arguments, and disassemble runs on the line it
    // returns.
    return toolchain::answer_command_line(
        streams, {program_name, "[options] INPUT [OUTPUT]", banner}, [&] { return read_command_line(arguments); },
        help_text, [&](const CommandLine& line) { return disassemble(line, streams); });
}

}  // namespace tarnel::dis
