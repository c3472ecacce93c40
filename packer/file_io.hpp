// Whole-file reads, outputs that replace their destination, and the console, on the C streams.
// The packer's files are small, so each is read at once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_identity.hpp"
#include "common/replacing_output.hpp"

namespace zelmor {

using Bytes = std::vector<std::uint8_t>;

struct InputFile {
    Bytes bytes;  // every byte up to the end of the file
    std::optional<toolchain::FileIdentity> identity;

    std::string_view text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
};

// The three throw std::bad_alloc when an open fails for want of memory, so that the run reports
// that rather than a file it cannot open.

// Whether the file can be opened for appending; it is neither created nor changed.
bool can_append_to(const std::string& path);
// nullopt when the file cannot be opened or read.
std::optional<InputFile> read_input_file(const std::string& path);
// The rest of a file opened for reading; nullopt when it cannot be read.
std::optional<InputFile> read_open_file(std::FILE* file);
// The destination opened for replacing, as toolchain::ReplacingOutput does; none when that failed.
toolchain::ReplacingOutput open_replacing(const std::string& path);

// Gives the file at path the modification time of the file at model_path, or leaves it as it was
// when either is no regular file or the time cannot be set.
void copy_modification_time(const std::string& path, const std::string& model_path);

// Console output of plain text, which may hold any characters; a console of none takes nothing.
void say(std::FILE* console, std::string_view text);

// Whether everything said so far has reached the console.
bool console_intact(std::FILE* console);

}  // namespace zelmor
