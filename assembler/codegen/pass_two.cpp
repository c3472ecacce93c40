#include "codegen/pass_two.hpp"

#include "codegen/encoders.hpp"
#include "codegen/listing_entry.hpp"
#include "driver/checked_output.hpp"
#include "driver/run.hpp"

namespace tarnel {

void run_pass_two(Run& run, const Statement* statements) {
    checked_print(run.list_file, "%s", "-----   *INSTRUCTIONS*   -----\n\n");
    run.image.bytes.fill(0);
    Bytes bytes;
    for (const Statement* statement = statements; statement != nullptr; statement = statement->next) {
        run.associated_position = &statement->position;
        bytes.clear();
        if (!encode_statement(run, *statement, bytes)) continue;
        // Pass one reserved exactly these bytes inside the image.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            run.image.at(statement->position.location + static_cast<std::int32_t>(i)) = bytes[i];
        list_statement(run, *statement, bytes);
    }
    run.associated_position = nullptr;
}

}  // namespace tarnel
