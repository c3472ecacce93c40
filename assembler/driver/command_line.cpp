#include "driver/command_line.hpp"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "driver/checked_output.hpp"
#include "driver/fatal.hpp"
#include "driver/files.hpp"
#include "driver/run.hpp"

namespace tarnel {
namespace {

// An argument of "." asks for the default name, "-" for the standard stream.
std::string choose_name(std::span<const std::string_view> arguments, std::size_t index, const std::string& fallback,
                        const char* standard_stream) {
    std::string name = index < arguments.size() ? std::string(arguments[index]) : fallback;
    if (name == ".") name = fallback;
    if (name == "-") name = standard_stream;
    return name;
}

bool is_device(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 && (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode));
}

// Two output names lead to one file, existing or not; devices such as /dev/null may be shared.
bool same_destination(const std::string& first, const std::string& second) {
    if (is_device(first) || is_device(second)) return false;
    const auto first_identity = toolchain::identity_of(first);
    if (first_identity && first_identity == toolchain::identity_of(second)) return true;
    const auto first_path = toolchain::resolved_path(first);
    return first_path && first_path == toolchain::resolved_path(second);
}

void open_target(Run& run) {
    checked_print(run.streams.console, "TargetFile: %s\n", run.target_name.c_str());
    run.target_identity = toolchain::identity_of(run.target_name);
    run.target_output = toolchain::ReplacingOutput(run.target_name, "w+b");
    if (!run.target_output) fatal_file_error(unable_to_open, run.target_name, run.target_output.error());
}

void open_source(Run& run) {
    checked_print(run.streams.console, "SourceFile: %s\n", run.source_name.c_str());
    if (run.source_name == "stdin") {
        run.source_file = run.streams.input;
    } else {
        int reason = 0;
        run.source_owner = open_source_file(run.source_name.c_str(), reason);
        if (!run.source_owner) fatal_file_error(no_source_file, run.source_name, reason);
        run.source_file = run.source_owner.get();
        run.source_path = run.source_name;
    }
    const auto source_identity = toolchain::identity_of(run.source_file);
    if (source_identity && source_identity == run.target_identity) fatal_file_error(output_is_input, run.target_name);
}

void open_listing(Run& run) {
    checked_print(run.streams.console, "ListFile: %s\n", run.list_name.c_str());
    const bool standard_output = run.list_name == "stdout";
    run.list_identity = standard_output ? toolchain::identity_of(run.streams.output)
                                        : toolchain::identity_of(run.list_name);
    const auto source_identity = toolchain::identity_of(run.source_file);
    if (run.list_identity && run.list_identity == source_identity) fatal_file_error(output_is_input, run.list_name);
    if (run.list_identity && run.list_identity == run.target_identity) fatal_file_error(output_is_input, run.list_name);
    if (standard_output) {
        run.list_file = run.streams.output;
        return;
    }
    if (same_destination(run.list_name, run.target_name)) fatal_file_error(output_is_input, run.list_name);
    run.list_output = toolchain::ReplacingOutput(run.list_name, "w");
    if (!run.list_output) fatal_file_error(unable_to_open, run.list_name, run.list_output.error());
    run.list_file = run.list_output.stream();
}

}  // namespace

void parse_command_line(Run& run, std::span<const std::string_view> arguments) {
    if (arguments.empty()) fatal_error("Usage is.. tarnel Target [Source] [List]");
    run.target_name = arguments[0];
    run.source_name = choose_name(arguments, 1, run.target_name + ".trn", "stdin");
    run.list_name = choose_name(arguments, 2, run.target_name + ".lst", "stdout");

    open_target(run);
    open_source(run);
    open_listing(run);
    std::fputc('\n', run.streams.console);

    checked_print(run.list_file, "%s\n\nTargetFile: %s\nSourceFile: %s\nListFile: %s\n\n", banner,
                  run.target_name.c_str(), run.source_name.c_str(), run.list_name.c_str());
}

}  // namespace tarnel
