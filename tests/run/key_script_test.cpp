/*
 * Tests read_key_script, which turns a comma- or line-separated script of FRAME:KEY+ and
 * FRAME:KEY- events into KeyEvents sorted by frame. Malformed events throw KeyScriptError, and its
 * message quotes the offending event.
 */
#include "interpreter/key_script.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnel::run {
namespace {

struct Expected {
    unsigned frame;
    unsigned key;
    bool down;
};

TEST(KeyScript, ReadsEventsInFrameOrder) {
    struct Case {
        std::string script;
        std::vector<Expected> events;
    };
    // In the third script, 'a' reads as key 10 and 'F' as 15, and the two frame-40 events keep
    // their script order after the sort.
    const Case cases[] = {
        {"30:5+,40:5-", {{30, 5, true}, {40, 5, false}}},
        {"", {}},
        // Lines, blanks and a later event first: sorted, the same frame in the script's order.
        {" 40:a- \r\n\n30:F+\n40:0+\n", {{30, 15, true}, {40, 10, false}, {40, 0, true}}},
        {"0:0+", {{0, 0, true}}},
    };
    for (const Case& c : cases) {
        const std::vector<KeyEvent> events = read_key_script(c.script);
        ASSERT_EQ(events.size(), c.events.size()) << c.script;
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].frame, c.events[i].frame) << c.script;
            EXPECT_EQ(events[i].key, c.events[i].key) << c.script;
            EXPECT_EQ(events[i].down, c.events[i].down) << c.script;
        }
    }
}

TEST(KeyScript, RejectsMalformedEvents) {
    // In turn: no sign, a key that is not hex, a two-digit key, no frame, a frame that is not a
    // number, a wrong separator, an unknown sign, a negative frame and an overlong frame.
    for (const char* script : {"30:5", "30:G+", "30:10+", ":5+", "x:5+", "30-5+", "30:5*", "-1:5+", "99999999999:5+"})
        EXPECT_THROW(read_key_script(script), KeyScriptError) << script;
}

TEST(KeyScript, NamesTheWrongEvent) {
    try {
        read_key_script("1:2+,3:Z-");
        FAIL();
    } catch (const KeyScriptError& error) {
        EXPECT_STREQ(error.what(), "key event '3:Z-' is not FRAME:KEY+ or FRAME:KEY- (KEY 0 to F)");
    }
}

}  // namespace
}  // namespace tarnel::run
