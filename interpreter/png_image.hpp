// The screen as a PNG image: each pixel a square of scale x scale, lit white on black.
#pragma once

#include <cstdio>
#include <string>

#include "interpreter/display.hpp"

namespace tarnel::run {

// Whether this build can write PNG files (it has libpng).
bool png_available();

// Writes the image to the stream; on failure returns the reason, else an empty string.
std::string write_png(std::FILE* stream, const Pixels& pixels, bool extended_screen, unsigned scale);

}  // namespace tarnel::run
