/*
 * Reads the arguments in front of Target from left to right. It stops at the first argument that
 * is not an option, after "--", or at a request that ends the run. Help, version and an unknown
 * option return at once with first_operand still 0, so no later argument is read. Otherwise
 * first_operand is the index where the operands begin. For example, ["-q", "-D", "FOO", "prog"]
 * gives quiet, one definition {true, "FOO"} and first_operand 3.
 */
#include "assembler/driver/program_options.hpp"

namespace tarnel {

ProgramOptions read_program_options(std::span<const std::string_view> arguments) {
    ProgramOptions options;
    std::size_t index = 0;
    for (; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (argument == "--") {
            ++index;
            break;
        }
        // A lone "-" names the standard input or output, so it is an operand and ends the options.
        if (!argument.starts_with('-') || argument == "-") break;
        if (argument == "-h" || argument == "--help") {
            options.request = ProgramOptions::Request::help;
            return options;
        }
        if (argument == "--version") {
            options.request = ProgramOptions::Request::version;
            return options;
        }
        if (argument == "--fatal-warnings") {
            options.fatal_warnings = true;
        } else if (argument == "--gnu-diagnostics") {
            options.gnu_diagnostics = true;
            // The one-line form replaces the progress text, so quiet is set as well.
            options.quiet = true;
        } else if (argument == "-q" || argument == "--quiet") {
            options.quiet = true;
        } else if (argument == "-D" || argument == "--define" || argument == "-U" || argument == "--undefine") {
            // The name is the next argument whatever it is; without one, no Target is left.
            if (++index == arguments.size()) break;
            // The -D and --define spellings give a DEFINE; the -U and --undefine spellings give an
            // UNDEF.
            options.definitions.push_back({argument == "-D" || argument == "--define", std::string(arguments[index])});
        } else {
            options.request = ProgramOptions::Request::unknown_option;
            options.unknown_option = argument;
            return options;
        }
    }
    // After "--" the index has already moved past it, so ["--", "-x"] gives first_operand 1 and
    // "-x" becomes Target. A trailing -D leaves index equal to the argument count.
    options.first_operand = index;
    return options;
}

std::string help_text() {
    return "Usage: tarnel [options] Target [Source] [List]\n"
           "\n"
           "Assembles Source (default Target.trn, \"-\" for the standard input) into the target file\n"
           "Target and writes the listing to List (default Target.lst, \"-\" for the standard output).\n"
           "\".\" asks for the default name.\n"
           "\n"
           "Options:\n"
           "  -D NAME, --define NAME     define the condition name NAME before the first line, as DEFINE NAME\n"
           "  -U NAME, --undefine NAME   undefine NAME before the first line, as UNDEF NAME\n"
           "                             (-U HPHEAD asks for a raw binary target)\n"
           "  --fatal-warnings           write no target and exit with status 1 after any warning, not\n"
           "                             only after an error\n"
           "  --gnu-diagnostics          show each diagnostic as one line FILE:LINE: warning: MESSAGE\n"
           "                             (error: for an error); implies --quiet\n"
           "  -q, --quiet                show only the diagnostics on the console, and the totals when\n"
           "                             there are any\n"
           "  -h, --help                 show this help and exit\n"
           "  --version                  show the version and the licence and exit\n"
           "  --                         end the options (for a Target that begins with '-')\n";
}

}  // namespace tarnel
