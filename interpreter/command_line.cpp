/*
 * Turns tarnel-run's argument list into a CommandLine. An OptionReader walks the arguments; each
 * is either set aside as a file or tried against the option names in turn, and an unmatched one is
 * reported through the reader. A help or version request ends the walk at once. After the walk, an
 * error the reader recorded outranks every request, and only then does a work request need exactly
 * one program file.
 */
#include "interpreter/command_line.hpp"

#include <limits>
#include <vector>

#include "common/option_reader.hpp"
#include "interpreter/version.hpp"

namespace tarnel::run {
namespace {

// Far more than a game needs, few enough that a frame's count cannot overflow.
constexpr unsigned most_instructions_per_frame = 1'000'000;
// Largest --scale accepted: the side, in image pixels, of one screen pixel.
constexpr unsigned most_scale = 32;

}  // namespace

// Options and files may come in any order; the files are only counted after the walk.
CommandLine read_command_line(std::span<const std::string_view> arguments) {
    CommandLine line;
    std::vector<std::string_view> files;
    toolchain::OptionReader options(arguments);
    // The loop ends as soon as help or version is asked for, so later arguments are never looked
    // at: "-h --bogus" gives help, not an error.
    while (line.request == CommandLine::Request::work && options.next()) {
        const std::string_view argument = options.argument();
        // Whatever the reader classes as a file is set aside before any option name is tried.
        if (options.is_file()) {
            files.push_back(argument);
        } else if (argument == "-h" || argument == "--help") {
            line.request = CommandLine::Request::help;
        } else if (argument == "--version") {
            line.request = CommandLine::Request::version;
        } else if (argument == "--screen") {
            line.screen = true;
        } else if (const auto dialect = options.value("--dialect")) {
            line.dialect = chip8::dialect_named(*dialect);
            // An unknown name leaves dialect empty and records the error through the reader.
            if (!line.dialect)
                options.fail("unknown value '" + std::string(*dialect) +
                             "' for --dialect (chip8, chip48, schip10 or schip11)");
        } else if (const auto quirks = options.value("--quirks")) {
            // Repeated --quirks are joined with commas: "--quirks shift=on --quirks jump=off"
            // gives "shift=on,jump=off".
            if (!line.quirks.empty()) line.quirks += ',';
            line.quirks += *quirks;
        } else if (const auto ipf = options.value("--ipf")) {
            // At least one instruction a frame, unlike --frames, which accepts zero.
            line.instructions_per_frame = options.number<unsigned>("--ipf", *ipf, 1, most_instructions_per_frame);
        } else if (const auto seed = options.value("--seed")) {
            line.seed = options.number<std::uint32_t>("--seed", *seed, 0, std::numeric_limits<std::uint32_t>::max());
        } else if (const auto frames = options.value("--frames")) {
            line.frames = options.number<unsigned>("--frames", *frames, 0, std::numeric_limits<unsigned>::max());
        } else if (const auto scale = options.value("--scale")) {
            // When the reader yields no number, the scale becomes 1 rather than keeping the
            // default of 4.
            line.scale = options.number<unsigned>("--scale", *scale, 1, most_scale).value_or(1);
        } else if (const auto keys = options.value("--keys")) {
            line.keys = *keys;
        } else if (const auto screenshot = options.value("--screenshot")) {
            line.screenshot = *screenshot;
        } else if (const auto expected = options.value("--expect-screen")) {
            line.expected_screen = *expected;
        } else if (const auto trace = options.value("--trace")) {
            line.trace = *trace;
        } else if (const auto coverage = options.value("--coverage")) {
            line.coverage = *coverage;
        } else {
            options.fail("unknown option " + std::string(argument));
        }
    }
    // Checked before the request, so a bad option read before -h still gives a usage error rather
    // than help.
    if (options.error()) {
        line.request = CommandLine::Request::usage_error;
        line.error = *options.error();
        return line;
    }
    // Help and version need no program file.
    if (line.request != CommandLine::Request::work) return line;
    if (files.size() != 1) {
        line.request = CommandLine::Request::usage_error;
        // Only the second file is named: "a.ch8 b.ch8 c.ch8" gives "too many files: b.ch8".
        line.error = files.empty() ? "no program file" : "too many files: " + std::string(files[1]);
        return line;
    }
    line.program = files[0];
    return line;
}

// Lists every option read_command_line matches, plus the -- that ends the options.
std::string help_text() {
    return std::string("Usage: ") + program_name +
           " [options] PROGRAM\n"
           "\n"
           "Runs the CHIP-8 program in PROGRAM (any form tarnel writes; \"-\": the standard input) in a\n"
           "window, or headless for a number of frames.\n"
           "\n"
           "Options:\n"
           "  --dialect DIALECT  chip8, chip48, schip10 or schip11 (default: schip11 for a program\n"
           "                     that uses a Super Chip instruction, else chip8)\n"
           "  --quirks LIST      switch single behaviours: shift, jump, logic, clip, rows, halfscroll\n"
           "                     =on|off, memory=x+1|x|off, wait=on|off|lores (shift=on,jump=off)\n"
           "  --ipf N            instructions per frame (default: the dialect's)\n"
           "  --seed N           seed of the random numbers (default: 1 headless, else the time)\n"
           "  --frames N         run N frames headless, then stop\n"
           "  --keys SCRIPT      press and release keys at frames: 30:5+,40:5- or @FILE (an event a line)\n"
           "  --screen           print the screen at the end as text: # lit, . dark\n"
           "  --expect-screen F  compare the screen at the end with the text file F; exit 1 if it differs\n"
           "  --screenshot F     write the screen at the end as a PNG image\n"
           "  --scale N          a pixel's side in the screenshot and the window (default 4)\n"
           "  --trace F          write a line per instruction to F (\"-\": the standard output)\n"
           "  --coverage F       at the end, merge what the run executed, read and wrote into the\n"
           "                     coverage file F (tarnel-dis --coverage reads it)\n"
           "  -h, --help         show this help and exit\n"
           "  --version          show the version and the licence and exit\n"
           "  --                 end the options (for a file name that begins with '-')\n";
}

}  // namespace tarnel::run
