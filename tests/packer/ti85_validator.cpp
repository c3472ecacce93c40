// Reads every .85S file that the packer tests kept with TI's file library and
// checks that it holds one TI-85 string variable with the name and size the
// test expected (from the .expect file beside it), a stored checksum equal to
// the one the library computed, and a string length word of the size minus 2.
// The library's headers are C and use C's restrict, which C++ spells __restrict.
#define restrict __restrict
#include <tifiles.h>
#undef restrict

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned string_type = 0x0C;

struct Expectation {
    std::string name;
    unsigned long size = 0;
};

bool read_expectation(const fs::path& path, Expectation& expected) {
    std::ifstream in(path);
    return std::getline(in, expected.name) && (in >> expected.size);
}

// Empty when the file is accepted, else what is wrong with it.
std::string check(const fs::path& path, const Expectation& expected) {
    FileContent* content = tifiles_content_create_regular(CALC_TI85);
    if (content == nullptr) return "cannot create a file content";
    std::string fault;
    if (tifiles_file_read_regular(path.c_str(), content) != 0) {
        fault = "not readable as a TI-85 regular file";
    } else if (content->model != CALC_TI85) {
        fault = "not a TI-85 file";
    } else if (content->num_entries != 1) {
        fault = "holds " + std::to_string(content->num_entries) + " variables";
    } else {
        const VarEntry* entry = content->entries[0];
        const std::string name = entry->name;
        if (entry->type != string_type) {
            fault = "variable type " + std::to_string(entry->type);
        } else if (name != expected.name) {
            fault = "variable name '" + name + "', expected '" + expected.name + "'";
        } else if (entry->size != expected.size) {
            fault = "size " + std::to_string(entry->size) + ", expected " + std::to_string(expected.size);
        } else if (entry->size < 2 ||
                   static_cast<std::uint32_t>(entry->data[0] | entry->data[1] << 8) != entry->size - 2) {
            fault = "string length word does not match the size";
        } else if (content->checksum != content->stored_checksum) {
            fault = "checksum " + std::to_string(content->stored_checksum) + " stored, " +
                    std::to_string(content->checksum) + " computed";
        }
    }
    tifiles_content_delete_regular(content);
    return fault;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    tifiles_library_init();
    int accepted = 0;
    int rejected = 0;
    std::vector<fs::path> files;
    if (fs::is_directory(argv[1])) {
        for (const fs::directory_entry& entry : fs::directory_iterator(argv[1])) {
            if (entry.path().extension() == ".85S") files.push_back(entry.path());
        }
    }
    for (const fs::path& file : files) {
        Expectation expected;
        std::string fault = read_expectation(fs::path(file).replace_extension(".expect"), expected)
                                ? check(file, expected)
                                : "no readable .expect file beside it";
        if (fault.empty()) {
            ++accepted;
        } else {
            ++rejected;
            std::printf("REJECTED %s: %s\n", file.filename().c_str(), fault.c_str());
        }
    }
    tifiles_library_exit();
    std::printf("%d .85S files accepted, %d rejected\n", accepted, rejected);
    if (accepted + rejected == 0) {
        std::printf("no .85S files found in %s: did the packer tests run?\n", argv[1]);
        return 1;
    }
    return rejected == 0 ? 0 : 1;
}
