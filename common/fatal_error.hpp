// A failure that ends a run: thrown where it is found and caught where the run began, which
// prints the message and ends with status 1. The message is the whole text the run prints.
#pragma once

#include <string>

namespace toolchain {

struct FatalError {
    std::string message;  // empty when there is nothing to say, as on a console that failed
};

}  // namespace toolchain
