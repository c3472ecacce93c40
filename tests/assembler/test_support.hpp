// Shared by the unit tests: a console and a listing captured in temporary files.
#pragma once

#include <cstdio>
#include <string>

#include "base/diagnostics.hpp"
#include "base/string_pool.hpp"
#include "common/file_handle.hpp"

namespace tarnel::testing {

inline std::string read_all(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
}

// Diagnostics that go to a captured console and listing, and a pool.
struct Captured {
    toolchain::FileHandle console{std::tmpfile()};
    toolchain::FileHandle listing{std::tmpfile()};
    StringPool pool;
    Diagnostics diagnostics{console.get(), listing.get()};

    std::string console_text() { return read_all(console.get()); }
    std::string listing_text() { return read_all(listing.get()); }
};

}  // namespace tarnel::testing
