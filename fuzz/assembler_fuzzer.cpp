// Runs a whole assembler run in process on arbitrary source bytes.
//
// Every run happens in one private working directory that holds an include
// file, so that INCLUDE INC.TRN reaches real include handling. The source is
// read as the standard input; the listing and the console go to /dev/null, and
// the target to a file whose upper-case name no INCLUDE can name (the reader
// lower-cases include names), so runs do not feed each other.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "assembler/driver/run.hpp"
#include "fuzz/harness.hpp"

namespace {

constexpr const char* include_text =
    "; provided by the fuzzing harness\n"
    "INCVAL = 3\n"
    "INCLABEL: LD V1, INCVAL\n"
    "  IFDEF INCFLAG\n"
    "  DB 1, 2, INCVAL\n"
    "  ELSE\n"
    "  DW INCLABEL\n"
    "  ENDIF\n"
    "  DA 'INC'\n";

void write_include_file() {
    std::FILE* include = std::fopen("inc.trn", "w");
    if (include == nullptr) std::abort();
    std::fputs(include_text, include);
    std::fclose(include);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::enter_private_directory(argc, argv, "tarnel", {"inc.trn", "TARGET"});
    write_include_file();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> source(data, data + size);
    source.push_back('\0');  // a valid buffer also for an empty source
    std::FILE* input = fmemopen(source.data(), size, "r");
    if (input == nullptr) std::abort();

    const std::string_view arguments[] = {"TARGET", "-", "-"};
    const int status =
        tarnel::run_assembler(arguments, tarnel::Streams{fuzzing::null_output(), input, fuzzing::null_output()});
    std::fclose(input);
    if (status != 0 && status != 1) std::abort();
    return 0;
}
