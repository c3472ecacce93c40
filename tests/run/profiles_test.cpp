/*
 * Tests the dialect profiles' quirk settings. quirks_text writes a Quirks as "name=value" items,
 * and apply_quirks reads such a list into an existing Quirks. It returns an empty result on
 * success, or an error with a message naming the bad item. The tests check that each profile's
 * text reads back unchanged, give each dialect's exact text, show that a switch changes only the
 * quirk it names, and check the error messages.
 */
#include "interpreter/profiles.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tarnel::run {
namespace {

TEST(Quirks, EachProfileReadsBackFromItsText) {
    for (const auto& row : chip8::dialect_rows) {
        const Profile& profile = profile_of(row.dialect);
        Quirks rebuilt{};
        // Rebuilding from value-initialized Quirks means every field must come from the text.
        ASSERT_FALSE(apply_quirks(quirks_text(profile.quirks), rebuilt)) << row.name;
        EXPECT_EQ(quirks_text(rebuilt), quirks_text(profile.quirks)) << row.name;
    }
}

TEST(Quirks, ProfilesDifferAsTheInterpretersDid) {
    EXPECT_EQ(quirks_text(profile_of(chip8::Dialect::chip8).quirks),
              "shift=off,memory=x+1,jump=off,logic=on,clip=on,wait=on,rows=off,halfscroll=off");
    EXPECT_EQ(quirks_text(profile_of(chip8::Dialect::chip48).quirks),
              "shift=on,memory=x,jump=on,logic=off,clip=on,wait=on,rows=off,halfscroll=off");
    EXPECT_EQ(quirks_text(profile_of(chip8::Dialect::schip10).quirks),
              "shift=on,memory=x,jump=on,logic=off,clip=on,wait=lores,rows=on,halfscroll=on");
    EXPECT_EQ(quirks_text(profile_of(chip8::Dialect::schip11).quirks),
              "shift=on,memory=off,jump=on,logic=off,clip=on,wait=lores,rows=on,halfscroll=on");
}

TEST(Quirks, SwitchesChangeOnlyWhatTheyName) {
    Quirks quirks = profile_of(chip8::Dialect::chip8).quirks;
    // Shift is named twice and the later value, off, wins; the unnamed quirks keep the chip8
    // profile's values.
    ASSERT_FALSE(apply_quirks("shift=on,memory=x,wait=lores,shift=off,halfscroll=on", quirks));
    EXPECT_EQ(quirks_text(quirks), "shift=off,memory=x,jump=off,logic=on,clip=on,wait=lores,rows=off,halfscroll=on");
}

TEST(Quirks, WrongItemsAreNamed) {
    struct Case {
        const char* list;
        const char* message;
    };
    const Case cases[] = {
        {"speed=on", "unknown quirk \"speed\""},
        {"shift", "quirk \"shift\" needs a value"},
        {"shift=yes", "quirk \"shift\" takes off, on, not \"yes\""},
        {"jump=on,memory=2", "quirk \"memory\" takes x+1, x, off, not \"2\""},
        {"clip=on,,", "unknown quirk \"\""},
    };
    for (const Case& c : cases) {
        Quirks quirks;
        const auto error = apply_quirks(c.list, quirks);
        ASSERT_TRUE(error) << c.list;
        EXPECT_EQ(error->message, c.message);
    }
}

}  // namespace
}  // namespace tarnel::run
