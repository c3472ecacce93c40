// What both fuzzing harnesses share: the private working directory they run
// their program in, and a sink for the output nobody reads.
//
// The runs open files relative to the working directory (include files, the
// target, the packer's files), so each harness changes into a fresh directory
// under /tmp before fuzzing starts, and removes it at exit. libFuzzer reads its
// own path arguments after LLVMFuzzerInitialize, so they are made absolute
// first, and crash inputs are written to the directory the fuzzer was started
// in unless an -artifact_prefix says otherwise.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace fuzzing {

inline std::string absolute_argument(std::string_view argument) {
    const std::string_view path_flags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict="};
    for (const std::string_view flag : path_flags) {
        if (argument.starts_with(flag)) {
            return std::string(flag) + std::filesystem::absolute(argument.substr(flag.size())).string();
        }
    }
    if (argument.starts_with('-')) return std::string(argument);
    return std::filesystem::absolute(argument).string();
}

inline void rewrite_arguments(int* argc, char*** argv) {
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    arguments.emplace_back((*argv)[0]);
    bool has_artifact_prefix = false;
    for (int i = 1; i < *argc; ++i) {
        const std::string_view argument((*argv)[i]);
        has_artifact_prefix = has_artifact_prefix || argument.starts_with("-artifact_prefix=");
        arguments.push_back(absolute_argument(argument));
    }
    if (!has_artifact_prefix) {
        arguments.push_back("-artifact_prefix=" + std::filesystem::current_path().string() + "/");
    }
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(arguments.size());
    *argv = pointers.data();
}

// The directory, and the files in it that are removed at exit.
inline std::string private_directory;
inline std::vector<std::string> private_files;

inline void remove_private_directory() {
    for (const std::string& name : private_files) std::remove(name.c_str());
    if (chdir("/") == 0) rmdir(private_directory.c_str());
}

// Makes the fuzzer's path arguments absolute and changes into a new directory
// whose files `names` are removed at exit.
inline void enter_private_directory(int* argc, char*** argv, const char* program,
                                    std::initializer_list<const char*> names) {
    rewrite_arguments(argc, argv);
    std::string pattern = std::string("/tmp/") + program + "-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) std::abort();
    private_directory = pattern;
    private_files.assign(names.begin(), names.end());
    std::atexit(remove_private_directory);
}

// /dev/null, opened once for the whole fuzzing session.
inline std::FILE* null_output() {
    static std::FILE* sink = [] {
        std::FILE* file = std::fopen("/dev/null", "w");
        if (file == nullptr) std::abort();
        return file;
    }();
    return sink;
}

}  // namespace fuzzing
