// The screen as text, a line per row: # for a lit pixel, . for a dark one. A dialect without
// the extended mode shows its 64 x 32 pixels, one with it the 128 x 64 of the extended mode.
#pragma once

#include <string>
#include <string_view>

#include "interpreter/display.hpp"

namespace tarnel::run {

std::string screen_text(const Pixels& pixels, bool extended_screen);

// The rows where the screen's text differs from the expected text, each as the expected line and
// the actual one; empty when they are the same (a missing last newline aside).
std::string screen_differences(std::string_view expected, std::string_view actual);

}  // namespace tarnel::run
