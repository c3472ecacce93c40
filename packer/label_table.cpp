#include "packer/label_table.hpp"

#include <algorithm>

#include "packer/hex_scan.hpp"

namespace zelmor {
namespace {

constexpr std::size_t line_capacity = 256;

}  // namespace

std::optional<std::size_t> find_label_table(std::string_view listing) {
    std::size_t pos = 0;
    while (pos < listing.size()) {
        // Only the next line's worth is searched, so that a listing without line
        // ends takes time in proportion to its size.
        const std::size_t line_feed = listing.substr(pos, line_capacity + 1).find('\n');
        std::string_view line;
        if (line_feed != std::string_view::npos) {
            line = listing.substr(pos, line_feed);
            pos += line_feed + 1;
        } else {
            line = listing.substr(pos, line_capacity);
            pos += line.size();
        }
        if (line.substr(0, 3).find('-') != std::string_view::npos) return pos;
    }
    return std::nullopt;
}

std::vector<Label> scan_labels(std::string_view listing, std::size_t pos) {
    std::vector<Label> labels;
    auto skip_blanks = [&]() {
        while (pos < listing.size() && is_blank(listing[pos])) ++pos;
    };
    for (;;) {
        const auto value = scan_hex(listing, pos);
        if (!value) break;
        skip_blanks();
        if (pos == listing.size()) break;
        ++pos;  // the character between value and name means nothing here
        skip_blanks();
        const std::size_t name_start = pos;
        while (pos < listing.size() && !is_blank(listing[pos])) ++pos;
        if (pos == name_start) break;
        labels.push_back(
            {static_cast<std::uint16_t>(*value), std::string(listing.substr(name_start, pos - name_start))});
    }
    return labels;
}

bool is_patched_label(std::string_view name) {
    constexpr std::string_view patched_prefix = "R_";
    const std::size_t common = std::min(name.size(), patched_prefix.size());
    return name.substr(0, common) == patched_prefix.substr(0, common);
}

}  // namespace zelmor
