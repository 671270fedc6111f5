#include "pdf/fonts/type1/type1_font.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "pdf/fonts/postscript_tokens.h"
#include "pdf/fonts/type1/type1_charstring.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

constexpr uint16_t kPrivatePortionKey = 55665;
constexpr uint16_t kCharstringKey = 4330;

/// Encrypted data starts with this many random bytes, unless the font's lenIV says otherwise for its charstrings.
constexpr int kRandomBytes = 4;

std::string Decrypt(std::string_view cipher, uint16_t key, size_t skip) {
    constexpr uint32_t kMultiplier = 52845;
    constexpr uint32_t kIncrement = 22719;
    std::string plain(cipher);
    for (uint8_t& byte : AsMutableBytes(plain)) {
        const uint8_t cipherByte = byte;
        byte ^= key >> 8;
        key = static_cast<uint16_t>((cipherByte + key) * kMultiplier + kIncrement);
    }
    return plain.erase(0, skip);
}

/// A negative lenIV marks charstrings that are not encrypted.
std::string DecryptCharstring(std::string_view stored, int lenIV) {
    return lenIV < 0 ? std::string(stored) : Decrypt(stored, kCharstringKey, lenIV);
}

/// Writers of binary data see to it that its first four bytes are not all hexadecimal digits.
bool IsHexadecimal(std::string_view encrypted) {
    const std::string_view start = Trim(encrypted).substr(0, 2 * kRandomBytes);
    return std::all_of(start.begin(), start.end(), [](char c) { return quorio::HexDigitValue(c) >= 0; });
}

/// The items of the array or procedure that comes next; none unless all are numbers.
std::vector<double> ReadNumbers(PostScriptTokens& tokens) {
    if (tokens.Peek() != "[" && tokens.Peek() != "{") return {};
    tokens.Next();
    std::vector<double> numbers;
    for (std::string_view token = tokens.Next(); token != "]" && token != "}"; token = tokens.Next()) {
        const auto number = ParseDouble(token);
        if (!number) return {};
        numbers.push_back(*number);
    }
    return numbers;
}

/// Reads "256 array ... dup 65 /A put ... def". The name of a built-in encoding in its place changes nothing.
void ReadEncoding(PostScriptTokens& tokens, TPDFCharsetNames& names) {
    if (!PostScriptInteger(tokens.Peek())) return;
    for (std::string_view token = tokens.Next(); !token.empty() && token != "def" && token != "readonly";
         token = tokens.Next()) {
        if (token != "dup") continue;
        const int code = PostScriptInteger(tokens.Next()).value_or(-1);
        if (code >= 0 && code < kSimpleCodeCount && tokens.Peek().starts_with('/'))
            names[code] = tokens.Next().substr(1);
    }
}

}  // namespace

bool ReadPFBSegments(std::string_view file, Type1Portions& portions) {
    constexpr int kSegmentMark = 128;
    constexpr int kBinary = 2;
    constexpr int kEndOfFile = 3;
    portions = {};
    try {
        ByteReader reader(file);
        for (size_t index = 0; reader.U8() == kSegmentMark; ++index) {
            const int type = reader.U8();
            if (type == kEndOfFile) return true;
            const std::string_view segment = reader.Take(reader.U32LE());
            // The encrypted portion may be cut into several binary segments.
            std::string& later = index == 1 || type == kBinary ? portions.Encrypted : portions.FixedContent;
            (index == 0 ? portions.ClearText : later) += segment;
        }
    } catch (const EReadError&) {
        // The segments before the cut still serve.
    }
    return false;
}

bool ReadType1FontDict(std::string_view clearText, FontDictionary& fontDict) {
    bool isOpen = false;
    PostScriptTokens tokens(clearText);
    for (std::string_view token = tokens.Next(); !token.empty(); token = tokens.Next()) {
        isOpen = isOpen || token == "begin";
        if (!isOpen) continue;
        if (token == "/Encoding") ReadEncoding(tokens, fontDict.Encoding);
        if (token == "/FontMatrix") fontDict.SetFontMatrix(ReadNumbers(tokens));
        if (token == "/FontBBox" && fontDict.FontBBox.empty()) fontDict.FontBBox = ReadNumbers(tokens);
    }
    return isOpen;
}

std::string DecryptPrivatePortion(std::string_view encrypted) {
    // Where the clear text was measured too short, its last word is in here.
    constexpr std::string_view kLastClearWord = "eexec";
    if (const size_t word = encrypted.find(kLastClearWord); word != std::string_view::npos) {
        encrypted.remove_prefix(
            std::min(encrypted.find_first_not_of(" \t\r\n", word + kLastClearWord.size()), encrypted.size()));
    }
    if (IsHexadecimal(encrypted)) return Decrypt(DecodeHexDigits(encrypted), kPrivatePortionKey, kRandomBytes);
    return Decrypt(encrypted, kPrivatePortionKey, kRandomBytes);
}

// Subroutines are written "dup 5 23 RD <bytes> NP" and glyphs "/A 23 RD <bytes> ND", where RD is a procedure that the
// font defines under a name of its choice to read that many bytes.
//
// "/CharStrings 228 dict" only makes room: a PostScript dictionary grows as it is filled, so the glyphs may be fewer
// than that number, as they are in many subsets, or more. All of them are read, whatever it says.
std::unique_ptr<Type1Font> Type1Font::Read(std::string_view privateText) {
    auto font = std::make_unique<Type1Font>();
    int lenIV = kRandomBytes;
    bool hasCharStrings = false;
    std::string_view readProcedure, lastDefined, key, length;

    PostScriptTokens tokens(privateText);
    for (std::string_view token = tokens.Next(); !token.empty(); token = tokens.Next()) {
        if (token == "/lenIV") lenIV = PostScriptInteger(tokens.Peek()).value_or(lenIV);
        hasCharStrings = hasCharStrings || token == "/CharStrings";
        if (token == "{" && length.starts_with('/')) lastDefined = length.substr(1);
        if (token == "readstring" && readProcedure.empty()) readProcedure = lastDefined;

        const bool reads = token == "RD" || token == "-|" || token == readProcedure;
        if (const int size = reads ? ParseInt(length).value_or(-1) : -1; size >= 0) {
            const auto stored = tokens.TakeBinary(size);
            if (!stored) {
                font->FComplete = false;
                break;
            }
            font->AddCode(key, DecryptCharstring(*stored, lenIV));
        }
        key = std::exchange(length, token);
    }
    return hasCharStrings ? std::move(font) : nullptr;
}

void Type1Font::AddCode(std::string_view key, std::string code) {
    if (key.starts_with('/')) {
        FGlyphsByName.try_emplace(std::string(key.substr(1)), GlyphCount());
        FGlyphs.push_back({std::string(key.substr(1)), std::move(code)});
    } else {
        FSubrs.try_emplace(PostScriptInteger(key).value_or(FSubrs.size()), std::move(code));
    }
}

std::optional<int> Type1Font::FindGlyph(std::string_view name) const {
    const auto glyph = FGlyphsByName.find(std::string(name));
    if (glyph == FGlyphsByName.end()) return std::nullopt;
    return glyph->second;
}

std::string_view Type1Font::Subroutine(int number) const {
    const auto subroutine = FSubrs.find(number);
    return subroutine == FSubrs.end() ? std::string_view() : subroutine->second;
}

GlyphOutline Type1Font::DecodeGlyph(int glyph) const {
    return DecodeType1Charstring(*this, glyph);
}

}  // namespace quorio::pdf
