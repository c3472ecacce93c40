// The fixture of the packer tests: each test runs in a fresh scratch directory,
// packs with run_packer in process or with the zelmor executable, and names
// each .85S file it leaves as a TI-85 string, with the variable name and size
// it must have. At the end of the test every one goes to a directory that the
// TI file library validator reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zelmor_test {

using Bytes = std::vector<std::uint8_t>;

struct Outcome {
    int status;
    std::string console;
};

class PackerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Outcome pack(const std::vector<std::string>& args);                  // run_packer in process
    Outcome pack_with_executable(const std::vector<std::string>& args);  // the zelmor program

    static void write_file(const std::filesystem::path& path, const Bytes& bytes);
    static void write_text(const std::filesystem::path& path, const std::string& text);
    static Bytes read_file(const std::filesystem::path& path);
    // Every file in the scratch directory with its bytes, to show a run touched nothing.
    static std::map<std::string, Bytes> snapshot();

    // `size` is the variable's data length, the string's length + 2.
    void expect_ti85_string(const std::filesystem::path& path, const std::string& name, std::size_t size);

private:
    struct Expectation {
        std::string name;
        std::size_t size;
    };
    std::filesystem::path home_;
    std::filesystem::path scratch_;
    std::map<std::filesystem::path, Expectation> produced_;

    void hand_over_produced_files();
};

// Console texts, written out here once.
extern const std::string banner;
extern const std::string success;
// The statistics of a shell type's run, for the given counts of entries and total size.
std::string statistics(int code, int relative, int absolute, int total);

Bytes bytes_of(const std::string& text);
Bytes concat(std::initializer_list<Bytes> parts);
// The .85S file's head up to its data section, which is `length` bytes long (low byte, high byte).
Bytes header_of_85s(std::uint8_t length_low, std::uint8_t length_high);

}  // namespace zelmor_test
