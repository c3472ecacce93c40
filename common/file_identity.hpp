// Whether two names or streams lead to the same file: by device and inode, or by the path a
// name resolves to when the file does not exist yet.
#pragma once

#include <sys/types.h>
#include <cstdio>
#include <optional>
#include <string>

namespace toolchain {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of an existing file that can be mixed up with another: a regular file or a FIFO.
// Devices such as /dev/null are shared by design and have none.
std::optional<FileIdentity> identity_of(const std::string& name);
std::optional<FileIdentity> identity_of(std::FILE* stream);

// The name with every symbolic link of the last component followed, as a relative or absolute
// path; a name that leads nowhere yet is returned as the link says it.
std::string follow_links(const std::string& name);

// The absolute path a name stands for, links and ".." resolved, whether or not the file exists;
// nullopt when its folder does not exist.
std::optional<std::string> resolved_path(const std::string& name);

}  // namespace toolchain
