// The build without SDL2: everything but the window.
#include "interpreter/window.hpp"

namespace tarnel::run {

bool window_available() { return false; }

Machine run_in_window(const WindowRequest&) {
    throw WindowError{"this tarnel-run was built without its window (SDL2)"};
}

}  // namespace tarnel::run
