// The arguments a command line is read into: which are files and which options, the values of
// options in both spellings, "--", numbers and the first error kept.
#include "common/option_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toolchain {
namespace {

// Reads like a small program that has a flag -f, options --name and --count (0 to 9): each
// argument as "file:X", "flag", "name:X", "count:N", and the error last.
std::string read(std::vector<std::string_view> arguments) {
    OptionReader options(arguments);
    std::string text;
    while (options.next()) {
        if (options.is_file()) {
            text += "file:" + std::string(options.argument()) + " ";
        } else if (options.argument() == "-f") {
            text += "flag ";
        } else if (const auto name = options.value("--name")) {
            text += "name:" + std::string(*name) + " ";
        } else if (const auto count = options.value("--count")) {
            if (const auto number = options.number<unsigned>("--count", *count, 0, 9))
                text += "count:" + std::to_string(*number) + " ";
        } else {
            options.fail("unknown option " + std::string(options.argument()));
        }
    }
    if (options.error()) text += "error:" + *options.error();
    return text;
}

TEST(OptionReaderTest, ReadsFilesOptionsAndTheFirstError) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string read;
    };
    const Case cases[] = {
        {{}, ""},
        {{"a", "-", "-f", "b"}, "file:a file:- flag file:b "},
        {{"--name", "x", "--name=y", "--name="}, "name:x name:y name: "},
        // A value is the next argument whatever it is, even an option or "--".
        {{"--name", "-f", "--name", "--"}, "name:-f name:-- "},
        {{"--", "-f", "--", "--name"}, "file:-f file:-- file:--name "},
        {{"-f", "--"}, "flag "},
        {{"--names=x"}, "error:unknown option --names=x"},
        // A missing value fails, and the option still reads as given with an empty value.
        {{"a", "--name"}, "file:a name: error:--name needs a value"},
        {{"--count=7", "--count", "10"}, "count:7 error:--count takes a number from 0 to 9, not '10'"},
        {{"--count", "-1"}, "error:--count takes a number from 0 to 9, not '-1'"},
        {{"--count", "3x"}, "error:--count takes a number from 0 to 9, not '3x'"},
        {{"--count="}, "error:--count takes a number from 0 to 9, not ''"},
        // The first error is kept and reading stops there.
        {{"-x", "-y", "b"}, "error:unknown option -x"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.arguments), c.read) << ::testing::PrintToString(c.arguments);
}

}  // namespace
}  // namespace toolchain
