#include "packer/label_table.hpp"

#include <algorithm>
#include <cstring>

#include "packer/hex_scan.hpp"

namespace zelmor {
namespace {

constexpr std::size_t line_capacity = 256;

}  // namespace

std::optional<std::size_t> find_label_table(std::string_view listing) {
    std::size_t pos = 0;
    while (pos < listing.size()) {
        const char* line = listing.data() + pos;
        const std::size_t rest = listing.size() - pos;
        // Only the next line's worth is searched, so that a listing without line ends takes time
        // in proportion to its size.
        const void* line_feed = std::memchr(line, '\n', std::min(rest, line_capacity + 1));
        const std::size_t length = line_feed != nullptr
                                       ? static_cast<std::size_t>(static_cast<const char*>(line_feed) - line)
                                       : std::min(rest, line_capacity);
        pos += line_feed != nullptr ? length + 1 : length;
        if (std::string_view(line, std::min<std::size_t>(length, 3)).find('-') != std::string_view::npos) return pos;
    }
    return std::nullopt;
}

std::optional<Label> LabelScanner::next() {
    const std::string_view listing = listing_;
    // Positions kept in locals, away from the one scan_hex moves, stay in registers.
    auto skip_blanks = [listing](std::size_t at) {
        while (at < listing.size() && is_blank(listing[at])) ++at;
        return at;
    };
    const auto value = scan_hex(listing, pos_);
    if (!value) return std::nullopt;
    const std::size_t at = skip_blanks(pos_);
    if (at == listing.size()) return std::nullopt;
    // The character between value and name means nothing here.
    const std::size_t name_start = skip_blanks(at + 1);
    std::size_t name_end = name_start;
    while (name_end < listing.size() && !is_blank(listing[name_end])) ++name_end;
    if (name_end == name_start) return std::nullopt;
    pos_ = name_end;
    return Label{static_cast<std::uint16_t>(*value), listing.substr(name_start, name_end - name_start)};
}

bool is_patched_label(std::string_view name) {
    constexpr std::string_view patched_prefix = "R_";
    const std::size_t common = std::min(name.size(), patched_prefix.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (name[i] != patched_prefix[i]) return false;
    }
    return true;
}

}  // namespace zelmor
