// Shared by the unit tests: a run whose console and listing are captured in memory-backed files.
#pragma once

#include <cstdio>
#include <string>

#include "driver/run.hpp"

namespace tarnel::testing {

inline std::string read_all(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
}

// A run with the console and the listing in temporary files.
struct CapturedRun {
    OwnedFile console{std::tmpfile()};
    OwnedFile listing{std::tmpfile()};
    Run run{Streams{console.get(), nullptr, nullptr}};

    CapturedRun() { run.list_file = listing.get(); }
    std::string console_text() { return read_all(console.get()); }
    std::string listing_text() { return read_all(listing.get()); }
};

}  // namespace tarnel::testing
