// The stack of open IFDEF/IFUND levels over the always-on base entry.
#pragma once

#include <array>
#include <cstdint>

namespace tarnel {

struct ConditionStack {
    static constexpr int max_depth = 32;
    std::array<std::uint8_t, max_depth + 1> entries{};  // 0xFF assembling, 0x00 skipping
    int condition_top = 0;                              // the depth: 0 to 32

    bool assembling() const { return entries[condition_top] != 0; }
    int depth() const { return condition_top; }
};

}  // namespace tarnel
