// The packer's run from start to end: the steps in their fixed order.
#include "packer/run.hpp"

#include <new>
#include <optional>

#include "common/fatal_error.hpp"
#include "common/temporary_files.hpp"
#include "packer/address_table.hpp"
#include "packer/code_file.hpp"
#include "packer/command_line.hpp"
#include "packer/console_texts.hpp"
#include "packer/file_io.hpp"
#include "packer/run_state.hpp"
#include "packer/string_file.hpp"
#include "packer/string_types.hpp"

namespace zelmor {
namespace {

constexpr int status_success = 0;
constexpr int status_failure = 1;

// Returns the exit status of a run that met no failure.
int pack(std::span<const std::string_view> args, std::FILE* console) {
    if (!args.empty() && (args[0] == "-h" || args[0] == "--help")) {
        say(console, banner());
        say(console, usage_text());
        say(console, options_text());
        return status_success;
    }
    if (!args.empty() && args[0] == "--version") {
        say(console, version_text());
        return status_success;
    }
    // Quiet leaves the console to the messages that end a run.
    std::FILE* progress = console;
    if (!args.empty() && (args[0] == "-q" || args[0] == "--quiet")) {
        progress = nullptr;
        args = args.subspan(1);
    }

    say(progress, banner());
    check_argument_count(args);
    RunState state;
    choose_type(state, args.size() == 2 ? std::optional(args[1]) : std::nullopt);
    derive_names(state, args[0]);
    // No file is opened before this point: a wrong command line touches nothing.
    read_code_file(state);
    if (find_string_type(state.type_letter)->address_table) append_address_table(state, progress);
    // A run whose console fails ends with status 1, so it changes no file.
    if (!console_intact(console)) throw toolchain::FatalError{};
    FinishedFiles files = write_string_file(state);
    // Success is told before anything changes, and once the files are being moved a signal waits
    // for the end of the run: the run either changed nothing or completed and said so.
    say(progress, success);
    if (!console_intact(console)) throw toolchain::FatalError{};
    toolchain::CleanupSignalsHeld held;
    move_into_place(files);
    held.drop_pending();
    return status_success;
}

}  // namespace

int run_packer(std::span<const std::string_view> args, std::FILE* console) {
    int status = status_failure;
    try {
        status = pack(args, console);
    } catch (const toolchain::FatalError& error) {
        say(console, error.message);
    } catch (const std::bad_alloc&) {
        // Whatever was being written is discarded on the way here.
        say(console, not_enough_memory);
    }
    return console_intact(console) ? status : status_failure;
}

}  // namespace zelmor
