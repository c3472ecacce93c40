#include "interpreter/command_line.hpp"

#include <charconv>
#include <limits>
#include <vector>

#include "interpreter/version.hpp"

namespace tarnel::run {
namespace {

void fail(CommandLine& line, std::string error) {
    if (line.request == CommandLine::Request::usage_error) return;
    line.request = CommandLine::Request::usage_error;
    line.error = std::move(error);
}

// The value of an option given as "--name VALUE" or "--name=VALUE"; none when this is not it.
std::optional<std::string_view> option_value(std::span<const std::string_view> arguments, std::size_t& index,
                                             std::string_view name, CommandLine& line) {
    const std::string_view argument = arguments[index];
    if (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=')
        return argument.substr(name.size() + 1);
    if (argument != name) return std::nullopt;
    if (index + 1 == arguments.size()) {
        fail(line, std::string(name) + " needs a value");
        return std::string_view();
    }
    return arguments[++index];
}

// A decimal number from lowest to highest.
template <typename Number>
std::optional<Number> number(CommandLine& line, std::string_view option, std::string_view text, Number lowest,
                             Number highest) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) {
        fail(line, std::string(option) + " takes a number from " + std::to_string(lowest) + " to " +
                       std::to_string(highest) + ", not '" + std::string(text) + "'");
        return std::nullopt;
    }
    return value;
}

// Far more than a game needs, few enough that a frame's count cannot overflow.
constexpr unsigned most_instructions_per_frame = 1'000'000;
constexpr unsigned most_scale = 32;

}  // namespace

CommandLine read_command_line(std::span<const std::string_view> arguments) {
    CommandLine line;
    std::vector<std::string_view> files;
    bool options_ended = false;
    for (std::size_t index = 0; index < arguments.size() && line.request == CommandLine::Request::run; ++index) {
        const std::string_view argument = arguments[index];
        if (options_ended || !argument.starts_with('-') || argument == "-") {
            files.push_back(argument);
        } else if (argument == "--") {
            options_ended = true;
        } else if (argument == "-h" || argument == "--help") {
            line.request = CommandLine::Request::help;
        } else if (argument == "--version") {
            line.request = CommandLine::Request::version;
        } else if (argument == "--screen") {
            line.screen = true;
        } else if (const auto dialect = option_value(arguments, index, "--dialect", line)) {
            line.dialect = chip8::dialect_named(*dialect);
            if (!line.dialect)
                fail(line,
                     "unknown value '" + std::string(*dialect) + "' for --dialect (chip8, chip48, schip10 or schip11)");
        } else if (const auto quirks = option_value(arguments, index, "--quirks", line)) {
            if (!line.quirks.empty()) line.quirks += ',';
            line.quirks += *quirks;
        } else if (const auto ipf = option_value(arguments, index, "--ipf", line)) {
            line.instructions_per_frame = number<unsigned>(line, "--ipf", *ipf, 1, most_instructions_per_frame);
        } else if (const auto seed = option_value(arguments, index, "--seed", line)) {
            line.seed = number<std::uint32_t>(line, "--seed", *seed, 0, std::numeric_limits<std::uint32_t>::max());
        } else if (const auto frames = option_value(arguments, index, "--frames", line)) {
            line.frames = number<unsigned>(line, "--frames", *frames, 0, std::numeric_limits<unsigned>::max());
        } else if (const auto scale = option_value(arguments, index, "--scale", line)) {
            line.scale = number<unsigned>(line, "--scale", *scale, 1, most_scale).value_or(1);
        } else if (const auto keys = option_value(arguments, index, "--keys", line)) {
            line.keys = *keys;
        } else if (const auto screenshot = option_value(arguments, index, "--screenshot", line)) {
            line.screenshot = *screenshot;
        } else if (const auto expected = option_value(arguments, index, "--expect-screen", line)) {
            line.expected_screen = *expected;
        } else if (const auto trace = option_value(arguments, index, "--trace", line)) {
            line.trace = *trace;
        } else if (const auto coverage = option_value(arguments, index, "--coverage", line)) {
            line.coverage = *coverage;
        } else {
            fail(line, "unknown option " + std::string(argument));
        }
    }
    if (line.request != CommandLine::Request::run) return line;
    if (files.size() != 1) {
        fail(line, files.empty() ? "no program file" : "too many files: " + std::string(files[1]));
        return line;
    }
    line.program = files[0];
    return line;
}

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
