/*
 * Holds the shared console texts, the byte helpers and the PackerTest fixture. The fixture runs
 * each test inside its own scratch directory. A test packs either in process, through run_packer
 * with a temporary file as the console, or by starting the zelmor executable through the shell. It
 * then compares the exit status and the console text. At teardown, every .85S file the test
 * registered with expect_ti85_string is copied out for the TI validator, and any unregistered .85S
 * file fails the test.
 */
#include "tests/packer/packer_test.hpp"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>

#include "packer/run.hpp"

namespace fs = std::filesystem;

namespace zelmor_test {

const std::string banner =
    "\n"
    "ZELMOR for Tolvar by Orvek & Dallum(original: Brudik)\n"
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n"
    "Thanks to Quillon for the idea to optimize the jump table!\n"
    "\n";

const std::string success = "Success.\n\n";

// Each relative address costs 1 byte, each absolute one 3, and the table adds 4 more:
// statistics(3, 1, 0, 8) reports "1 addresses patched = 5 bytes.", the same five bytes the runs
// append to PROG.BIN.
std::string statistics(int code, int relative, int absolute, int total) {
    return "Actual code = " + std::to_string(code) + " bytes\n\n" + std::to_string(relative) +
           " relative addrs patched... " + std::to_string(relative) + " bytes\n" + std::to_string(absolute) +
           " absolute addrs patched... " + std::to_string(3 * absolute) + " bytes\n" + std::string(39, '~') +
           "\nAddress table: " + std::to_string(relative + absolute) +
           " addresses patched = " + std::to_string(relative + 3 * absolute + 4) + " bytes.\n" +
           "\nTotal string size = " + std::to_string(total) + "\n\n";
}

// Copies each char as one byte, with no terminating zero.
Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The head is 55 bytes: the 8-byte signature, 3 bytes, the 42-character comment and the data
// length, low byte first.
Bytes header_of_85s(std::uint8_t length_low, std::uint8_t length_high) {
    return concat({bytes_of("**TI85**"),
                   {0x1A, 0x0C, 0x00},
                   bytes_of("Tolvar Z80 code stored as a string     U16"),
                   {length_low, length_high}});
}

void PackerTest::SetUp() {
    home_ = fs::current_path();
    // mkdtemp rewrites the trailing XXXXXX in place, so the buffer must be writable and end in
    // those six letters; if it fails, the fatal assertion stops SetUp and the test body does not
    // run.
    std::string pattern = (fs::temp_directory_path() / "zelmor-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    // With the working directory in the scratch directory, every relative path a test or the
    // packer uses lands there.
    fs::current_path(scratch_);
}

void PackerTest::TearDown() {
    // The hand-over reads files from the scratch directory, so it must run before the directory is
    // left and removed.
    hand_over_produced_files();
    fs::current_path(home_);
    fs::remove_all(scratch_);
}

void PackerTest::hand_over_produced_files() {
    const fs::path produced_dir = ZELMOR_PRODUCED_DIR;
    fs::create_directories(produced_dir);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterized tests have '/' in their names, and left alone it would split the copied file's
    // name into directories.
    std::string stem = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : stem) {
        if (c == '/') c = '_';
    }

    int count = 0;
    // is_regular_file follows symbolic links, so a link named .85S that points to a file counts,
    // and copy_file copies the target's bytes; the extension test is case-sensitive, so ".85s"
    // files are skipped.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(scratch_)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".85S") continue;
        const fs::path relative = entry.path().lexically_relative(scratch_);
        // Keys are normalized relative paths, so "PROG.85S" matches a registration of
        // "./PROG.85S".
        const auto expectation = produced_.find(relative);
        if (expectation == produced_.end()) {
            ADD_FAILURE() << relative << " was written but not named for the TI file validator";
            continue;
        }
        // Copies are numbered in the order the walk finds them, such as
        // "PackerRun.PacksTheBundledExample.1.85S", and a rerun overwrites them.
        const fs::path kept = produced_dir / (stem + "." + std::to_string(++count) + ".85S");
        fs::copy_file(entry.path(), kept, fs::copy_options::overwrite_existing);
        // The .expect file beside the copy holds the variable name on its first line and the size
        // on its second.
        std::ofstream(fs::path(kept).replace_extension(".expect")) << expectation->second.name << '\n'
                                                                   << expectation->second.size << '\n';
    }
}

Outcome PackerTest::pack(const std::vector<std::string>& args) {
    // The views point into args, which outlives the call.
    const std::vector<std::string_view> views(args.begin(), args.end());
    // run_packer writes its console text into this file; the file is rewound and read back whole
    // afterwards.
    std::FILE* console = std::tmpfile();
    EXPECT_NE(console, nullptr);
    if (console == nullptr) return {-1, ""};
    const int status = zelmor::run_packer(views, console);
    std::string text;
    std::rewind(console);
    for (int c; (c = std::fgetc(console)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(console);
    return {status, text};
}

Outcome PackerTest::pack_with_executable(const std::vector<std::string>& args) {
    std::string command;
    // Wraps each word in single quotes for the shell and turns an embedded quote into '\'' (close,
    // escaped quote, reopen), so it's becomes 'it'\''s'; each word is followed by a space.
    auto add_quoted = [&command](std::string_view word) {
        command += '\'';
        for (const char c : word) {
            if (c == '\'')
                command += "'\\''";
            else
                command += c;
        }
        command += "' ";
    };
    add_quoted(ZELMOR_EXECUTABLE);
    for (const std::string& arg : args) add_quoted(arg);
    // Only standard output is redirected into the file, so only that text is compared.
    const fs::path console_path = scratch_ / "console.out";
    command += "> ";
    add_quoted(console_path.string());
    // system returns a wait status: WIFEXITED catches a run ended by a signal, and WEXITSTATUS
    // gives the exit code.
    const int wait_status = std::system(command.c_str());
    const Bytes console = read_file(console_path);
    // Removing the file keeps later snapshots and directory listings down to what the packer left.
    fs::remove(console_path);
    EXPECT_TRUE(WIFEXITED(wait_status));
    return {WEXITSTATUS(wait_status), std::string(console.begin(), console.end())};
}

void PackerTest::write_file(const fs::path& path, const Bytes& bytes) {
    // Creates missing parent directories, as "store" for "store/prog.bin".
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Inside a void helper the fatal assertion only returns from write_file; the calling test goes
    // on.
    ASSERT_TRUE(out.good()) << path;
}

void PackerTest::write_text(const fs::path& path, const std::string& text) { write_file(path, bytes_of(text)); }

Bytes PackerTest::read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << path << " is missing";
    // Reads raw bytes, zeros included; a missing file records a failure and gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, Bytes> PackerTest::snapshot() {
    std::map<std::string, Bytes> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::current_path())) {
        if (entry.is_regular_file()) {
            // Keys are paths relative to the scratch directory, so two snapshots taken around a
            // run can be compared directly.
            files[entry.path().lexically_relative(fs::current_path()).string()] = read_file(entry.path());
        }
    }
    return files;
}

void PackerTest::expect_ti85_string(const fs::path& path, const std::string& name, std::size_t size) {
    // Registering the same path again replaces the earlier name and size.
    produced_[path.lexically_normal()] = {name, size};
}

}  // namespace zelmor_test
