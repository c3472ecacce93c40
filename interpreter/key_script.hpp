// The keys a headless run presses and releases: "30:5+,40:5-" (frame, key, + down or - up), events
// separated by commas or lines.
#pragma once

#include <stdexcept>
#include <string_view>
#include <vector>

namespace tarnel::run {

struct KeyEvent {
    unsigned frame = 0;  // before the frame runs
    unsigned key = 0;
    bool down = false;
};

class KeyScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// In frame order, events of one frame in the script's order; throws KeyScriptError.
std::vector<KeyEvent> read_key_script(std::string_view script);

}  // namespace tarnel::run
