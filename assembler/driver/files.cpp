#include "driver/files.hpp"

#include <sys/stat.h>

namespace tarnel {

OwnedFile open_source_file(const char* name) {
    OwnedFile file(std::fopen(name, "r"));
    struct stat status {};
    if (file && fstat(fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode)) file.reset();
    return file;
}

}  // namespace tarnel
