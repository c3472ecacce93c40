// Whole runs in process that meet failures a source file cannot cause: allocations that fail
// at every point of a run, and a source stream whose reading fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/driver/run.hpp"
#include "tests/assembler/test_support.hpp"
#include "tests/support/allocation_failures.hpp"

namespace tarnel {
namespace {

const std::string dashes(78, '-');

// Temporary folder named by process id. It is created when built and removed with all its contents
// when destroyed, so each test's files go with it.
struct ScratchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tarnel_failures_" + std::to_string(::getpid()));
    ScratchFolder() { std::filesystem::create_directories(path); }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    std::string file(std::string_view name) const { return (path / name).string(); }
    // Names of the files now in the folder, used to spot anything a run left behind.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename());
        return names;
    }
};

TEST(RunFailures, EveryFailedAllocationIsTheFatalErrorAndLeavesNoTarget) {
    ScratchFolder scratch;
    // Symbols, DS, DB, a jump, a call and an include give the run varied work in which an
    // allocation can fail.
    std::ofstream(scratch.file("game.trn")) << "SIZE = 4\nSTART CLS\n DS SIZE\nLOOP JP LOOP\n DB 1,2,3\n"
                                               " LD V1, SIZE\n CALL START\n INCLUDE PARTS.TRN\n";
    std::ofstream(scratch.file("Parts.trn")) << " RET\n";  // found by a name that differs in case
    const std::string target = scratch.file("game");
    const std::vector<std::string_view> arguments{target};

    // A run without a limit, to learn how many allocations a whole run makes.
    testing::Captured free_run;
    // A limit no run reaches: nothing fails, but allocations are counted.
    test_support::fail_allocations(SIZE_MAX, false);
    ASSERT_EQ(run_assembler(arguments, Streams{free_run.console.get(), nullptr, nullptr}), 0);
    test_support::stop_failing_allocations();
    const long whole_run = static_cast<long>(test_support::allocations_counted());
    // Removing the free run's output means the later absence checks speak only for the limited
    // runs.
    std::filesystem::remove(target);
    std::filesystem::remove(scratch.file("game.lst"));

    // The step samples about 60 budgets. A whole run of 1200 gives a step of 21 and budgets 0, 21,
    // up to 1197, which is 58 runs. Below 60 allocations, every budget is tried.
    for (long budget = 0; budget < whole_run; budget += 1 + whole_run / 60) {
        testing::Captured limited;
        test_support::fail_allocations(static_cast<std::size_t>(budget) + 1, false);  // after the first budget
        const int status = run_assembler(arguments, Streams{limited.console.get(), nullptr, nullptr});
        test_support::stop_failing_allocations();

        EXPECT_EQ(status, 1) << budget;
        const std::string fatal = "\a" + dashes + "\nFatal error: Unable to allocate more memory\n";
        const std::string console = limited.console_text();
        // The block is searched for rather than compared, since how much output comes before the
        // failure depends on the budget.
        EXPECT_NE(console.find(fatal), std::string::npos) << budget << "\n" << console;
        EXPECT_FALSE(std::filesystem::exists(target)) << budget;
        // Only the two sources and the listing may remain, and any other file is reported as left
        // behind.
        for (const std::string& name : scratch.entries())
            EXPECT_TRUE(name == "game.trn" || name == "Parts.trn" || name == "game.lst") << "left behind: " << name;
    }
}

// A stream that yields its text and then fails to read, as a failing disk does.
struct FailingSource {
    std::string text;
    std::size_t offset = 0;

    // Hands out the text in pieces no larger than size. Once all of it is read, it returns -1 with
    // errno EIO instead of 0, so the stream reports an error rather than end of file. With a size
    // of at least 21, the first call returns all 21 characters below and the second fails.
    static ssize_t read(void* cookie, char* buffer, std::size_t size) {
        auto* source = static_cast<FailingSource*>(cookie);
        if (source->offset == source->text.size()) {
            errno = EIO;
            return -1;
        }
        const std::size_t length = std::min(size, source->text.size() - source->offset);
        std::memcpy(buffer, source->text.data() + source->offset, length);
        source->offset += length;
        return static_cast<ssize_t>(length);
    }
};

TEST(RunFailures, AReadErrorIsFatalAfterTheCompleteLinesBeforeIt) {
    ScratchFolder scratch;
    FailingSource source{"X = 1\nBAD BAD\nFOO BAR"};  // the third line is cut short by the error
    // Only a read function is given. The cookie points at source, which must outlive the stream,
    // so the stream is closed before the test ends.
    std::FILE* input = ::fopencookie(&source, "r", {FailingSource::read, nullptr, nullptr, nullptr});
    ASSERT_NE(input, nullptr);
    testing::Captured captured;
    const std::string target = scratch.file("game");
    // Passing - for source and listing selects the streams given in Streams, which the output
    // names stdin and stdout.
    const std::vector<std::string_view> arguments{target, "-", "-"};

    const int status = run_assembler(arguments, Streams{captured.console.get(), input, captured.listing.get()});
    std::fclose(input);

    EXPECT_EQ(status, 1);
    const std::string names = "TargetFile: " + target + "\nSourceFile: stdin\nListFile: stdout\n\n";
    const std::string warning =
        dashes + "\nWarning: No directive recognized\nCurrent file stdin line 2\nBAD BAD \n" + dashes + "\n";
    const std::string fatal = dashes + "\nFatal error: Source file read failed\nFile: stdin: " + std::strerror(EIO) +
                              "\nCurrent file stdin line 3\n\n" + dashes + "\n";
    EXPECT_EQ(captured.console_text(),
              std::string(banner) + "\n\n" + names + "Reading: stdin\n\n" + warning + "\a" + fatal);
    EXPECT_EQ(captured.listing_text(), std::string(banner) + "\n\n" + names + "Reading: stdin\n\n" + warning + fatal);
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace tarnel
