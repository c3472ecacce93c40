/*
 * Reads the target, source and listing names from the arguments and opens the three files in that
 * order, recording identities in the pass-one outputs so that a file matching an earlier one is a
 * fatal error. The target comes first, so the source can be compared with it; the listing is
 * compared with both. Progress lines go to the console, and the listing starts with a header
 * naming all three files. A failure to open is reported through fatal_file_error.
 */
#include "assembler/driver/command_line.hpp"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "assembler/base/checked_output.hpp"
#include "assembler/base/fatal.hpp"
#include "assembler/driver/run.hpp"
#include "assembler/source/source_files.hpp"

namespace tarnel {
namespace {

// An argument of "." asks for the default name, "-" for the standard stream.
std::string choose_name(std::span<const std::string_view> arguments, std::size_t index, const std::string& fallback,
                        const char* standard_stream) {
    // Example: "game" alone has no index 1, so the source is "game.trn"; "game . -" gives
    // "game.trn" and, for the listing, "stdout".
    std::string name = index < arguments.size() ? std::string(arguments[index]) : fallback;
    if (name == ".") name = fallback;
    // Tested after ".", so "-" is never replaced by the fallback; later code compares against
    // "stdin" and "stdout" by name, so a file given under either name is taken as the stream too.
    if (name == "-") name = standard_stream;
    return name;
}

// A listing in a regular file gets a large buffer, so that a big listing takes a few dozen
// writes instead of one per 4 KB. A device or a pipe keeps the usual one, so that a failing write
// shows as soon as it did before.
constexpr std::size_t listing_buffer_size = 64 * 1024;

void enlarge_listing_buffer(OutputFiles& files) {
    std::FILE* listing = files.list_output.stream();
    struct stat status {};
    // A failed fstat, or anything but a regular file, keeps the default buffer.
    if (::fstat(::fileno(listing), &status) != 0 || !S_ISREG(status.st_mode)) return;
    // Owned by files, so the buffer lives as long as the stream's use of it; setvbuf has to come
    // before any output on the stream, which holds because this runs straight after opening.
    files.listing_buffer = std::unique_ptr<char[]>(new char[listing_buffer_size]);
    std::setvbuf(listing, files.listing_buffer.get(), _IOFBF, listing_buffer_size);
}

bool is_device(const std::string& name) {
    struct stat status {};
    // A name that does not exist is not a device.
    return ::stat(name.c_str(), &status) == 0 && (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode));
}

// Two output names lead to one file, existing or not; devices such as /dev/null may be shared.
bool same_destination(const std::string& first, const std::string& second) {
    if (is_device(first) || is_device(second)) return false;
    const auto first_identity = toolchain::identity_of(first);
    // When the first name has no identity, or the identities differ, the resolved paths decide.
    if (first_identity && first_identity == toolchain::identity_of(second)) return true;
    const auto first_path = toolchain::resolved_path(first);
    return first_path && first_path == toolchain::resolved_path(second);
}

void open_target(Run& run) {
    OutputFiles& files = run.files;
    print_progress(run.diagnostics, "TargetFile: %s\n", files.target_name.c_str());
    // Recorded before the target is opened, so open_source can compare the source against it.
    run.pass_one.outputs.target = toolchain::identity_of(files.target_name);
    files.target = toolchain::ReplacingOutput(files.target_name, "wb");
    if (!files.target) fatal_file_error(messages::unable_to_open, files.target_name, files.target.reason());
}

void open_source(Run& run) {
    const std::string& name = run.files.source_name;
    SourceInput& input = run.pass_one.input;
    print_progress(run.diagnostics, "SourceFile: %s\n", name.c_str());
    // "stdin" also covers a "-" argument, which choose_name turned into this name.
    if (name == "stdin") {
        input.file = run.streams.input;
    } else {
        int reason = 0;
        input.owner = open_source_file(name.c_str(), reason);
        if (!input.owner) fatal_file_error(messages::no_source_file, name, reason);
        input.file = input.owner.get();
        input.path = name;
    }
    const auto source_identity = toolchain::identity_of(input.file);
    // Compared by identity, so the same file reached by another path is still caught; a source
    // with no identity skips the check.
    if (source_identity && source_identity == run.pass_one.outputs.target)
        fatal_file_error(messages::output_is_input, run.files.target_name);
}

void open_listing(Run& run) {
    OutputFiles& files = run.files;
    ProtectedOutputs& outputs = run.pass_one.outputs;
    print_progress(run.diagnostics, "ListFile: %s\n", files.list_name.c_str());
    const bool standard_output = files.list_name == "stdout";
    // For standard output the identity comes from the stream itself, so a standard output
    // redirected onto the source or target is caught as well.
    outputs.listing =
        standard_output ? toolchain::identity_of(run.streams.output) : toolchain::identity_of(files.list_name);
    const auto source_identity = toolchain::identity_of(run.pass_one.input.file);
    if (outputs.listing && (outputs.listing == source_identity || outputs.listing == outputs.target))
        fatal_file_error(messages::output_is_input, files.list_name);
    if (standard_output) {
        // The standard stream is not reopened, and it gets neither the large buffer nor the
        // by-name check against the target.
        run.diagnostics.listing = run.streams.output;
        return;
    }
    // A second test by name after the identity comparison above, which a target without an
    // identity would have passed.
    if (same_destination(files.list_name, files.target_name))
        fatal_file_error(messages::output_is_input, files.list_name);
    files.list_output = toolchain::ReplacingOutput(files.list_name, "w");
    if (!files.list_output) fatal_file_error(messages::unable_to_open, files.list_name, files.list_output.reason());
    enlarge_listing_buffer(files);
    run.diagnostics.listing = files.list_output.stream();
    run.diagnostics.console_may_wait = true;
}

}  // namespace

void parse_command_line(Run& run, std::span<const std::string_view> arguments) {
    // Only the target name is required; the source and listing names default from it.
    if (arguments.empty()) fatal_error(messages::usage);
    OutputFiles& files = run.files;
    files.target_name = arguments[0];
    files.source_name = choose_name(arguments, 1, files.target_name + ".trn", "stdin");
    files.list_name = choose_name(arguments, 2, files.target_name + ".lst", "stdout");
    run.pass_one.outputs.target_name = files.target_name;
    run.pass_one.outputs.list_name = files.list_name;

    open_target(run);
    open_source(run);
    open_listing(run);
    // Ends the block of progress lines with a blank line unless quiet.
    if (!run.diagnostics.quiet) put_to_console(run.diagnostics, "\n");

    checked_print(run.diagnostics.listing, "%s\n\nTargetFile: %s\nSourceFile: %s\nListFile: %s\n\n", banner,
                  files.target_name.c_str(), files.source_name.c_str(), files.list_name.c_str());
}

}  // namespace tarnel
