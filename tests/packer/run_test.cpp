// Whole packer runs that the case folders cannot hold: files the system provides, two runs in
// turn, kept file modes, the bundled example and the largest string, all of whose .85S files
// go to TI's file library. The other whole runs are the case folders of tests/packer/cases.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/packer/packer_test.hpp"

namespace fs = std::filesystem;

namespace zelmor_test {
namespace {

using PackerRun = PackerTest;

TEST_F(PackerRun, CodeFileThatCannotBeAppendedToEndsTheShellTypes) {
    // Readable, yet not writable even for root.
    const std::string code = "/proc/version";
    std::FILE* probe = std::fopen(code.c_str(), "ab");
    if (probe != nullptr) std::fclose(probe);
    if (probe != nullptr || access(code.c_str(), R_OK) != 0) GTEST_SKIP() << "needs " << code;
    const Outcome outcome = pack({code});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.console, banner + "\nCannot open inputfile for list processing: /proc/version.\n");
}

TEST_F(PackerRun, LargestStringFillsTheLengthFields) {
    // Name Q, type 0: n + S + 10 = c + 11 = 0xFFFF.
    write_file("Q.BIN", Bytes(65524, 0x01));
    const Outcome outcome = pack({"Q.BIN", "0"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.console, banner + success);
    EXPECT_EQ(fs::file_size("Q.85S"), 67u + 1u + 65524u);
    expect_ti85_string("Q.85S", "Q", 65526);
}

TEST_F(PackerRun, FailedWriteLeavesTheCodeFileForTheRetry) {
    const Bytes code{0xC3, 0x00, 0x00};
    write_file("PROG.BIN", code);
    write_text("PROG.LST", "-\n0000 L R_JUMP\n");
    fs::create_symlink("/dev/full", "PROG.85S");
    const Outcome failed = pack({"PROG.BIN"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.console, banner + statistics(3, 1, 0, 8) + "\nCannot write output file: PROG.85S\n");
    EXPECT_TRUE(fs::is_symlink("PROG.85S"));
    EXPECT_EQ(read_file("PROG.BIN"), code);

    fs::remove("PROG.85S");
    const Outcome retried = pack({"PROG.BIN"});
    EXPECT_EQ(retried.status, 0);
    EXPECT_EQ(retried.console, banner + statistics(3, 1, 0, 8) + success);
    EXPECT_EQ(read_file("PROG.BIN"), concat({code, {0x01, 0xFF, 0xFF, 0x01, 0x00}}));
    expect_ti85_string("PROG.85S", "PROG", 13);
}

TEST_F(PackerRun, ReplacesLinkedFilesThroughTheirLinksKeepingTheirModes) {
    write_file("store/prog.bin", {0xC3, 0x00, 0x00});
    write_text("store/prog.85s", "old");
    fs::permissions("store/prog.bin", fs::perms(0640));
    fs::permissions("store/prog.85s", fs::perms(0604));
    fs::create_symlink("store/prog.bin", "PROG.BIN");
    fs::create_symlink("store/prog.85s", "PROG.85S");
    write_text("PROG.LST", "-\n0000 L R_JUMP\n");

    const Outcome outcome = pack({"PROG.BIN"});
    EXPECT_EQ(outcome.status, 0) << outcome.console;
    EXPECT_TRUE(fs::is_symlink("PROG.BIN"));
    EXPECT_TRUE(fs::is_symlink("PROG.85S"));
    EXPECT_EQ(read_file("store/prog.bin"), (Bytes{0xC3, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0x01, 0x00}));
    EXPECT_EQ(fs::file_size("store/prog.85s"), 67u + 4u + 11u);
    EXPECT_EQ(fs::status("store/prog.bin").permissions(), fs::perms(0640));
    EXPECT_EQ(fs::status("store/prog.85s").permissions(), fs::perms(0604));
    // Nothing else is left behind, such as a temporary file.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(".")) names.push_back(entry.path().generic_string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"./PROG.85S", "./PROG.BIN", "./PROG.LST", "./store", "./store/prog.85s",
                                               "./store/prog.bin"}));
    expect_ti85_string("PROG.85S", "PROG", 13);
}

TEST_F(PackerRun, PacksTheBundledExample) {
    const fs::path example = ZELMOR_EXAMPLE_DIR;
    fs::copy_file(example / "HELLO.BIN", "HELLO.BIN");
    fs::copy_file(example / "HELLO.LST", "HELLO.LST");
    const Bytes code = read_file("HELLO.BIN");
    ASSERT_EQ(code.size(), 32u);

    const Outcome outcome = pack_with_executable({"HELLO.BIN"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.console, banner + statistics(32, 5, 0, 41) + success);
    // call at 6, ld hl at 9, ld ix at 0xC, ld de at 0x11 and ld (nn),de at 0x16:
    // operands at 7, 0xA, 0xE, 0x13 and 0x18.
    EXPECT_EQ(read_file("HELLO.BIN"), concat({code, {0x07, 0x03, 0x04, 0x05, 0x05, 0xFB, 0xFF, 0x05, 0x00}}));
    // c = 41, S = 44.
    EXPECT_EQ(fs::file_size("HELLO.85S"), 116u);
    expect_ti85_string("HELLO.85S", "HELLO", 46);
}

}  // namespace
}  // namespace zelmor_test
