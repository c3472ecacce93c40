/*
 * Writes the screen as an 8-bit grayscale PNG through libpng when the build has it; otherwise both
 * functions report that it is absent. The pixel buffer is indexed display_width to a row in both
 * modes, and a low-resolution screen is read from every second buffer row and column. Each pixel
 * that is kept becomes a scale-by-scale block of 255 when lit and 0 when dark.
 */
#include "interpreter/png_image.hpp"

#include <vector>

#ifdef TARNEL_RUN_HAS_PNG
#include <png.h>
#endif

namespace tarnel::run {

#ifdef TARNEL_RUN_HAS_PNG

bool png_available() { return true; }

std::string write_png(std::FILE* stream, const Pixels& pixels, bool extended_screen, unsigned scale) {
    // Step 2 halves both sides of the image and samples only even buffer rows and columns.
    const unsigned step = extended_screen ? 1 : 2;
    const unsigned width = display_width / step * scale, height = display_height / step * scale;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return "out of memory";
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return "out of memory";
    }
    std::vector<png_byte> row(width);
    // libpng reports its errors by a long jump back here; nothing below owns anything to release.
    if (setjmp(png_jmpbuf(png))) {
        // The write struct and its info are both freed here; the caller still owns the stream,
        // which may hold a partial image.
        png_destroy_write_struct(&png, &info);
        return "libpng could not write the image";
    }
    png_init_io(png, stream);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (unsigned y = 0; y < height; ++y) {
        // Example: with scale 3 and step 2, image row y = 7 reads buffer row 7 / 3 * 2 = 4, and x
        // = 5 reads column 5 / 3 * 2 = 2.
        const unsigned pixel_row = y / scale * step;
        for (unsigned x = 0; x < width; ++x)
            row[x] = pixels[pixel_row * display_width + x / scale * step] != 0 ? 255 : 0;
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return {};
}

#else

bool png_available() { return false; }

std::string write_png(std::FILE*, const Pixels&, bool, unsigned) { return "this build has no PNG library (libpng)"; }

#endif

}  // namespace tarnel::run
