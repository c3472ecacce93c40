// Readable, stable names for the cases of parameterized tests, so that ctest
// shows what a case is rather than the bytes of its parameter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelmor_test {

// The case's index, then its text with every character that a test name
// cannot hold turned into '_'.
inline std::string case_name(std::size_t index, std::string_view text) {
    std::string name = "c";
    name += std::to_string(index);
    name += '_';
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    return name;
}

}  // namespace zelmor_test
