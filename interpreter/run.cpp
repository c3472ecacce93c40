/*
 * Carries out one interpreter run from a parsed command line. prepare reads the program, the key
 * script and the expected screen, and settles the dialect, quirks and instructions per frame,
 * failing before any machine is built. The machine then runs headless for a fixed number of frames
 * or in a window. A coverage recorder, given the trace when there is one, is the observer handed
 * to the machine whenever coverage is asked for. Afterwards the trace is finished and the coverage
 * merged, then a stopped run fails, and then the screenshot, the screen text and the comparison
 * with an expected screen are produced, in that order.
 */
#include "interpreter/run.hpp"

#include <cerrno>
#include <chrono>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "chip8/coverage.hpp"
#include "chip8/program_files.hpp"
#include "common/fatal_error.hpp"
#include "common/file_handle.hpp"
#include "common/program_texts.hpp"
#include "common/replacing_output.hpp"
#include "common/whole_file.hpp"
#include "interpreter/command_line.hpp"
#include "interpreter/coverage_recorder.hpp"
#include "interpreter/dialect_choice.hpp"
#include "interpreter/key_script.hpp"
#include "interpreter/machine.hpp"
#include "interpreter/png_image.hpp"
#include "interpreter/profiles.hpp"
#include "interpreter/screen_text.hpp"
#include "interpreter/trace.hpp"
#include "interpreter/version.hpp"
#include "interpreter/window.hpp"

namespace tarnel::run {
namespace {

// Far more than any form of the largest program takes, so a mistaken input is not read whole.
constexpr std::size_t largest_input = std::size_t{1} << 20;
// Headless runs repeat: the random numbers start from the same seed unless asked otherwise.
constexpr std::uint32_t headless_seed = 1;

// Passed with largest_input to every whole-file read here, for its message when an input is too
// large.
constexpr std::string_view too_large = "no CHIP-8 program is";

std::vector<std::uint8_t> read_file(const std::string& name) {
    return toolchain::read_whole_file(name, largest_input, too_large);
}

// The bytes taken unchanged as text, for key scripts and expected screens read from files.
std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Everything the run needs, read and checked before the machine starts.
struct Setup {
    std::string program_name;
    std::vector<std::uint8_t> program;
    // A copy of the dialect's profile, so --quirks and the instruction count change it without
    // touching the shared table.
    Profile profile;
    // Why this dialect was used; it appears in the trace header and the window title.
    std::string dialect_reason;
    std::vector<KeyEvent> keys;
    // Unset when no expected screen was named, which is distinct from a named file that is empty.
    std::optional<std::string> expected_screen;
};

Setup prepare(const CommandLine& line, const toolchain::Streams& streams) {
    Setup setup{
        line.program == "-" ? "standard input" : line.program, {}, profile_of(chip8::Dialect::chip8), {}, {}, {}};
    const std::vector<std::uint8_t> file =
        line.program == "-" ? toolchain::read_whole(streams.input, setup.program_name, largest_input, too_large)
                            : read_file(line.program);
    try {
        // Only the program bytes are kept, and a FormatError is reported against the program's
        // name.
        setup.program = chip8::read_program(file).bytes;
    } catch (const chip8::FormatError& error) {
        toolchain::fail(setup.program_name, error.what());
    }

    chip8::Dialect dialect = chip8::Dialect::chip8;
    if (line.dialect) {
        dialect = *line.dialect;
        setup.dialect_reason = "as asked";
    } else {
        const DialectChoice choice = choose_dialect(setup.program);
        dialect = choice.dialect;
        setup.dialect_reason = choice.super_chip_found ? "the program uses Super Chip instructions"
                                                       : "the program uses no Super Chip instruction";
    }
    setup.profile = profile_of(dialect);
    // Applied over the chosen dialect's defaults, so only the switches named in --quirks change.
    if (const std::optional<QuirksError> error = apply_quirks(line.quirks, setup.profile.quirks))
        toolchain::fail("--quirks", error->message);
    if (line.instructions_per_frame) setup.profile.instructions_per_frame = *line.instructions_per_frame;

    if (!line.keys.empty()) {
        // A leading '@' names a key-script file, so "@keys.txt" reads keys.txt; otherwise the text
        // itself is the script. Errors name that file or "--keys" to match.
        const bool from_file = line.keys.starts_with('@');
        const std::string script = from_file ? text_of(read_file(line.keys.substr(1))) : line.keys;
        try {
            setup.keys = read_key_script(script);
        } catch (const KeyScriptError& error) {
            toolchain::fail(from_file ? line.keys.substr(1) : "--keys", error.what());
        }
    }
    if (!line.expected_screen.empty()) setup.expected_screen = text_of(read_file(line.expected_screen));
    // Checked here, before any frame runs, so a build without libpng fails at once.
    if (!line.screenshot.empty() && !png_available())
        toolchain::fail(line.screenshot, "cannot write PNG files: this tarnel-run was built without libpng");
    return setup;
}

// For the chip8 profile without overrides this gives "<dialect name> (<reason>), quirks
// shift=off,..., 11 instructions a frame, 60 frames a second".
std::string dialect_text(const Setup& setup) {
    const Profile& profile = setup.profile;
    return std::string(chip8::dialect_row(profile.dialect).name) + " (" + setup.dialect_reason + "), quirks " +
           quirks_text(profile.quirks) + ", " + std::to_string(profile.instructions_per_frame) +
           " instructions a frame, " + std::to_string(profile.frame_rate) + " frames a second";
}

// The trace goes to a file that replaces the old one when the run ends, or to the output.
class TraceOutput {
public:
    // An empty name means no trace and a null stream. "-" shares the given standard output, and
    // any other name opens a ReplacingOutput that replaces the old file only when finish commits
    // it.
    TraceOutput(const std::string& name, std::FILE* standard_output) : name_(name) {
        if (name.empty()) return;
        if (name == "-") {
            stream_ = standard_output;
            return;
        }
        file_ = toolchain::ReplacingOutput(name, "w");
        if (!file_) toolchain::fail(name, toolchain::system_reason("cannot open", file_.error()));
        stream_ = file_.stream();
    }
    std::FILE* stream() const { return stream_; }
    void finish() {
        if (stream_ == nullptr) return;
        // Standard output is only flushed; a file is committed in place of the old one.
        const bool written = name_ == "-" ? std::fflush(stream_) == 0 : file_.commit();
        if (!written)
            toolchain::fail(name_ == "-" ? "standard output" : name_, toolchain::system_reason("cannot write", errno));
    }

private:
    std::string name_;
    toolchain::ReplacingOutput file_;
    std::FILE* stream_ = nullptr;
};

// Expects the key events in order of frame. The cursor only moves forward and applies an event
// only when its frame equals the current one.
Machine run_headless(const CommandLine& line, const Setup& setup, std::uint32_t seed, TraceWriter* trace,
                     InstructionObserver* observer) {
    Machine machine(setup.program, setup.profile, setup.profile.quirks, seed);
    std::size_t next_key = 0;
    // interpret calls this only when line.frames holds a value.
    for (unsigned frame = 0; frame < *line.frames; ++frame) {
        // Every event for this frame is applied before the frame runs; two events at frame 3 both
        // take effect before frame 3's instructions.
        for (; next_key < setup.keys.size() && setup.keys[next_key].frame == frame; ++next_key)
            machine.set_key(setup.keys[next_key].key, setup.keys[next_key].down);
        if (trace) trace->start_frame(frame);
        machine.run_frame(setup.profile.instructions_per_frame, observer);
        // A machine waiting for a key keeps being run each frame, so a later scripted press can
        // release it; only an exit or a stop ends the loop early.
        if (machine.state() == MachineState::exited || machine.state() == MachineState::stopped) break;
    }
    return machine;
}

void write_screenshot(const CommandLine& line, const Setup& setup, const Machine& machine) {
    // The output is committed only after write_png and the stream both succeed.
    toolchain::ReplacingOutput output(line.screenshot, "wb");
    if (!output) toolchain::fail(line.screenshot, toolchain::system_reason("cannot open", output.error()));
    const std::string failure = write_png(output.stream(), machine.pixels(), setup.profile.extended_screen, line.scale);
    if (!failure.empty()) toolchain::fail(line.screenshot, failure);
    if (!output.commit()) toolchain::fail(line.screenshot, toolchain::system_reason("cannot write", output.error()));
}

// The run's coverage united with what the file already holds (other runs), written in its place.
void merge_coverage(const std::string& name, const chip8::Coverage& run) {
    // Starts from this run's coverage. A file that does not exist (ENOENT) means there were no
    // earlier runs; any other open error fails.
    chip8::Coverage coverage = run;
    const toolchain::FileHandle old(std::fopen(name.c_str(), "rb"));
    if (!old && errno != ENOENT) toolchain::fail(name, toolchain::system_reason("cannot open", errno));
    if (old) {
        const std::vector<std::uint8_t> bytes = toolchain::read_whole(old.get(), name, largest_input, too_large);
        try {
            // Malformed existing coverage fails the command rather than being overwritten.
            coverage.merge(chip8::read_coverage(std::string(bytes.begin(), bytes.end())));
        } catch (const chip8::CoverageError& error) {
            toolchain::fail(name, error.what());
        }
    }
    toolchain::ReplacingOutput output(name, "w");
    if (!output) toolchain::fail(name, toolchain::system_reason("cannot open", output.error()));
    const std::string text = chip8::coverage_text(coverage);
    std::fwrite(text.data(), 1, text.size(), output.stream());
    if (!output.commit()) toolchain::fail(name, toolchain::system_reason("cannot write", output.error()));
}

int interpret(const CommandLine& line, const toolchain::Streams& streams) {
    const Setup setup = prepare(line, streams);
    TraceOutput trace_output(line.trace, streams.output);
    std::optional<TraceWriter> trace;
    if (trace_output.stream() != nullptr) {
        trace.emplace(trace_output.stream());
        std::fprintf(trace_output.stream(), "; %s: %s\n", setup.program_name.c_str(), dialect_text(setup).c_str());
    }
    std::optional<CoverageRecorder> coverage;
    // The recorder is built with the trace when there is one, and it alone is then handed to the
    // machine; without coverage, the trace is the observer itself.
    if (!line.coverage.empty()) coverage.emplace(trace ? &*trace : nullptr);
    InstructionObserver* observer = coverage ? static_cast<InstructionObserver*>(&*coverage)
                                    : trace  ? &*trace
                                             : nullptr;
    std::optional<Machine> ended;
    if (line.frames) {
        // Headless runs default to seed 1, so repeated runs draw the same random numbers.
        ended.emplace(
            run_headless(line, setup, line.seed.value_or(headless_seed), trace ? &*trace : nullptr, observer));
    } else {
        if (!window_available())
            toolchain::fail("", "this tarnel-run was built without its window (SDL2): run headless with --frames");
        // A windowed run without --seed takes the clock's tick count, cut to 32 bits, so each run
        // starts differently.
        const auto seed =
            line.seed.value_or(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        WindowRequest request{std::string(program_name) + " - " + setup.program_name + " - " + dialect_text(setup),
                              line.scale,
                              setup.profile.extended_screen,
                              setup.profile.frame_rate,
                              setup.profile.instructions_per_frame,
                              [&] { return Machine(setup.program, setup.profile, setup.profile.quirks, seed); },
                              trace ? &*trace : nullptr,
                              observer};
        try {
            ended.emplace(run_in_window(request));
        } catch (const WindowError& error) {
            toolchain::fail("", error.reason);
        }
    }
    // The trace and coverage are written before a stopped machine fails the run, so both keep what
    // led up to the stop.
    trace_output.finish();
    if (coverage) merge_coverage(line.coverage, coverage->coverage());
    const Machine& machine = *ended;
    // Only a stop fails here; an exited, still running or key-waiting machine goes on to the
    // outputs.
    if (machine.state() == MachineState::stopped) toolchain::fail(setup.program_name, machine.stop_reason());

    if (!line.screenshot.empty()) write_screenshot(line, setup, machine);
    const std::string screen = screen_text(machine.pixels(), setup.profile.extended_screen);
    // Either a failed fputs (negative result) or a failed flush is reported with errno's reason.
    if (line.screen && (std::fputs(screen.c_str(), streams.output) < 0 || std::fflush(streams.output) != 0))
        toolchain::fail("standard output", toolchain::system_reason("cannot write", errno));
    if (setup.expected_screen) {
        // An empty result means the screen matched the expected text.
        const std::string differences = screen_differences(*setup.expected_screen, screen);
        if (!differences.empty()) {
            toolchain::report_error(streams.console, program_name, line.expected_screen + ": the screen differs:");
            std::fputs(differences.c_str(), streams.console);
            std::fflush(streams.console);
            // The mismatch is reported on the console and gives exit status 1.
            return 1;
        }
    }
    return 0;
}

}  // namespace

// answer_command_line receives the usage line and banner, a parser for the arguments, the help
// text, and interpret as the action for a parsed line.
int run_interpreter(std::span<const std::string_view> arguments, toolchain::Streams streams) {
    return toolchain::answer_command_line(
        streams, {program_name, "[options] PROGRAM", banner}, [&] { return read_command_line(arguments); }, help_text,
        [&](const CommandLine& line) { return interpret(line, streams); });
}

}  // namespace tarnel::run
