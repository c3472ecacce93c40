// Shared by the unit tests: a console and a listing captured in temporary files.
#pragma once

#include <cstdio>
#include <string>

#include "assembler/base/diagnostics.hpp"
#include "assembler/base/string_pool.hpp"
#include "common/file_handle.hpp"
#include "tests/support/captured_file.hpp"

namespace tarnel::testing {

using test_support::read_all;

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
