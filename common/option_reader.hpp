// The command lines of tarnel-dis and tarnel-run, read an argument at a time: options, some with
// a value ("--name VALUE" or "--name=VALUE"), and file names, which are "-", every argument that
// does not begin with '-', and every argument after a "--". The first error is the one kept.
#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace toolchain {

class OptionReader {
public:
    explicit OptionReader(std::span<const std::string_view> arguments) : arguments_(arguments) {}

    // Moves to the next argument, past the "--" that ends the options; false when none is left or
    // after an error.
    bool next();
    std::string_view argument() const { return arguments_[index_]; }
    bool is_file() const { return options_ended_ || !argument().starts_with('-') || argument() == "-"; }

    // The value when the argument is the option NAME; none when it is another. A NAME with nothing
    // after it fails with "NAME needs a value" and gives an empty value.
    std::optional<std::string_view> value(std::string_view name);

    // The decimal number TEXT, the value of OPTION, from LOWEST to HIGHEST; none after failing
    // with "OPTION takes a number from LOWEST to HIGHEST, not 'TEXT'".
    template <typename Number>
    std::optional<Number> number(std::string_view option, std::string_view text, Number lowest, Number highest) {
        Number value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size() && value >= lowest && value <= highest)
            return value;
        fail(std::string(option) + " takes a number from " + std::to_string(lowest) + " to " + std::to_string(highest) +
             ", not '" + std::string(text) + "'");
        return std::nullopt;
    }

    // Keeps the error unless an earlier one is kept already.
    void fail(std::string error);
    const std::optional<std::string>& error() const { return error_; }

private:
    std::span<const std::string_view> arguments_;
    std::size_t index_ = 0;
    bool started_ = false;
    bool options_ended_ = false;
    std::optional<std::string> error_;
};

}  // namespace toolchain
