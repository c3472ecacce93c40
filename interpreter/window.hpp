// The interactive run: the screen in a window, the keypad on the keyboard (1 2 3 4 / Q W E R /
// A S D F / Z X C V), a tone while the sound timer runs, P pause, N a step while paused, F5 reset,
// Esc quit. Built with SDL2; without it, window_available() is false.
#pragma once

#include <functional>
#include <string>

#include "interpreter/machine.hpp"
#include "interpreter/trace.hpp"

namespace tarnel::run {

struct WindowRequest {
    std::string title;
    unsigned scale = 4;
    bool extended_screen = false;
    unsigned frame_rate = 60;
    unsigned instructions_per_frame = 1;
    std::function<Machine()> start;           // a machine at the program's start (again on reset)
    TraceWriter* trace = nullptr;             // told of each frame's start, when given
    InstructionObserver* observer = nullptr;  // told of every instruction, when given
};

bool window_available();

// Runs until the player quits or the program ends; returns the machine as it ended, or throws
// WindowError.
struct WindowError {
    std::string reason;
};
Machine run_in_window(const WindowRequest& request);

}  // namespace tarnel::run
