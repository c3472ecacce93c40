// Whole packer runs in a scratch directory: console texts, exit status, the
// code file after the run and the bytes of the string file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "packer_test.hpp"

namespace fs = std::filesystem;

namespace zelmor_test {
namespace {

// A listing whose label table selects nothing.
const std::string listing_without_r_labels =
    "0001   0000 C9            ret\n"
    "\n"
    "Label  Value\n"
    "------------\n"
    "0000 L START\n";

using PackerRun = PackerTest;

TEST_F(PackerRun, WrongArgumentCountShowsTheUsageAndTouchesNothing) {
  write_file("PROG.BIN", {0xC9, 0x00});
  write_text("PROG.LST", listing_without_r_labels);
  const auto before = snapshot();

  const Outcome none = pack_with_executable({});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.console, banner + usage);

  const Outcome three = pack({"PROG.BIN", "u", "extra"});
  EXPECT_EQ(three.status, 1);
  EXPECT_EQ(three.console, banner + usage);
  EXPECT_EQ(snapshot(), before);
}

struct OptionCase {
  std::vector<std::string> args;
  int status;
  std::string console;
};

class CommandLineOptions : public PackerTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(CommandLineOptions, PrintTheirTextToStandardOutputAndTouchNothing) {
  const OptionCase& c = GetParam();
  write_file("PROG.BIN", {0xC9, 0x00});
  write_text("PROG.LST", listing_without_r_labels);
  const auto before = snapshot();
  for (const Outcome& outcome : {pack(c.args), pack_with_executable(c.args)}) {
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.console, c.console);
  }
  EXPECT_EQ(snapshot(), before);
}

const std::string no_valid_type = "\nNo valid type!\a\n\n";

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineOptions,
    ::testing::Values(
        OptionCase{{"-h"}, 0, banner + usage}, OptionCase{{"--help"}, 0, banner + usage},
        OptionCase{{"--version"}, 0,
                   "ZELMOR for Tolvar by Orvek & Dallum(original: Brudik)\n"
                   "Copyright (c) 2026 the tarnel authors; released under the MIT licence.\n"},
        // Only the first argument is an option: elsewhere it is the type, and '-' is no type letter.
        OptionCase{{"PROG", "--help"}, 1, banner + no_valid_type},
        OptionCase{{"PROG.BIN", "x"}, 1, banner + no_valid_type}),
    [](const auto& info) { return case_name(info.index, info.param.args.back()); });

struct FailureCase {
  const char* what;
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> files;  // path and text
  std::vector<std::string> directories;
  std::string message;
  std::vector<std::pair<std::string, std::string>> links = {};  // symbolic link and its target
};

class PackerFailure : public PackerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PackerFailure, EndsWithItsMessageAndLeavesTheFilesAsTheyWere) {
  const FailureCase& c = GetParam();
  for (const auto& [path, text] : c.files) write_text(path, text);
  for (const std::string& directory : c.directories) fs::create_directories(directory);
  for (const auto& [link, target] : c.links) fs::create_symlink(target, link);
  const auto before = snapshot();
  for (const auto& [path, bytes] : before) expect_input_file(path);

  const Outcome outcome = pack(c.args);
  EXPECT_EQ(outcome.status, 1) << c.what;
  EXPECT_EQ(outcome.console, banner + c.message) << c.what;
  EXPECT_EQ(snapshot(), before) << c.what;
  for (const auto& [link, target] : c.links) EXPECT_TRUE(fs::is_symlink(link)) << c.what;
}

const std::string code_text = std::string("\xC3\x00\x00", 3);

// The shell types' cases fail after the table is built: the code file must not have it.
INSTANTIATE_TEST_SUITE_P(
    Messages, PackerFailure,
    ::testing::Values(
        FailureCase{"no extension: shown with the trailing dot", {"PROG"}, {}, {},
                    "\nCannot open input file: PROG.\n"},
        FailureCase{"missing code file", {"PROG.BIN", "0"}, {}, {}, "\nCannot open input file: PROG.BIN\n"},
        FailureCase{"code file is a directory", {"PROG.BIN", "0"}, {}, {"PROG.BIN"},
                    "\nCannot open input file: PROG.BIN\n"},
        FailureCase{"missing listing", {"PROG.BIN"}, {{"PROG.BIN", code_text}}, {},
                    "\nCannot open list file: PROG.LST\n"},
        FailureCase{"listing of another case shadowed by a directory of the exact name", {"PROG.BIN"},
                    {{"PROG.BIN", code_text}, {"prog.lst", listing_without_r_labels}}, {"PROG.LST"},
                    "\nCannot open list file: PROG.LST\n"},
        FailureCase{"listing without separator, type L", {"PROG.BIN", "L"},
                    {{"PROG.BIN", code_text}, {"PROG.LST", "0001 0000 C3 00 00 R_A: jp 0\nLabel Value\n"}},
                    {}, "\nList table does not exist, use the -ll option on tasm.\n"},
        FailureCase{"separator in column 4 only, type F", {"PROG.BIN", "f"},
                    {{"PROG.BIN", code_text}, {"PROG.LST", "abc-----\n0000 L R_A\n"}}, {},
                    "\nList table does not exist, use the -ll option on tasm.\n"},
        FailureCase{"output is a directory", {"PROG.BIN"},
                    {{"PROG.BIN", code_text}, {"PROG.LST", listing_without_r_labels}}, {"PROG.85S"},
                    statistics(3, 0, 0, 7) + "\nCannot open output file: PROG.85S\n"},
        // Name P, type U: n + S + 10 = 1 + (65518 + 4 + 3) + 10 = 0x10000.
        FailureCase{"code with its table too large", {"P.BIN", "u"},
                    {{"P.BIN", std::string(65518, 'x')}, {"P.LST", listing_without_r_labels}}, {},
                    statistics(65518, 0, 0, 65522) + "\nCode file too large for a TI-85 string: P.BIN\n"},
        FailureCase{"output is the code file", {"P.85S", "0"}, {{"P.85S", code_text}}, {},
                    "\nOutput file is an input file: P.85S\n"},
        FailureCase{"output links to the listing, type F", {"PROG.BIN", "F"},
                    {{"PROG.BIN", code_text}, {"PROG.LST", listing_without_r_labels}}, {},
                    statistics(3, 0, 0, 7) + "\nOutput file is an input file: PROG.85S\n",
                    {{"PROG.85S", "PROG.LST"}}},
        FailureCase{"output links to the code file, type C", {"PROG.BIN", "c"}, {{"PROG.BIN", code_text}}, {},
                    "\nOutput file is an input file: PROG.85S\n", {{"PROG.85S", "PROG.BIN"}}}),
    [](const auto& info) { return case_name(info.index, info.param.what); });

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

TEST_F(PackerRun, ChipStringOfAHundredZeros) {
  write_file("PROG.BIN", Bytes(100, 0x00));
  const Outcome outcome = pack({"PROG.BIN", "C"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.console, banner + success);
  const Bytes expected = concat({header_of_85s(0x74, 0x00),
                                 {0x08, 0x00, 0x68, 0x00, 0x0C, 0x04, 'P', 'R', 'O', 'G', 0x68, 0x00,
                                  0x66, 0x00, 0x00, 0x09},
                                 Bytes(100, 0x00),
                                 {0x8F, 0x02}});
  ASSERT_EQ(expected.size(), 173u);
  EXPECT_EQ(read_file("PROG.85S"), expected);
  EXPECT_EQ(read_file("PROG.BIN"), Bytes(100, 0x00));
  expect_ti85_string("PROG.85S", "PROG", 104);
}

TEST_F(PackerRun, PlainStringNeedsNoListing) {
  write_file("PROG.BIN", {0x01, 0x02, 0x03});
  const Outcome outcome = pack({"PROG.BIN", "0"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.console, banner + success);
  // 8 + 5 + 12 + 4 + "PROG" 312 + 5 + 3 + 6 = 355 = 0x163
  EXPECT_EQ(read_file("PROG.85S"),
            concat({header_of_85s(0x11, 0x00),
                    {0x08, 0x00, 0x05, 0x00, 0x0C, 0x04, 'P', 'R', 'O', 'G', 0x05, 0x00, 0x03, 0x00,
                     0x01, 0x02, 0x03, 0x63, 0x01}}));
  expect_ti85_string("PROG.85S", "PROG", 5);
}

TEST_F(PackerRun, TolvarStringCarriesTheTitleLengthAndTheTrailer) {
  const Bytes code = concat({bytes_of("HELLO"), Bytes(95, 0x00)});
  write_file("PROG.BIN", code);
  write_text("PROG.LST", listing_without_r_labels);
  const Outcome outcome = pack({"PROG.BIN"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.console, banner + statistics(100, 0, 0, 104) + success);

  const Bytes appended = concat({code, {0x00, 0x00, 0x00, 0x00}});
  EXPECT_EQ(read_file("PROG.BIN"), appended);
  // c = 104, S = 107; the sum: 8 + 0x6D + 12 + 4 + 312 + 0x6D + 0x6B + 0xF8 + 6 + "HELLO" 372 = 0x507
  EXPECT_EQ(read_file("PROG.85S"),
            concat({header_of_85s(0x79, 0x00),
                    {0x08, 0x00, 0x6D, 0x00, 0x0C, 0x04, 'P', 'R', 'O', 'G', 0x6D, 0x00, 0x6B, 0x00,
                     0x00, 0xF8, 0x06},
                    appended,
                    {0x07, 0x05}}));
  expect_ti85_string("PROG.85S", "PROG", 109);
}

struct TypeCase {
  std::vector<std::string> args;
  Bytes header;
  std::uint16_t string_length;  // S: code, its table if any, and the header
};

class EveryType : public PackerTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(EveryType, WritesItsShellHeaderBeforeTheCode) {
  const TypeCase& c = GetParam();
  write_file("PROG.BIN", {'A', 'B', 0x00, 0x01});
  write_text("PROG.LST", listing_without_r_labels);
  const Outcome outcome = pack(c.args);
  ASSERT_EQ(outcome.status, 0) << outcome.console;

  const Bytes code = read_file("PROG.BIN");
  const Bytes file = read_file("PROG.85S");
  ASSERT_EQ(file.size(), 67u + 4u + c.string_length);
  EXPECT_EQ(file[67] | file[68] << 8, c.string_length);  // at 63 + n
  const auto header = file.begin() + 65 + 4;
  const auto body = header + static_cast<std::ptrdiff_t>(c.header.size());
  EXPECT_EQ(Bytes(header, body), c.header);
  EXPECT_EQ(Bytes(body, file.end() - 2), code);
  expect_ti85_string("PROG.85S", "PROG", c.string_length + 2u);
}

// The shell types append the 4-byte trailer first: their code is 8 bytes, the others' 4.
INSTANTIATE_TEST_SUITE_P(
    Letters, EveryType,
    ::testing::Values(TypeCase{{"PROG.BIN"}, {0x00, 0xF8, 0x03}, 11},
                      TypeCase{{"PROG.BIN", "u"}, {0x00, 0xF8, 0x03}, 11},
                      TypeCase{{"PROG.BIN", " "}, {0x00, 0xF8, 0x03}, 11},
                      TypeCase{{"PROG.BIN", "0"}, {}, 4},
                      TypeCase{{"PROG.BIN", "4"}, {0x00, 0xFD, 0x03, 0x03}, 8},
                      TypeCase{{"PROG.BIN", "L"}, {0x00, 0x90}, 10},
                      TypeCase{{"PROG.BIN", "l"}, {0x00, 0x90}, 10},
                      TypeCase{{"PROG.BIN", "t"}, {0x00, 0xEF}, 6},
                      TypeCase{{"PROG.BIN", "tiny"}, {0x00, 0xEF}, 6},
                      TypeCase{{"PROG.BIN", "c"}, {0x00, 0x09}, 6},
                      TypeCase{{"PROG.BIN", "h8f,0"}, {0x8F, 0x00}, 6},
                      TypeCase{{"PROG.BIN", "H8F,00"}, {0x00, 0x00}, 6}),
    [](const auto& info) {
      return case_name(info.index, info.param.args.size() == 1 ? "default" : info.param.args[1]);
    });

TEST_F(PackerRun, FunctionStringIsAZeroByteAndTheCodeWithItsTable) {
  write_file("PROG.BIN", {0xC3, 0x00, 0x00});
  write_text("PROG.LST", "-\n0000 L R_JUMP\n");
  const Outcome outcome = pack({"PROG.BIN", "F"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.console, banner + statistics(3, 1, 0, 8) + success);
  const Bytes appended{0xC3, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0x01, 0x00};
  EXPECT_EQ(read_file("PROG.BIN"), appended);
  EXPECT_EQ(read_file("PROG.85S"), concat({{0x00}, appended}));
  expect_bare_file("PROG.85S");
}

TEST_F(PackerRun, NearAndFarLabelsGiveARelativeAndAnAbsoluteEntry) {
  Bytes code(0x220, 0x00);
  code[0x0010] = 0xC3;
  code[0x0200] = 0xED;
  write_file("PROG.BIN", code);
  write_text("PROG.LST",
             "0001   0000             .org 0\n"
             "0120   0200 ED 5B 00 00  R_LOAD: ld de,(0)\n"
             "\n"
             " Value  Label\n"
             "--------------------\n"
             "0010 L R_JUMP\n"
             "0100 L LOOP\n"
             "0200 L R_LOAD\n"
             "\n"
             "tasm: Number of errors = 0\n");
  const Outcome outcome = pack({"PROG.BIN", "U"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.console, banner + statistics(544, 1, 1, 552) + success);
  EXPECT_EQ(read_file("PROG.BIN"), concat({code, {0x11, 0x00, 0x02, 0x02, 0xFC, 0xFF, 0x02, 0x00}}));
  expect_ti85_string("PROG.85S", "PROG", 557);
}

TEST_F(PackerRun, SecondRunAppendsASecondTable) {
  const Bytes code{0xCD, 0x34, 0x12, 0xC9, 0x00, 0x00};
  const Bytes table{0x01, 0xFF, 0xFF, 0x01, 0x00};
  write_file("PROG.BIN", code);
  write_text("PROG.LST", "---\n0000 L R_CALL\n");
  ASSERT_EQ(pack({"PROG.BIN"}).status, 0);

  const Outcome second = pack({"PROG.BIN"});
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.console, banner + statistics(11, 1, 0, 16) + success);
  EXPECT_EQ(read_file("PROG.BIN"), concat({code, table, table}));
  expect_ti85_string("PROG.85S", "PROG", 21);
}

TEST_F(PackerRun, CodeTooLargeForTheLengthFieldsWritesNoFile) {
  // Name P, type 0: n + S + 10 = c + 11, at most 0xFFFF.
  write_file("P.BIN", Bytes(65525, 0x01));
  const Outcome outcome = pack({"P.BIN", "0"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, banner + "\nCode file too large for a TI-85 string: P.BIN\n");
  EXPECT_FALSE(fs::exists("P.85S"));

  write_file("Q.BIN", Bytes(65524, 0x01));
  EXPECT_EQ(pack({"Q.BIN", "0"}).status, 0);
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
  EXPECT_EQ(names, (std::vector<std::string>{"./PROG.85S", "./PROG.BIN", "./PROG.LST", "./store",
                                             "./store/prog.85s", "./store/prog.bin"}));
  expect_ti85_string("PROG.85S", "PROG", 13);
}

struct NameCase {
  std::vector<std::string> args;
  std::string codefile;
  std::string output;
  std::string variable;
  std::size_t size;  // S + 2 for the 3-byte code below
};

class OutputNames : public PackerTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(OutputNames, FollowTheCodeFileArgument) {
  const NameCase& c = GetParam();
  write_file(c.codefile, {0xC9, 0x00, 0x00});
  write_text("PROG.LST", listing_without_r_labels);
  const Outcome outcome = pack(c.args);
  ASSERT_EQ(outcome.status, 0) << outcome.console;
  const Bytes file = read_file(c.output);
  ASSERT_GE(file.size(), 61u + c.variable.size());
  EXPECT_EQ(static_cast<std::size_t>(file[60]), c.variable.size());
  EXPECT_EQ(std::string(file.begin() + 61, file.begin() + 61 + static_cast<std::ptrdiff_t>(c.variable.size())),
            c.variable);
  expect_ti85_string(c.output, c.variable, c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, OutputNames,
    ::testing::Values(NameCase{{"PROG"}, "PROG", "PROG.85S", "PROG", 12},
                      NameCase{{"PROG.BIN", "0"}, "PROG.BIN", "PROG.85S", "PROG", 5},
                      // the listing's name too comes from the argument: PROG.LST
                      NameCase{{"PROG.Z8"}, "PROG.Z8", "PROG.85S", "PROG", 12},
                      NameCase{{"AB.C", "0"}, "AB.C", "AB.85S", "AB", 5},
                      NameCase{{"x.y.bin", "0"}, "x.y.bin", "x.y.85S", "x", 5},
                      NameCase{{"x.", "0"}, "x.", "x.85S", "x", 5},
                      NameCase{{".ab", "0"}, ".ab", ".85S", "", 5},
                      NameCase{{"ABCDEFGHIJ.BIN", "0"}, "ABCDEFGHIJ.BIN", "ABCDEFGHIJ.85S", "ABCDEFGH", 5},
                      NameCase{{"prog.bin", "0"}, "prog.bin", "prog.85S", "prog", 5},
                      NameCase{{"build/prog.bin", "0"}, "build/prog.bin", "build/prog.85S", "prog", 5},
                      NameCase{{"A.B", "0"}, "A.B", "A.85S", "A", 5}),
    [](const auto& info) { return case_name(info.index, info.param.args[0]); });

struct LookupCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // path and text
  std::vector<std::string> directories;
  std::string codefile;  // the one that gets the table
  std::uint8_t first_entry;  // tells which listing was read
};

class CaseInsensitiveLookup : public PackerTest, public ::testing::WithParamInterface<LookupCase> {};

// Each listing selects one label: at 0, 1 or 2, whose operand is one byte on.
std::string listing_with_label_at(int value) { return "-\n000" + std::to_string(value) + " L R_A\n"; }

TEST_P(CaseInsensitiveLookup, FindsTheFileTasmWroteInAnotherCase) {
  const LookupCase& c = GetParam();
  for (const auto& [path, text] : c.files) write_text(path, text);
  for (const std::string& directory : c.directories) fs::create_directories(directory);
  auto expected = snapshot();
  const Bytes code = expected.at(c.codefile);

  const Outcome outcome = pack({"PROG.BIN"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.console, banner + statistics(3, 1, 0, 8) + success);
  expected[c.codefile] = concat({code, {c.first_entry, 0xFF, 0xFF, 0x01, 0x00}});
  auto after = snapshot();
  EXPECT_EQ(after.erase("PROG.85S"), 1u);
  EXPECT_EQ(after, expected);
  expect_ti85_string("PROG.85S", "PROG", 13);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CaseInsensitiveLookup,
    ::testing::Values(
        LookupCase{"listing in lower case", {{"PROG.BIN", code_text}, {"prog.lst", listing_with_label_at(0)}},
                   {}, "PROG.BIN", 0x01},
        // In byte order: PROG.LSt (a directory), PROG.lst, Prog.Lst, prog.lst.
        LookupCase{"first of several in byte order that is no directory",
                   {{"PROG.BIN", code_text},
                    {"prog.lst", listing_with_label_at(0)},
                    {"Prog.Lst", listing_with_label_at(0)},
                    {"PROG.lst", listing_with_label_at(1)}},
                   {"PROG.LSt"}, "PROG.BIN", 0x02},
        LookupCase{"code file in lower case", {{"prog.bin", code_text}, {"PROG.LST", listing_with_label_at(2)}},
                   {}, "prog.bin", 0x03}),
    [](const auto& info) { return case_name(info.index, info.param.what); });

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
  EXPECT_EQ(read_file("HELLO.BIN"),
            concat({code, {0x07, 0x03, 0x04, 0x05, 0x05, 0xFB, 0xFF, 0x05, 0x00}}));
  // c = 41, S = 44.
  EXPECT_EQ(fs::file_size("HELLO.85S"), 116u);
  expect_ti85_string("HELLO.85S", "HELLO", 46);
}

}  // namespace
}  // namespace zelmor_test
