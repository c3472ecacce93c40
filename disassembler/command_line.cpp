#include "disassembler/command_line.hpp"

#include <charconv>
#include <vector>

#include "chip8/address_space.hpp"

#include "disassembler/version.hpp"

namespace tarnel::dis {
namespace {

// The value of an option given as "--name VALUE" or "--name=VALUE"; none when this is not it.
std::optional<std::string_view> option_value(std::span<const std::string_view> arguments, std::size_t& index,
                                             std::string_view name, CommandLine& line) {
    const std::string_view argument = arguments[index];
    if (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=')
        return argument.substr(name.size() + 1);
    if (argument != name) return std::nullopt;
    if (index + 1 == arguments.size()) {
        line.request = CommandLine::Request::usage_error;
        line.error = std::string(name) + " needs a value";
        return std::string_view();
    }
    return arguments[++index];
}

template <typename Value>
void set_choice(CommandLine& line, std::optional<Value>& setting, std::optional<Value> value, std::string_view option,
                std::string_view given, const char* choices) {
    if (line.request == CommandLine::Request::usage_error) return;
    if (!value) {
        line.request = CommandLine::Request::usage_error;
        line.error = "unknown value '" + std::string(given) + "' for " + std::string(option) + " (" + choices + ")";
    }
    setting = value;
}

// An address in hex, written as tarnel writes it (#2A4), as C does (0x2A4) or bare (2A4).
std::optional<std::uint16_t> address_named(std::string_view text) {
    if (text.starts_with('#'))
        text.remove_prefix(1);
    else if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value >= chip8::memory_size)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

void add_address(CommandLine& line, std::string_view given) {
    if (line.request == CommandLine::Request::usage_error) return;
    if (const auto address = address_named(given)) {
        line.code.push_back(*address);
    } else {
        line.request = CommandLine::Request::usage_error;
        line.error = "--code needs an address from #000 to #FFF, not '" + std::string(given) + "'";
    }
}

void add_range(CommandLine& line, std::string_view given) {
    if (line.request == CommandLine::Request::usage_error) return;
    const std::size_t dash = given.find('-');
    const auto first = address_named(given.substr(0, dash));
    const auto last = dash == std::string_view::npos ? std::nullopt : address_named(given.substr(dash + 1));
    if (first && last && *first <= *last) {
        line.data.emplace_back(*first, *last);
    } else {
        line.request = CommandLine::Request::usage_error;
        line.error = "--data needs FROM-TO, two addresses from #000 to #FFF in order, not '" + std::string(given) + "'";
    }
}

}  // namespace

CommandLine read_command_line(std::span<const std::string_view> arguments) {
    CommandLine line;
    std::vector<std::string_view> files;
    bool options_ended = false;
    for (std::size_t index = 0; index < arguments.size() && line.request == CommandLine::Request::disassemble;
         ++index) {
        const std::string_view argument = arguments[index];
        if (options_ended || !argument.starts_with('-') || argument == "-") {
            files.push_back(argument);
        } else if (argument == "--") {
            options_ended = true;
        } else if (argument == "-h" || argument == "--help") {
            line.request = CommandLine::Request::help;
        } else if (argument == "--addresses") {
            line.addresses = true;
        } else if (argument == "--version") {
            line.request = CommandLine::Request::version;
        } else if (argument == "-q" || argument == "--quiet") {
            // A run says nothing but its errors already; the option is there for scripts that
            // give it to every program of the tool chain.
        } else if (const auto form = option_value(arguments, index, "--form", line)) {
            if (*form != "auto")
                set_choice(line, line.format, chip8::file_format_named(*form), "--form", *form,
                           "auto, binary, hp48, ascii or hex");
        } else if (const auto target = option_value(arguments, index, "--target", line)) {
            set_choice(line, line.target, chip8::file_format_named(*target), "--target", *target,
                       "binary, hp48, ascii or hex");
        } else if (const auto dialect = option_value(arguments, index, "--dialect", line)) {
            set_choice(line, line.dialect, chip8::dialect_named(*dialect), "--dialect", *dialect,
                       "chip8, chip48, schip10 or schip11");
        } else if (const auto code = option_value(arguments, index, "--code", line)) {
            add_address(line, *code);
        } else if (const auto data = option_value(arguments, index, "--data", line)) {
            add_range(line, *data);
        } else if (const auto coverage = option_value(arguments, index, "--coverage", line)) {
            if (line.request != CommandLine::Request::usage_error) line.coverage.emplace_back(*coverage);
        } else {
            line.request = CommandLine::Request::usage_error;
            line.error = "unknown option " + std::string(argument);
        }
    }
    if (line.request != CommandLine::Request::disassemble) return line;
    if (files.empty() || files.size() > 2) {
        line.request = CommandLine::Request::usage_error;
        line.error = files.empty() ? "no input file" : "too many files: " + std::string(files[2]);
        return line;
    }
    line.input = files[0];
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
           "  --addresses        each line's address and bytes in its comment\n"
           "  -q, --quiet        print only errors (as a run does anyway)\n"
           "  -h, --help         show this help and exit\n"
           "  --version          show the version and the licence and exit\n"
           "  --                 end the options (for a file name that begins with '-')\n";
}

}  // namespace tarnel::dis
