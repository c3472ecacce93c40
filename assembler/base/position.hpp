// Where a source line stands: the record copied into statements, symbols and references.
#pragma once

#include <cstdint>

namespace tarnel {

struct SourcePosition {
    std::uint32_t line_number = 0;  // 0: no position
    const char* file_name = "";     // shared by every position of one reading of a file
    const char* line_text = "";     // the stored line, control characters blanked
    std::uint8_t xref_flag = 0;     // 0xFF: references made from this line are recorded
    std::int32_t location = 0;      // the location counter at this line
    const char* path = "";          // the path the file was opened by, as file_name is shared
};

inline constexpr SourcePosition blank_position{0, "", "", 0, 0, ""};
inline constexpr SourcePosition marker_position{0, "", "", 0xFF, 0, ""};

}  // namespace tarnel
