/*
 * Walks the arguments with an index. A "--" ends the options and is stepped over. An option's
 * value comes from the same argument after "=", or from the argument that follows it.
 */
#include "common/option_reader.hpp"

#include <utility>

namespace toolchain {

bool OptionReader::next() {
    if (error_) return false;
    // The first call stays on argument 0; each later call advances.
    if (started_) ++index_;
    started_ = true;
    if (index_ < arguments_.size() && !options_ended_ && arguments_[index_] == "--") {
        options_ended_ = true;
        ++index_;
    }
    return index_ < arguments_.size();
}

std::optional<std::string_view> OptionReader::value(std::string_view name) {
    const std::string_view option = argument();
    if (option.starts_with(name) && option.size() > name.size() && option[name.size()] == '=')
        return option.substr(name.size() + 1);
    if (option != name) return std::nullopt;
    if (index_ + 1 == arguments_.size()) {
        fail(std::string(name) + " needs a value");
        return std::string_view();
    }
    return arguments_[++index_];
}

void OptionReader::fail(std::string error) {
    if (!error_) error_ = std::move(error);
}

}  // namespace toolchain
