#include "common/standard_descriptors.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace toolchain {

void reserve_standard_descriptors() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free number, which is this one.
        const int placeholder = ::open("/dev/null", descriptor == 0 ? O_WRONLY : O_RDONLY);
        if (placeholder >= 0 && placeholder != descriptor) ::close(placeholder);
    }
}

}  // namespace toolchain
