// Test inputs: programs as byte strings.
#pragma once

#include <cstdint>
#include <vector>

namespace tarnel::dis::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes operator+(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace tarnel::dis::testing
