#include "symbols/keyword_tables.hpp"

namespace tarnel {

// Sorted in key order: the filler of commas sorts first, so every real keyword has a row of 1 or more.
const std::array<KeywordRow, 46> MnemonicTable{{
    {",,,,,"}, {"="},    {"ADD"},  {"ALIGN"},   {"AND"},   {"CALL"},  {"CLS"},   {"DA"},    {"DB"},
    {"DEFINE"}, {"DRW"}, {"DS"},   {"DW"},      {"ELSE"},  {"END"},   {"ENDIF"}, {"EQU"},   {"EXIT"},
    {"HIGH"},  {"IFDEF"}, {"IFUND"}, {"INCLUDE"}, {"JP"},  {"LD"},    {"LOW"},   {"OPTION"}, {"OR"},
    {"ORG"},   {"RET"},  {"RND"},  {"SCD"},     {"SCL"},   {"SCR"},   {"SE"},    {"SHL"},   {"SHR"},
    {"SKNP"},  {"SKP"},  {"SNE"},  {"SUB"},     {"SUBN"},  {"SYS"},   {"UNDEF"}, {"USED"},  {"XOR"},
    {"XREF"},
}};

const std::array<KeywordRow, 27> RegisterTable{{
    {",,,"}, {"B"},  {"DT"}, {"F"},  {"HF"}, {"I"},  {"K"},  {"LF"}, {"R"},  {"ST"},
    {"V0"},  {"V1"}, {"V2"}, {"V3"}, {"V4"}, {"V5"}, {"V6"}, {"V7"}, {"V8"}, {"V9"},
    {"VA"},  {"VB"}, {"VC"}, {"VD"}, {"VE"}, {"VF"}, {"[I]"},
}};

}  // namespace tarnel
