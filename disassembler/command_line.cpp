#include "command_line.hpp"

#include <vector>

#include "version.hpp"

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
           "  -q, --quiet        print only errors (as a run does anyway)\n"
           "  -h, --help         show this help and exit\n"
           "  --version          show the version and the licence and exit\n"
           "  --                 end the options (for a file name that begins with '-')\n";
}

}  // namespace tarnel::dis
