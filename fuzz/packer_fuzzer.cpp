// Runs a whole packer run in process on an arbitrary type argument, listing text
// and code file, all taken from one input:
//
//   type argument '\n' listing text "\n@@CODE@@\n" code bytes
//
// An empty first line runs the packer without a type argument (the default
// type); an input without the code marker has an empty code file. Every run
// happens in one private working directory, where the harness writes CODE.BIN
// and CODE.LST afresh and removes the output afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/harness.hpp"
#include "packer/run.hpp"

namespace {

constexpr std::string_view code_marker = "\n@@CODE@@\n";

void write_file(const char* name, std::string_view bytes) {
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::enter_private_directory(argc, argv, "zelmor", {"CODE.BIN", "CODE.LST", "CODE.85S"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t line_end = input.find('\n');
    const std::string_view type = input.substr(0, line_end);
    const std::string_view rest = line_end == std::string_view::npos ? std::string_view() : input.substr(line_end + 1);
    const std::size_t marker = rest.find(code_marker);
    const std::string_view listing = rest.substr(0, marker);
    const std::string_view code =
        marker == std::string_view::npos ? std::string_view() : rest.substr(marker + code_marker.size());

    write_file("CODE.BIN", code);
    write_file("CODE.LST", listing);
    std::vector<std::string_view> arguments{"CODE.BIN"};
    if (!type.empty()) arguments.push_back(type);

    const int status = zelmor::run_packer(arguments, fuzzing::null_output());
    std::remove("CODE.85S");
    if (status != 0 && status != 1) std::abort();
    return 0;
}
