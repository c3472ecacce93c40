/*
 * Turns tarnel-dis's arguments into a CommandLine: OptionReader walks them, each known option
 * fills its field, and anything else goes to the reader's fail(). A help or version request stops
 * the walk. A recorded error makes the result a usage error before the file names are checked, and
 * a work request needs one input and at most one output. Addresses are hex below
 * chip8::memory_size, with an optional # or 0x.
 */
#include "disassembler/command_line.hpp"

#include <charconv>
#include <limits>
#include <vector>

#include "chip8/address_space.hpp"
#include "common/option_reader.hpp"
#include "disassembler/version.hpp"

namespace tarnel::dis {
namespace {

// choices lists the accepted names for the message, e.g. --dialect chip9 gives: unknown value
// 'chip9' for --dialect (chip8, chip48, schip10 or schip11).
template <typename Value>
void set_choice(toolchain::OptionReader& options, std::optional<Value>& setting, std::optional<Value> value,
                std::string_view option, std::string_view given, const char* choices) {
    if (!value)
        options.fail("unknown value '" + std::string(given) + "' for " + std::string(option) + " (" + choices + ")");
    setting = value;
}

// An address in hex, written as tarnel writes it (#2A4), as C does (0x2A4) or bare (2A4).
std::optional<std::uint16_t> address_named(std::string_view text) {
    // Only one prefix is removed: '#0x2A4' leaves '0x2A4', where from_chars stops at the 'x', so
    // the end check refuses it.
    if (text.starts_with('#'))
        text.remove_prefix(1);
    else if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Refused are empty text after the prefix, trailing characters such as the 'g' of '2A4g',
    // values too large for unsigned, and values at or past memory_size.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value >= chip8::memory_size)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

void add_address(toolchain::OptionReader& options, CommandLine& line, std::string_view given) {
    if (const auto address = address_named(given))
        line.code.push_back(*address);
    else
        options.fail("--code needs an address from #000 to #FFF, not '" + std::string(given) + "'");
}

void add_range(toolchain::OptionReader& options, CommandLine& line, std::string_view given) {
    // Without a dash, the first part is the whole text and last stays none, so a lone address is
    // refused. '2A0-2A0' is a one-byte range, while '2A4-2A0' is refused as out of order.
    const std::size_t dash = given.find('-');
    const auto first = address_named(given.substr(0, dash));
    const auto last = dash == std::string_view::npos ? std::nullopt : address_named(given.substr(dash + 1));
    if (first && last && *first <= *last)
        line.data.emplace_back(*first, *last);
    else
        options.fail("--data needs FROM-TO, two addresses from #000 to #FFF in order, not '" + std::string(given) +
                     "'");
}

}  // namespace

CommandLine read_command_line(std::span<const std::string_view> arguments) {
    CommandLine line;
    std::vector<std::string_view> files;
    toolchain::OptionReader options(arguments);
    // The walk ends as soon as -h or --version sets the request, so later arguments, bad ones
    // included, are never read.
    while (line.request == CommandLine::Request::work && options.next()) {
        const std::string_view argument = options.argument();
        if (options.is_file()) {
            files.push_back(argument);
        } else if (argument == "-h" || argument == "--help") {
            line.request = CommandLine::Request::help;
        } else if (argument == "--addresses") {
            line.addresses = true;
        } else if (argument == "--version") {
            line.request = CommandLine::Request::version;
        } else if (argument == "-q" || argument == "--quiet") {
            // A run says nothing but its errors already; the option is there for scripts that
            // give it to every program of the tool chain.
        } else if (const auto form = options.value("--form")) {
            // 'auto' leaves format empty, which means the form is told from the file's first
            // bytes; --target has no such word.
            if (*form != "auto")
                set_choice(options, line.format, chip8::file_format_named(*form), "--form", *form,
                           "auto, binary, hp48, ascii or hex");
        } else if (const auto target = options.value("--target")) {
            set_choice(options, line.target, chip8::file_format_named(*target), "--target", *target,
                       "binary, hp48, ascii or hex");
        } else if (const auto dialect = options.value("--dialect")) {
            set_choice(options, line.dialect, chip8::dialect_named(*dialect), "--dialect", *dialect,
                       "chip8, chip48, schip10 or schip11");
        } else if (const auto code = options.value("--code")) {
            add_address(options, line, *code);
        } else if (const auto data = options.value("--data")) {
            add_range(options, line, *data);
        } else if (const auto coverage = options.value("--coverage")) {
            line.coverage.emplace_back(*coverage);
        } else if (const auto frames = options.value("--play")) {
            // When number() gives none, play_frames becomes 0, the same as no run.
            line.play_frames =
                options.number<unsigned>("--play", *frames, 0, std::numeric_limits<unsigned>::max()).value_or(0);
        } else if (const auto seed = options.value("--seed")) {
            // When number() gives none, the seed becomes 0, not its default of 1.
            line.seed = options.number<std::uint32_t>("--seed", *seed, 0, std::numeric_limits<std::uint32_t>::max())
                            .value_or(0);
        } else {
            options.fail("unknown option " + std::string(argument));
        }
    }
    // Checked before the request, so an error seen before -h or --version still makes the run a
    // usage error.
    if (options.error()) {
        line.request = CommandLine::Request::usage_error;
        line.error = *options.error();
        return line;
    }
    if (line.request != CommandLine::Request::work) return line;
    // files[2] is the first name past the two allowed: with 'a b c d' the message names c.
    if (files.empty() || files.size() > 2) {
        line.request = CommandLine::Request::usage_error;
        line.error = files.empty() ? "no input file" : "too many files: " + std::string(files[2]);
        return line;
    }
    line.input = files[0];
    // output keeps its default "-" unless a second name is given.
    if (files.size() == 2) line.output = files[1];
    return line;
}

std::string help_text() {
    return std::string("Usage: ") + program_name +
           " [options] INPUT [OUTPUT]\n"
           "\n"
           "Writes the CHIP-8 program in INPUT as tarnel source to OUTPUT (default, and \"-\": the standard\n"
           "output); \"-\" as INPUT reads the standard input. tarnel assembles the source back into the\n"
           "same file.\n"
           "\n"
           "Options:\n"
           "  --form FORM        the input's form: auto (the default: told by its first bytes), binary,\n"
           "                     hp48 (HP48 binary object), ascii (HP48 ASCII transfer) or hex (hex string)\n"
           "  --target FORM      the form the source asks tarnel to write: binary, hp48, ascii or hex\n"
           "                     (default: the input's form)\n"
           "  --dialect DIALECT  chip8, chip48, schip10 or schip11 (default: the first of these under\n"
           "                     which every instruction keeps its form)\n"
           "  --code ADDR        an instruction starts at ADDR (hex: #2A4, 0x2A4 or 2A4); repeatable\n"
           "  --data FROM-TO     the bytes FROM to TO are data, whatever the flow says; repeatable\n"
           "  --coverage FILE    what a run did (tarnel-run --coverage): executed addresses are code,\n"
           "                     addresses only read are data; repeatable, the files add up\n"
           "  --play N           run the program headless for N frames with random keys and use what it\n"
           "                     did as a coverage file (default 0: no run)\n"
           "  --seed S           the seed of the play's random keys and numbers (default 1)\n"
           "  --addresses        each line's address and bytes in its comment\n"
           "  -q, --quiet        print only errors (as a run does anyway)\n"
           "  -h, --help         show this help and exit\n"
           "  --version          show the version and the licence and exit\n"
           "  --                 end the options (for a file name that begins with '-')\n";
}

}  // namespace tarnel::dis
