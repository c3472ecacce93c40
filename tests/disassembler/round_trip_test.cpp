// The round trip as a property: for random programs of lengths from 0 to 3,583 bytes (random
// bytes, and random words of the forms of each dialect), in each input form, with the dialect
// chosen or forced, now and then another target form, and now and then random guidance (coverage
// files with any marks on any addresses, a --play run of the program, --code and --data, --addresses), the
// source tarnel-dis writes assembles
// without a warning back into the same file (or, for another target, the same program). A failure
// prints the smallest program that still shows it.
//
// TARNEL_DIS_ROUND_TRIPS sets the number of programs (the build sets a bounded default) and
// TARNEL_DIS_ROUND_TRIP_SEED the seed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "chip8/address_space.hpp"
#include "chip8/coverage.hpp"
#include "chip8/instruction_forms.hpp"
#include "chip8/number_text.hpp"
#include "chip8/program_files.hpp"
#include "disassembler/play.hpp"
#include "disassembler/source_writer.hpp"
#include "tests/disassembler/test_files.hpp"
#include "tests/support/round_trip.hpp"

namespace tarnel::dis::testing {
namespace {

struct Trip {
    Bytes program;
    chip8::FileFormat form = chip8::FileFormat::binary;
    std::optional<chip8::Dialect> dialect;
    std::optional<chip8::FileFormat> target;
    std::optional<chip8::Coverage> coverage;
    unsigned play_frames = 0;
    std::uint32_t play_seed = 0;
    Guidance guidance;  // its coverage pointer is set for each run
    bool addresses = false;
};

std::string describe(const Trip& trip) {
    std::string text = std::string("form ") + std::string(chip8::file_format_row(trip.form).name);
    if (trip.dialect) text += ", --dialect " + std::string(chip8::dialect_row(*trip.dialect).name);
    if (trip.target) text += ", --target " + std::string(chip8::file_format_row(*trip.target).name);
    for (const std::uint16_t address : trip.guidance.code) text += ", --code " + chip8::hex_text(address, 3);
    for (const auto& [first, last] : trip.guidance.data)
        text += ", --data " + chip8::hex_text(first, 3) + "-" + chip8::hex_text(last, 3);
    if (trip.addresses) text += ", --addresses";
    if (trip.play_frames > 0)
        text += ", --play " + std::to_string(trip.play_frames) + " --seed " + std::to_string(trip.play_seed);
    if (trip.coverage) text += ", coverage:\n" + chip8::coverage_text(*trip.coverage);
    return text + ", a program of " + std::to_string(trip.program.size()) + " bytes:\n" + hex_dump(trip.program);
}

// What went wrong with this trip, or nothing.
std::string failure_of(const Trip& trip, InProcessTarnel& tarnel) {
    const Bytes file =
        trip.form == chip8::FileFormat::binary ? trip.program : tarnel.program_file(trip.program, trip.form);
    chip8::LoadedProgram loaded;
    try {
        loaded = chip8::read_program(file);
    } catch (const chip8::FormatError& error) {
        // An empty file is refused by design; that is the raw and hex forms of an empty program.
        if (file.empty()) return {};
        return std::string("tarnel-dis refused the file: ") + error.what();
    }
    if (!loaded.note.empty()) return "tarnel's own file came with a note: " + loaded.note;
    SourceRequest request{"image", file.size(), trip.target, trip.dialect, trip.guidance, trip.addresses, {}};
    chip8::Coverage coverage = trip.coverage.value_or(chip8::Coverage{});
    if (trip.coverage) request.guidance.coverage = &coverage;
    if (trip.play_frames > 0) add_play(loaded, trip.play_frames, trip.play_seed, coverage, request);
    const std::string source = write_source(loaded, request);
    const std::string failure = round_trip_failure(file, loaded, trip.target.value_or(loaded.format), source, tarnel);
    return failure.empty() ? failure : failure + "\nthe source:\n" + source;
}

// The smallest program found, by cutting pieces out and clearing bytes, that still fails.
Trip shrink(Trip trip, InProcessTarnel& tarnel) {
    for (bool smaller = true; smaller;) {
        smaller = false;
        for (std::size_t piece = std::max<std::size_t>(trip.program.size() / 2, 1); piece > 0; piece /= 2)
            for (std::size_t at = 0; at + piece <= trip.program.size();) {
                Trip candidate = trip;
                candidate.program.erase(candidate.program.begin() + static_cast<std::ptrdiff_t>(at),
                                        candidate.program.begin() + static_cast<std::ptrdiff_t>(at + piece));
                if (failure_of(candidate, tarnel).empty()) {
                    at += piece;
                } else {
                    trip = std::move(candidate);
                    smaller = true;
                }
            }
        for (std::size_t at = 0; at < trip.program.size(); ++at) {
            if (trip.program[at] == 0) continue;
            Trip candidate = trip;
            candidate.program[at] = 0;
            if (!failure_of(candidate, tarnel).empty()) trip = std::move(candidate);
        }
    }
    return trip;
}

class Generator {
public:
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    std::size_t below(std::size_t limit) { return std::uniform_int_distribution<std::size_t>(0, limit - 1)(random_); }

    Bytes random_bytes(std::size_t length) {
        Bytes bytes(length);
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(below(256));
        return bytes;
    }

    Bytes random_instructions(std::size_t length, chip8::Dialect dialect) {
        return testing::random_instructions(random_, length, dialect);
    }

    std::uint16_t address_near(std::size_t length) {
        return static_cast<std::uint16_t>(below(8) == 0 ? below(chip8::memory_size)
                                                        : chip8::program_start + below(length + 2));
    }

    // Runs of random marks, some with writers, on addresses mostly in the program.
    chip8::Coverage random_coverage(std::size_t length) {
        chip8::Coverage coverage;
        for (std::size_t run = below(24); run > 0; --run) {
            const std::uint16_t first = address_near(length);
            const std::size_t last = std::min<std::size_t>(first + below(64), chip8::memory_size - 1);
            const auto marks = static_cast<std::uint8_t>(below(8));
            for (std::size_t address = first; address <= last; ++address) {
                coverage.add(static_cast<std::uint16_t>(address), marks);
                if ((marks & chip8::mark::written) != 0 && below(2) == 0)
                    coverage.add_writer(static_cast<std::uint16_t>(address), address_near(length));
            }
        }
        return coverage;
    }

    Guidance random_guidance(std::size_t length) {
        Guidance guidance;
        for (std::size_t i = below(3); i > 0; --i) guidance.code.push_back(address_near(length));
        for (std::size_t i = below(3); i > 0; --i) {
            const std::uint16_t first = address_near(length);
            guidance.data.emplace_back(
                first, static_cast<std::uint16_t>(std::min<std::size_t>(first + below(32), chip8::memory_size - 1)));
        }
        return guidance;
    }

private:
    std::mt19937_64 random_;
};

std::uint64_t setting(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(RoundTrip, RandomProgramsInEveryFormComeBackByteForByte) {
    const std::uint64_t trips = setting("TARNEL_DIS_ROUND_TRIPS", TARNEL_DIS_ROUND_TRIPS);
    const std::uint64_t seed = setting("TARNEL_DIS_ROUND_TRIP_SEED", 13);
    // Each of these first, in each form and kind of program; then random lengths.
    constexpr std::size_t edge_lengths[] = {0, chip8::largest_program, 1, chip8::largest_program - 1, 2, 3};
    constexpr std::size_t kinds = 1 + std::size(chip8::dialect_rows);  // random bytes, or one dialect's words
    constexpr std::size_t forms = std::size(chip8::file_format_rows);

    Generator generate(seed);
    InProcessTarnel tarnel;
    std::set<std::size_t> lengths;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t i = 0; i < trips; ++i) {
        const std::size_t kind = i / forms % kinds;
        const std::size_t edge = i / (forms * kinds);
        const std::size_t length =
            edge < std::size(edge_lengths) ? edge_lengths[edge] : generate.below(chip8::largest_program + 1);
        Trip trip;
        trip.form = chip8::file_format_rows[i % forms].format;
        trip.program = kind == 0 ? generate.random_bytes(length)
                                 : generate.random_instructions(length, chip8::dialect_rows[kind - 1].dialect);
        if (generate.below(4) == 0)
            trip.dialect = chip8::dialect_rows[generate.below(std::size(chip8::dialect_rows))].dialect;
        if (generate.below(8) == 0) trip.target = chip8::file_format_rows[generate.below(forms)].format;
        if (generate.below(4) == 0) trip.coverage = generate.random_coverage(length);
        if (generate.below(4) == 0) trip.guidance = generate.random_guidance(length);
        if (generate.below(4) == 0) {
            trip.play_frames = static_cast<unsigned>(1 + generate.below(60));
            trip.play_seed = static_cast<std::uint32_t>(generate.below(1000));
        }
        trip.addresses = generate.below(8) == 0;
        lengths.insert(length);
        if (const std::string failure = failure_of(trip, tarnel); !failure.empty()) {
            const Trip smallest = shrink(trip, tarnel);
            FAIL() << "seed " << seed << ", trip " << i << ": " << describe(trip)
                   << "\nthe smallest program that fails: " << describe(smallest) << failure_of(smallest, tarnel);
        }
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("%llu round trips (seed %llu), %zu lengths, in %.1f s\n", static_cast<unsigned long long>(trips),
                static_cast<unsigned long long>(seed), lengths.size(), seconds.count());
}

}  // namespace
}  // namespace tarnel::dis::testing
