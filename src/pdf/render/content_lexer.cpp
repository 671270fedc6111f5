/*
 * Cuts content text into tokens by measuring how many bytes each covers, and hands waiting
 * operands to operators from the top of a stack. `NextContentToken` skips white space and
 * comments, then `TokenLength` picks the measure by the next byte. Each measure needs text that is
 * not empty and returns at least 1, so damaged content cannot stall the lexer.
 */
#include "pdf/render/content_lexer.h"

#include <array>

#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

constexpr auto kWhiteSpace = [] {
    std::array<bool, 256> table{};
    for (size_t byte = 0; byte < table.size(); ++byte) table[byte] = IsPDFWhiteSpace(static_cast<char>(byte));
    return table;
}();

constexpr auto kEndsRegularToken = [] {
    std::array<bool, 256> table = kWhiteSpace;
    for (const char byte : std::string_view("()<>[]{}/%")) table[static_cast<uint8_t>(byte)] = true;
    return table;
}();

bool IsWhiteSpace(char byte) {
    return kWhiteSpace[static_cast<uint8_t>(byte)];
}

// Each of these measures what `text` begins with. What is never closed runs to the end.

size_t LengthThrough(std::string_view text, std::string_view closers) {
    // Without a closer the search gives `npos`, so the minimum is the last byte and the result the
    // whole size.
    return std::min(text.find_first_of(closers), text.size() - 1) + 1;
}

size_t StringLength(std::string_view text) {
    if (text.front() == '<') return LengthThrough(text, ">");
    const size_t length = LiteralStringLength(text);
    return length > 0 ? length : text.size();
}

// Strings are stepped over whole, so that a `>>` inside one closes nothing: `<</A(>>)>>` counts 2,
// 1, 1, 4 and 2, which makes 10.
size_t DictionaryLength(std::string_view text) {
    size_t length = 0;
    size_t depth = 0;
    do {
        const std::string_view rest = text.substr(length);
        if (rest.starts_with("<<") || rest.starts_with(">>")) {
            rest.front() == '<' ? ++depth : --depth;
            length += 2;
        } else {
            length += rest.front() == '(' || rest.front() == '<' ? StringLength(rest) : 1;
        }
    } while (depth > 0 && length < text.size());
    return length;
}

size_t TokenLength(std::string_view text) {
    switch (text.front()) {
        case '(':
        case '<': return text.starts_with("<<") ? DictionaryLength(text) : StringLength(text);
        // Outside a string or a dictionary these are damage: each stands alone and spoils no operator beside it.
        case ')':
        case '>':
        case '{':
        case '}':
        case '\'':
        case '[':
        case ']': return 1;
        default: break;
    }
    // The first byte is taken untested, because the `/` that begins a name would also end it:
    // `/F1/F2` gives 3.
    size_t length = 1;
    while (length < text.size() && !kEndsRegularToken[static_cast<uint8_t>(text[length])]) ++length;
    return length;
}

}  // namespace

std::string_view ContentLexer::NextContentToken() {
    while (true) {
        while (FPosition < FText.size() && IsWhiteSpace(FText[FPosition])) ++FPosition;
        if (FPosition == FText.size()) return {};
        const std::string_view rest = FText.substr(FPosition);
        if (rest.front() == '%') {
            FPosition += LengthThrough(rest, "\r\n");
        } else {
            const size_t length = TokenLength(rest);
            FPosition += length;
            return rest.substr(0, length);
        }
    }
}

// Filling from the back leaves missing operands as zeros in front: 0.2 and 0.3 taken into three
// numbers give 0, 0.2, 0.3.
void ContentOperands::PopNumbers(std::span<double> numbers) {
    for (auto number = numbers.rbegin(); number != numbers.rend(); ++number) *number = PopNumber();
}

PointF ContentOperands::PopPoint() {
    // Popped before the braces, which evaluate from left to right, because y lies above x.
    const double y = PopNumber();
    return {PopNumber(), y};
}

TPDFXForm ContentOperands::PopMatrix() {
    const PointF shift = PopPoint();
    const PointF yAxis = PopPoint();
    const PointF xAxis = PopPoint();
    return {xAxis.X, xAxis.Y, yAxis.X, yAxis.Y, shift.X, shift.Y};
}

std::span<const std::string_view> ContentOperands::PopOperands(size_t count) {
    // The bound keeps `first` inside the vector: asking for 5 of 3 operands takes all 3.
    const auto first = FTokens.end() - static_cast<ptrdiff_t>(std::min(count, FTokens.size()));
    FTaken.assign(first, FTokens.end());
    FTokens.erase(first, FTokens.end());
    return FTaken;
}

}  // namespace quorio::pdf
