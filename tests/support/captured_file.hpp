// Reading back what a run wrote to a temporary file.
#pragma once

#include <cstdio>
#include <string>

namespace test_support {

// The whole file from its start; what is buffered is flushed first.
inline std::string read_all(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
}

}  // namespace test_support
