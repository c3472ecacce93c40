// Every message text of the assembler, for the code that raises it and the tests that expect it.
#pragma once

namespace tarnel::messages {

// Fatal errors.
inline constexpr const char* usage = "Usage is.. tarnel Target [Source] [List]";
inline constexpr const char* unknown_option = "Unknown option: ";  // followed by the option
inline constexpr const char* no_source_file = "No source file found";
inline constexpr const char* source_read_failed = "Source file read failed";
inline constexpr const char* unable_to_open = "Unable to open file";
inline constexpr const char* output_is_input = "Output file is an input file";
inline constexpr const char* output_failed = "File or pipe output failed";
inline constexpr const char* out_of_memory = "Unable to allocate more memory";
inline constexpr const char* allocation_mismatch = "Internal memory allocation mismatch";
inline constexpr const char* too_many_conditions = "Too many nested conditions";
inline constexpr const char* too_many_includes = "Too many nested include files";
inline constexpr const char* outside_address_range = "Outside legal address range";

// Errors: shown and counted as warnings, but the target of a run with any is not written.
inline constexpr const char* parameter_count = "Incorrect number of parameters";
inline constexpr const char* no_directive = "No directive recognized";
inline constexpr const char* option_not_recognized = "Option not recognized";
inline constexpr const char* unable_to_evaluate = "Unable to evaluate parameter";
inline constexpr const char* no_register = "No register recognized";
inline constexpr const char* illegal_register = "Illegal register specified";
inline constexpr const char* no_previous_condition = "No previous condition found";
inline constexpr const char* unbalanced_conditions = "Unbalanced condition matching in file";
inline constexpr const char* internal_mismatch = "Internal data structure mismatch";

// An error, except for a negative value that the field holds in two's complement: a warning.
inline constexpr const char* out_of_range = "Parameter out of range";

// Warnings.
inline constexpr const char* no_symbol_name = "No symbol name specified";
inline constexpr const char* not_a_defined_symbol = "Not a defined symbol";
inline constexpr const char* symbol_redefined = "Existing symbol redefined";
inline constexpr const char* unused_symbol = "Unused symbol detected";
inline constexpr const char* chip8_form = "Chip-8 spesific directive";
inline constexpr const char* chip48_form = "Chip-48 spesific directive";
inline constexpr const char* schip10_form = "Super Chip-48 V1.0.. spesific directive";
inline constexpr const char* schip11_form = "Super Chip-48 V1.1.. spesific directive";

}  // namespace tarnel::messages
