/*
 * Holds the four dialect profiles and a table of named quirk switches, with a parser and a printer
 * that both work from that table. Each switch stores its value as an index into its list of value
 * names, read and written through a getter and setter generated from a pointer to a Quirks member.
 * apply_quirks turns "name=value" text into those indexes, and quirks_text turns them back into
 * the same form.
 */
#include "interpreter/profiles.hpp"

#include <cstddef>
#include <span>

namespace tarnel::run {
namespace {

using chip8::Dialect;
// Short aliases that keep the table rows below on one line.
constexpr IndexAdvance x_plus_1 = IndexAdvance::x_plus_1;
constexpr DisplayWait lores = DisplayWait::low_resolution;

// clang-format off
constexpr Profile profiles[] = {
    {Dialect::chip8, {false, x_plus_1, false, true, true, DisplayWait::always, false, false}, 60, 11, 12, false,
     "the COSMAC VIP interpreter"},
    {Dialect::chip48, {true, IndexAdvance::x, true, false, true, DisplayWait::always, false, false}, 64, 15, 16, false,
     "CHIP-48 on the HP48"},
    {Dialect::schip10, {true, IndexAdvance::x, true, false, true, lores, true, true}, 64, 15, 16, true,
     "SUPER-CHIP 1.0 on the HP48"},
    {Dialect::schip11, {true, IndexAdvance::none, true, false, true, lores, true, true}, 64, 15, 16, true,
     "SUPER-CHIP 1.1 on the HP48"},
};
// clang-format on

// A switch's values, in the order of its enumeration (on and off for the booleans).
struct Switch {
    // The key written before '=' in --quirks.
    std::string_view name;
    // Position i names stored value i, so the list's order must follow the enumeration's
    // declaration order.
    std::span<const std::string_view> values;
    // Returns the current value as an index into values.
    std::uint8_t (*get)(const Quirks&);
    // Stores the value at an index into values; apply_quirks passes only indexes it found there.
    void (*set)(Quirks&, std::uint8_t);
};

// Index 0 is off and 1 is on, matching the getter's 0 for false and 1 for true.
constexpr std::string_view on_off[] = {"off", "on"};
// Indexed by IndexAdvance: x_plus_1, x and none print as "x+1", "x" and "off".
constexpr std::string_view advances[] = {"x+1", "x", "off"};
// Indexed by DisplayWait: always prints as "on", never as "off" and low_resolution as "lores".
constexpr std::string_view waits[] = {"on", "off", "lores"};

// The member pointer is a template argument, so each switch gets captureless lambdas that convert
// to plain function pointers in a constant expression.
template <bool Quirks::*member>
constexpr Switch boolean_switch(std::string_view name) {
    return {name, on_off, [](const Quirks& q) -> std::uint8_t { return q.*member ? 1 : 0; },
            [](Quirks& q, std::uint8_t value) { q.*member = value != 0; }};
}

// An enumerator's underlying number is used directly as the index into values.
template <typename Value, Value Quirks::*member>
constexpr Switch choice_switch(std::string_view name, std::span<const std::string_view> values) {
    return {name, values, [](const Quirks& q) { return static_cast<std::uint8_t>(q.*member); },
            [](Quirks& q, std::uint8_t value) { q.*member = static_cast<Value>(value); }};
}

// This order is the order quirks_text prints in; when two rows share a name, apply_quirks uses the
// last.
constexpr Switch switches[] = {
    boolean_switch<&Quirks::shift_in_place>("shift"),
    choice_switch<IndexAdvance, &Quirks::load_store>("memory", advances),
    boolean_switch<&Quirks::jump_by_x>("jump"),
    boolean_switch<&Quirks::logic_resets_vf>("logic"),
    boolean_switch<&Quirks::clip>("clip"),
    choice_switch<DisplayWait, &Quirks::wait>("wait", waits),
    boolean_switch<&Quirks::count_rows>("rows"),
    boolean_switch<&Quirks::half_pixel_scroll>("halfscroll"),
};

}  // namespace

// Searches the four profiles in turn; a dialect not in the table gets the first, chip8, profile.
const Profile& profile_of(Dialect dialect) {
    for (const Profile& profile : profiles)
        if (profile.dialect == dialect) return profile;
    return profiles[0];
}

// Items are set one by one from left to right, so an error on a later item leaves the earlier
// items applied. Example: "shift=on,memory=x" sets shift_in_place to true and load_store to
// IndexAdvance::x. A trailing comma ends the loop cleanly, while ",shift=on" or "a,,b" produces an
// empty item that is reported as unknown quirk "".
std::optional<QuirksError> apply_quirks(std::string_view list, Quirks& quirks) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        // With no comma left, this item is the last one.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        const std::size_t equals = item.find('=');
        // Without '=', the name is the whole item, so a known name alone gets the needs-a-value
        // error.
        const std::string_view name = item.substr(0, equals);
        const Switch* found = nullptr;
        for (const Switch& row : switches)
            if (row.name == name) found = &row;
        if (found == nullptr) return QuirksError{"unknown quirk \"" + std::string(name) + "\""};
        if (equals == std::string_view::npos) return QuirksError{"quirk \"" + std::string(name) + "\" needs a value"};
        // An empty value, as in "shift=", matches no name and is rejected below.
        const std::string_view value = item.substr(equals + 1);
        bool known = false;
        for (std::size_t i = 0; i < found->values.size(); ++i)
            if (found->values[i] == value) {
                // The position of the matched name is the value that is stored.
                found->set(quirks, static_cast<std::uint8_t>(i));
                known = true;
            }
        if (!known) {
            std::string allowed;
            // Joins the names with ", ", for example "off, on".
            for (const std::string_view each : found->values) allowed.append(allowed.empty() ? "" : ", ").append(each);
            return QuirksError{"quirk \"" + std::string(name) + "\" takes " + allowed + ", not \"" +
                               std::string(value) + "\""};
        }
    }
    return std::nullopt;
}

// Prints every switch in table order. Default Quirks give
// "shift=off,memory=x+1,jump=off,logic=off,clip=on,wait=on,rows=off,halfscroll=off", and
// apply_quirks reads that text back to the same values.
std::string quirks_text(const Quirks& quirks) {
    std::string text;
    for (const Switch& row : switches)
        text.append(text.empty() ? "" : ",").append(row.name).append("=").append(row.values[row.get(quirks)]);
    return text;
}

}  // namespace tarnel::run
