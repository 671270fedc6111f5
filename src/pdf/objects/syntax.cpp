#include "pdf/objects/syntax.h"

#include <algorithm>

namespace quorio::pdf {
namespace {

constexpr int kHexBase = 16;
constexpr int kOctalBase = 8;
constexpr size_t kMaxOctalDigits = 3;
constexpr size_t kNotFound = std::string_view::npos;

// The bytes that a literal string escapes, and in the same order what follows the backslash.
constexpr std::string_view kEscapedBytes = "\b\t\n\f\r()\\";
constexpr std::string_view kEscapeLetters = "btnfr()\\";

void AppendHexByte(std::string& text, char byte) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    const auto value = static_cast<unsigned char>(byte);
    text += kDigits[value / kHexBase];
    text += kDigits[value % kHexBase];
}

/// 0 unless both are hexadecimal digits.
char HexPairValue(char high, char low) {
    const bool isValid = HexDigitValue(high) >= 0 && HexDigitValue(low) >= 0;
    return isValid ? static_cast<char>(HexDigitValue(high) * kHexBase + HexDigitValue(low)) : '\0';
}

/// Reads the bytes of `text` that `isDigit` accepts in pairs; a last single one counts as followed by 0.
template <class Predicate>
std::string DecodeHexPairs(std::string_view text, Predicate isDigit) {
    std::string bytes;
    bytes.reserve(text.size() / 2);
    char high = '\0';
    for (const char digit : text) {
        if (!isDigit(digit)) continue;
        if (high == '\0') {
            high = digit;
        } else {
            bytes += HexPairValue(high, digit);
            high = '\0';
        }
    }
    if (high != '\0') bytes += HexPairValue(high, '0');
    return bytes;
}

bool NeedsEscapeInName(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value <= ' ' || value > '~' || IsPDFDelimiter(byte) || byte == '#' || byte == '}';
}

bool IsOctalDigit(char byte) {
    return byte >= '0' && byte <= '7';
}

/// The length of the CR, LF or CR LF at the start of `text`; 0 when there is none.
size_t LineEndLength(std::string_view text) {
    if (text.starts_with("\r\n")) return 2;
    return text.starts_with('\r') || text.starts_with('\n') ? 1 : 0;
}

/// Appends what a backslash before `rest` stands for, and gives the number of bytes of `rest` that belong to it.
size_t ResolveEscape(std::string_view rest, std::string& bytes) {
    if (rest.empty()) return 0;
    if (const size_t letter = kEscapeLetters.find(rest.front()); letter != kNotFound) {
        bytes += kEscapedBytes[letter];
        return 1;
    }
    if (!IsOctalDigit(rest.front())) return LineEndLength(rest);

    int value = 0;
    size_t digits = 0;
    for (; digits < std::min(kMaxOctalDigits, rest.size()) && IsOctalDigit(rest[digits]); ++digits) {
        value = value * kOctalBase + (rest[digits] - '0');
    }
    bytes += static_cast<char>(value);
    return digits;
}

/// The working state of KillWhitespace.
class TokenLayout {
public:
    explicit TokenLayout(std::string_view source) : FRest(source) {}

    std::string Run() {
        while (!FRest.empty()) {
            if (FDictionaryDepth == 0 && FRest.starts_with("stream")) return FLines.append(FRest);
            LayOutNext();
        }
        EndLine();
        return FLines;
    }

private:
    void LayOutNext() {
        const char first = FRest.front();
        if (IsPDFWhiteSpace(first)) {
            Take(1);
            EndLine();
        } else if (first == '%' && FDictionaryDepth > 0 && IsAtLineStart()) {
            Take(FRest.find_first_of("\r\n"));
        } else if (FRest.starts_with("<<") || (FRest.starts_with(">>") && FDictionaryDepth > 0)) {
            FDictionaryDepth += first == '<' ? 1 : -1;
            AddLine(Take(2));
        } else if (first == '<') {
            std::string hex(Take(std::min(FRest.find('>'), FRest.size() - 1) + 1));
            std::erase_if(hex, IsPDFWhiteSpace);
            AddLine(hex);
        } else if (first == '(') {
            const size_t length = LiteralStringLength(FRest);
            AddLine(Take(length > 0 ? length : FRest.size()));
        } else if (first == '[' || first == ']') {
            AddLine(Take(1));
        } else if (first == '/') {
            const auto end = std::find_if_not(FRest.begin() + 1, FRest.end(),
                                              [](char byte) { return IsPDFRegular(byte) || byte == ')'; });
            AddLine(Take(static_cast<size_t>(end - FRest.begin())));
        } else {
            FLines += Take(1);
        }
    }

    std::string_view Take(size_t count) {
        const std::string_view taken = FRest.substr(0, count);
        FRest.remove_prefix(taken.size());
        return taken;
    }

    bool IsAtLineStart() const { return FLines.empty() || FLines.back() == '\n'; }

    void EndLine() {
        if (!IsAtLineStart()) FLines += '\n';
    }

    void AddLine(std::string_view token) {
        EndLine();
        FLines += token;
        FLines += '\n';
    }

    std::string_view FRest;
    std::string FLines;
    int FDictionaryDepth = 0;
};

}  // namespace

std::string FormatName(std::string_view name) {
    std::string text = "/";
    for (const char byte : name) {
        if (NeedsEscapeInName(byte)) {
            text += '#';
            AppendHexByte(text, byte);
        } else {
            text += byte;
        }
    }
    return text;
}

std::string FormatLiteralString(std::string_view bytes) {
    std::string text = "(";
    for (const char byte : bytes) {
        if (const size_t escape = kEscapedBytes.find(byte); escape != kNotFound) {
            text += '\\';
            text += kEscapeLetters[escape];
        } else {
            text += byte;
        }
    }
    text += ')';
    return text;
}

std::string FormatHexString(std::string_view bytes) {
    std::string text = "<";
    for (const char byte : bytes) AppendHexByte(text, byte);
    text += '>';
    return text;
}

std::string UnescapeName(std::string_view text) {
    std::string name;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
            HexDigitValue(text[i + 2]) >= 0) {
            name += HexPairValue(text[i + 1], text[i + 2]);
            i += 2;
        } else {
            name += text[i];
        }
    }
    return name;
}

size_t LiteralStringLength(std::string_view text) {
    size_t depth = 1;
    for (size_t i = 1; i < text.size(); ++i) {
        // The very last byte counts even after a backslash: it is the only one left that can close the string.
        if (text[i] == '\\' && i + 2 < text.size()) {
            ++i;
        } else if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return 0;
}

std::string DecodeString(std::string_view source, LineEnds lineEnds) {
    if (source.size() < 2) return {};
    std::string_view rest = source.substr(1, source.size() - 2);
    std::string bytes;
    bytes.reserve(rest.size());
    while (!rest.empty()) {
        if (rest.front() == '\\') {
            rest.remove_prefix(1 + ResolveEscape(rest.substr(1), bytes));
        } else if (rest.front() == '\r' && lineEnds == LineEnds::ToLineFeed) {
            bytes += '\n';
            rest.remove_prefix(LineEndLength(rest));
        } else {
            bytes += rest.front();
            rest.remove_prefix(1);
        }
    }
    return bytes;
}

std::string DecodeHexDigits(std::string_view text) {
    return DecodeHexPairs(text, [](char byte) { return HexDigitValue(byte) >= 0; });
}

std::string DecodeAlphanumericHex(std::string_view text) {
    return DecodeHexPairs(
        text, [](char byte) { return IsDigit(byte) || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); });
}

std::string HexStringDecode(std::string_view source) {
    return source.starts_with('<') && source.ends_with('>') ? DecodeAlphanumericHex(source) : std::string();
}

std::string KillWhitespace(std::string_view source) {
    return TokenLayout(source).Run();
}

}  // namespace quorio::pdf
