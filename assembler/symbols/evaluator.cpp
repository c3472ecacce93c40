// Recursive descent over one operand text with a single look-ahead token; nothing is allocated
// except the references that lookup_symbol records.
#include "assembler/symbols/evaluator.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "assembler/symbols/symbol_table.hpp"

namespace tarnel {
namespace {

constexpr std::string_view operator_characters = "()+-~!<>*/&|^\\%";

// The binary levels from the loosest to the tightest; every level associates to the left.
constexpr std::array<std::string_view, 5> binary_levels{"\\%", "&|^", "+-", "*/", "!<>"};

constexpr std::string_view prefix_operators = "+-~";

// What each byte is to the tokenizer, so that telling it costs one load.
enum class TokenChar : std::uint8_t { name, separator, operator_character };

constexpr std::array<TokenChar, 256> token_chars = [] {
    std::array<TokenChar, 256> kinds{};
    for (std::size_t byte = 0; byte < kinds.size(); ++byte)
        kinds[byte] = byte <= 0x20 || byte >= 0x7F ? TokenChar::separator : TokenChar::name;
    for (const char c : operator_characters) kinds[static_cast<unsigned char>(c)] = TokenChar::operator_character;
    return kinds;
}();

TokenChar token_char(char c) { return token_chars[static_cast<unsigned char>(c)]; }

bool is_operator(char c) { return token_char(c) == TokenChar::operator_character; }

std::int32_t wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }

// Product of b factors a modulo 2^32, by squaring so that a huge b costs 32 steps.
std::int32_t power(std::int32_t a, std::int32_t b) {
    std::uint32_t result = 1;
    std::uint32_t base = static_cast<std::uint32_t>(a);
    for (auto count = static_cast<std::uint32_t>(b > 0 ? b : 0); count != 0; count >>= 1) {
        if ((count & 1U) != 0) result *= base;
        base *= base;
    }
    return wrap(result);
}

// Only the low 8 bits of the count matter; counts of 32 and more shift everything out.
std::uint32_t shift_count(std::int32_t b) { return static_cast<std::uint32_t>(b) & 0xFFU; }

struct BinaryResult {
    std::int32_t value;
    bool ok;
};

// Division and remainder by zero yield 0 and fail; INT_MIN / -1 stays INT_MIN with remainder 0.
BinaryResult divide(std::int32_t a, std::int32_t b, bool remainder) {
    if (b == 0) return {0, false};
    if (a == std::numeric_limits<std::int32_t>::min() && b == -1) return {remainder ? 0 : a, true};
    return {remainder ? a % b : a / b, true};
}

BinaryResult apply_binary(char op, std::int32_t a, std::int32_t b) {
    const auto ua = static_cast<std::uint32_t>(a);
    const auto ub = static_cast<std::uint32_t>(b);
    switch (op) {
        case '+': return {wrap(ua + ub), true};
        case '-': return {wrap(ua - ub), true};
        case '*': return {wrap(ua * ub), true};
        case '/':
        case '\\': return divide(a, b, false);
        case '%': return divide(a, b, true);
        case '&': return {a & b, true};
        case '|': return {a | b, true};
        case '^': return {a ^ b, true};
        case '!': return {power(a, b), true};
        case '<': return {shift_count(b) >= 32 ? 0 : wrap(ua << shift_count(b)), true};
        default:  // '>'
            return {shift_count(b) >= 32 ? (a < 0 ? -1 : 0) : a >> shift_count(b), true};
    }
}

std::int32_t apply_prefix(char op, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    switch (op) {
        case '-': return wrap(0U - bits);
        case '~': return wrap(~bits);
        default: return value;  // '+'
    }
}

// The worth of each digit character, "." a zero digit; 16 (beyond every base) for any other.
constexpr std::array<std::uint8_t, 256> digit_worths = [] {
    std::array<std::uint8_t, 256> worths{};
    worths.fill(16);
    for (int c = '0'; c <= '9'; ++c) worths[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) worths[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A' + 10);
    worths['.'] = 0;
    return worths;
}();

// Reads digits of base from the left. A bad character stops the reading and fails, keeping what
// was read so far; an empty digit string fails with 0.
Evaluation parse_number(std::string_view digits, std::uint32_t base) {
    Evaluation number{!digits.empty(), 0};
    std::uint32_t value = 0;
    for (const char c : digits) {
        const std::uint32_t worth = digit_worths[static_cast<unsigned char>(c)];
        if (worth >= base) {
            number.ok = false;
            break;
        }
        value = value * base + static_cast<std::uint32_t>(worth);
    }
    number.value = wrap(value);
    return number;
}

// "#" and hexadecimal digits, or decimal digits alone: the most common operands, which need no
// tokens. None for any other text.
std::optional<Evaluation> plain_number(std::string_view text) {
    const bool hexadecimal = !text.empty() && text.front() == '#';
    const std::string_view digits = hexadecimal ? text.substr(1) : text;
    const std::uint32_t base = hexadecimal ? 16 : 10;
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        const std::uint32_t worth = digit_worths[static_cast<unsigned char>(c)];
        if (worth >= base || c == '.') return std::nullopt;
        value = value * base + worth;
    }
    return Evaluation{true, wrap(value)};
}

struct Parser {
    Parser(StringPool& p, std::string_view t, const SymbolIndex& symbols, const SourcePosition& at, PendingNames* names)
        : pool(p), text(t), index(symbols), position(at), pending(names) {
        next_token();
    }

    StringPool& pool;
    std::string_view text;
    const SymbolIndex& index;
    const SourcePosition& position;
    PendingNames* pending;
    std::size_t cursor = 0;
    std::string_view token;  // the look-ahead, a view into text
    bool ok = true;          // cleared by every failing primary, operator or bracket

    void next_token() {
        while (cursor < text.size() && token_char(text[cursor]) == TokenChar::separator) ++cursor;
        const std::size_t start = cursor;
        if (cursor < text.size() && is_operator(text[cursor])) {
            ++cursor;
        } else {
            while (cursor < text.size() && token_char(text[cursor]) == TokenChar::name) ++cursor;
        }
        token = text.substr(start, cursor - start);
    }

    bool token_is_one_of(std::string_view characters) const {
        return token.size() == 1 && characters.find(token.front()) != std::string_view::npos;
    }

    std::int32_t binary_level(std::size_t level) {
        const auto operand = [&] { return level + 1 < binary_levels.size() ? binary_level(level + 1) : prefix(); };
        std::int32_t value = operand();
        while (token_is_one_of(binary_levels[level])) {
            const char op = token.front();
            next_token();
            const std::int32_t right = operand();
            const BinaryResult result = apply_binary(op, value, right);
            value = result.value;
            ok = ok && result.ok;
        }
        return value;
    }

    // At most one prefix operator: its operand is a factor, not another prefix.
    std::int32_t prefix() {
        if (!token_is_one_of(prefix_operators)) return factor();
        const char op = token.front();
        next_token();
        return apply_prefix(op, factor());
    }

    std::int32_t factor() {
        if (token != "(") return primary();
        next_token();
        const std::int32_t value = binary_level(0);
        if (token != ")") ok = false;
        next_token();
        return value;
    }

    std::int32_t primary() {
        const Evaluation result = evaluate_primary(token);
        ok = ok && result.ok;
        next_token();
        return result.value;
    }

    Evaluation evaluate_primary(std::string_view t) {
        if (t == "?") return {true, position.location};
        if (!t.empty()) {
            switch (t.front()) {
                case '"': return {t.size() == 2, t.size() >= 2 ? static_cast<unsigned char>(t[1]) : 0};
                case '#': return parse_number(t.substr(1), 16);
                case '$': return parse_number(t.substr(1), 2);
                case '@': return parse_number(t.substr(1), 8);
                default:
                    if (t.front() >= '0' && t.front() <= '9') return parse_number(t, 10);
            }
        }
        Evaluation name;
        name.ok = lookup_symbol(pool, index, t, &position, name.value, pending);
        return name;
    }
};

}  // namespace

Evaluation evaluate_expression(StringPool& pool, const SymbolIndex& index, std::string_view text,
                               const SourcePosition& position, PendingNames* pending) {
    if (const std::optional<Evaluation> number = plain_number(text)) return *number;
    Parser parser(pool, text, index, position, pending);
    if (parser.token.empty()) return {false, 0};
    // Most operands are one number or name: the levels of operators would only hand it down.
    if (parser.cursor == text.size() && (parser.token.size() > 1 || !is_operator(parser.token.front())))
        return parser.evaluate_primary(parser.token);
    const std::int32_t value = parser.binary_level(0);
    // Text left over (a second operand, a stray ")", two names side by side) fails the whole.
    return {parser.ok && parser.token.empty(), value};
}

}  // namespace tarnel
