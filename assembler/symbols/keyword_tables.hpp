// The sorted statement and register keyword tables; a keyword's value is its row.
#pragma once

#include <array>
#include <cstdint>

namespace tarnel {

struct KeywordRow {
    char name[33];
};

extern const std::array<KeywordRow, 46> MnemonicTable;
extern const std::array<KeywordRow, 27> RegisterTable;

// Mnemonic rows the rest of the assembler names.
enum Mnemonic : std::uint16_t {
    FILLER = 0, EQUALS = 1, ADD = 2, ALIGN = 3, AND = 4, CALL = 5, CLS = 6, DA = 7, DB = 8, DEFINE = 9,
    DRW = 10, DS = 11, DW = 12, ELSE = 13, END = 14, ENDIF = 15, EQU = 16, EXIT = 17, HIGH = 18,
    IFDEF = 19, IFUND = 20, INCLUDE = 21, JP = 22, LD = 23, LOW = 24, OPTION = 25, OR = 26, ORG = 27,
    RET = 28, RND = 29, SCD = 30, SCL = 31, SCR = 32, SE = 33, SHL = 34, SHR = 35, SKNP = 36, SKP = 37,
    SNE = 38, SUB = 39, SUBN = 40, SYS = 41, UNDEF = 42, USED = 43, XOR = 44, XREF = 45
};

// Register rows; V0 to VF are rows 10 to 25.
enum RegisterKeyword : std::int32_t {
    REG_B = 1, REG_DT = 2, REG_F = 3, REG_HF = 4, REG_I = 5, REG_K = 6, REG_LF = 7, REG_R = 8,
    REG_ST = 9, REG_V0 = 10, REG_VF = 25, REG_I_INDIRECT = 26
};

}  // namespace tarnel
