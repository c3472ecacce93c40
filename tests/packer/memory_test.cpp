// A whole run in which one allocation fails, for every allocation the run makes
// in turn: each such run ends with "Not enough memory" and status 1, the code
// file as it was, and the output either as it was or complete. The program's
// operator new is replaced, so these tests have an executable of their own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "packer/run.hpp"
#include "tests/packer/packer_test.hpp"
#include "tests/support/allocation_failures.hpp"

namespace zelmor_test {
namespace {

namespace fs = std::filesystem;

const std::string not_enough_memory = "\nNot enough memory\n";

// The run with allocation `failing_allocation` failing; `reached` tells whether the run got that far.
Outcome pack_failing_at(std::size_t failing_allocation, bool& reached) {
    const std::vector<std::string_view> args{"PROG.BIN"};
    std::FILE* console = std::tmpfile();
    if (console == nullptr) return {-1, ""};
    test_support::fail_allocations(failing_allocation, true);
    const int status = zelmor::run_packer(args, console);
    test_support::stop_failing_allocations();
    reached = test_support::allocations_counted() >= failing_allocation;
    std::string text;
    std::rewind(console);
    for (int c; (c = std::fgetc(console)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(console);
    return {status, text};
}

using OutOfMemory = PackerTest;

TEST_F(OutOfMemory, AtEveryAllocationEndsTheRunWithTheFilesAsTheyWere) {
    const Bytes code{0xC3, 0x00, 0x00};
    // Found as prog.lst by its name ignoring case, which reads the folder.
    const std::string listing = "-\n0000 L R_A\n";
    const std::string console = banner + statistics(3, 1, 0, 8) + success;
    const Bytes packed = concat({code, {0x01, 0xFF, 0xFF, 0x01, 0x00}});
    // n = 4, S = 11, t = 2; the sum: 8 + 0x0D + 0x0C + 4 + "PROG" 312 + 0x0D + 0x0B + 0xF8 + 2 + 0x2C3 = 0x532
    const Bytes output =
        concat({header_of_85s(0x19, 0x00),
                {0x08, 0x00, 0x0D, 0x00, 0x0C, 0x04, 'P', 'R', 'O', 'G', 0x0D, 0x00, 0x0B, 0x00, 0x00, 0xF8, 0x02},
                packed,
                {0x32, 0x05}});

    expect_ti85_string("PROG.85S", "PROG", 13);
    for (std::size_t failing_allocation = 1;; ++failing_allocation) {
        write_file("PROG.BIN", code);
        write_text("prog.lst", listing);
        const auto before = snapshot();
        bool reached = false;
        const Outcome outcome = pack_failing_at(failing_allocation, reached);
        if (!reached) {
            // Valgrind puts its own operator new in place of the one above.
            if (failing_allocation == 1) GTEST_SKIP() << "operator new cannot be replaced here";
            // Memory enough for the whole run.
            EXPECT_EQ(outcome.status, 0);
            EXPECT_EQ(outcome.console, console);
            EXPECT_EQ(read_file("PROG.BIN"), packed);
            EXPECT_EQ(read_file("PROG.85S"), output);
            break;
        }

        SCOPED_TRACE("allocation " + std::to_string(failing_allocation) + " failing");
        EXPECT_EQ(outcome.status, 1);
        ASSERT_TRUE(outcome.console.ends_with(not_enough_memory)) << outcome.console;
        const std::string said = outcome.console.substr(0, outcome.console.size() - not_enough_memory.size());
        EXPECT_TRUE(console.starts_with(said)) << said;
        auto after = snapshot();
        if (after.contains("PROG.85S")) {
            EXPECT_EQ(after["PROG.85S"], output);
            after.erase("PROG.85S");
        }
        EXPECT_EQ(after, before);
        fs::remove("PROG.85S");
    }
}

}  // namespace
}  // namespace zelmor_test
