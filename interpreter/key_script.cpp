/*
 * Reads a key script into events: items split at commas or line ends, trimmed, empty ones skipped,
 * each parsed strictly, then sorted by frame.
 */
#include "interpreter/key_script.hpp"

#include <algorithm>
#include <charconv>
#include <string>

namespace tarnel::run {
namespace {

std::string_view trimmed(std::string_view text) {
    // Carriage returns count as blanks, so CRLF line ends read like LF.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

KeyEvent read_event(std::string_view item) {
    const auto wrong = [&] {
        return KeyScriptError("key event '" + std::string(item) + "' is not FRAME:KEY+ or FRAME:KEY- (KEY 0 to F)");
    };
    const std::size_t colon = item.find(':');
    // One character for the key and one for the sign after the colon: "30:5+" passes, "30:10+"
    // fails here.
    if (colon == std::string_view::npos || item.size() != colon + 3) throw wrong();
    KeyEvent event;
    // A decimal frame filling everything before the colon; an empty one, as in ":5+", fails.
    const auto [end, error] = std::from_chars(item.data(), item.data() + colon, event.frame);
    if (error != std::errc() || end != item.data() + colon) throw wrong();
    const auto [key_end, key_error] = std::from_chars(item.data() + colon + 1, item.data() + colon + 2, event.key, 16);
    if (key_error != std::errc() || key_end != item.data() + colon + 2) throw wrong();
    const char sign = item[colon + 2];
    if (sign != '+' && sign != '-') throw wrong();
    event.down = sign == '+';
    return event;
}

}  // namespace

std::vector<KeyEvent> read_key_script(std::string_view script) {
    std::vector<KeyEvent> events;
    while (!script.empty()) {
        const std::size_t end = script.find_first_of(",\n");
        const std::string_view item = trimmed(script.substr(0, end));
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
        if (!item.empty()) events.push_back(read_event(item));
    }
    // Stable, so a frame's events keep script order: "40:5-,30:5+,30:6+" becomes 30:5+, 30:6+,
    // 40:5-.
    std::stable_sort(events.begin(), events.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
    return events;
}

}  // namespace tarnel::run
