/*
 * Splits CMap text into tokens and reports each mapping or code-space entry to a callback, without
 * storing any mappings itself. Scanner::Run walks the top level, noting the type and parent name,
 * and hands each known block to ReadBlock, which passes arrays on to ReadArray. All three move
 * through the text with the shared current token, so each continues where the last one stopped.
 * Tokens are views into the caller's text, which must outlive the scan.
 */
#include "pdf/fonts/cmaps/cmap_scanner.h"

#include <algorithm>

#include "base/text.h"

namespace quorio::pdf {
namespace {

constexpr int kHexadecimal = 16;
constexpr size_t kDigitsPerUnit = 4;
constexpr size_t kSingleByteTokenLength = std::string_view("<00>").size();

struct BlockSyntax {
    std::string_view Begin;
    std::string_view End;
    CMapBlock Kind;
    bool HasLastCode;
};

// Words of blocks not listed here, such as beginnotdefrange, pass through Run as ordinary tokens,
// and their entries are never reported.
constexpr BlockSyntax kBlocks[] = {
    {"begincodespacerange", "endcodespacerange", CMapBlock::Codespace, true},
    {"beginbfchar", "endbfchar", CMapBlock::Text, false},
    {"beginbfrange", "endbfrange", CMapBlock::Text, true},
    {"begincidchar", "endcidchar", CMapBlock::CID, false},
    {"begincidrange", "endcidrange", CMapBlock::CID, true},
};

bool IsBlank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// A slash does not end a word, so a name written directly after another stays in the same token.
bool EndsWord(char c) {
    return IsBlank(c) || c == '%' || c == '[' || c == ']' || c == '<';
}

// Needs a token of at least two characters, which IsHexToken ensures: the shortest it accepts is
// <>.
std::string_view HexDigits(std::string_view token) {
    return Trim(token.substr(1, token.size() - 2));
}

class Tokens {
public:
    explicit Tokens(std::string_view text) : FRest(text) {}

    /// Empty at the end of the text, and for a token that the end cuts short.
    std::string_view Next() {
        SkipBlanksAndComments();
        const size_t length = FRest.empty() ? std::string_view::npos : TokenLength();
        // A length of npos, or one past the end as for a dictionary closed by a single bracket,
        // means that the token is cut short. Clearing the rest makes all later calls return empty
        // too. A final word with nothing after it is also lost, which is harmless for endcmap
        // because an empty token stops the scan as well.
        if (length > FRest.size()) return FRest = {};
        const std::string_view token = FRest.substr(0, length);
        FRest.remove_prefix(length);
        return token;
    }

private:
    void SkipBlanksAndComments() {
        while (!FRest.empty() && (IsBlank(FRest[0]) || FRest[0] == '%')) {
            // A comment is removed up to its line break, which the next round drops as a blank.
            // The minimum covers a comment that runs to the end of the text.
            FRest.remove_prefix(FRest[0] == '%' ? std::min(FRest.find_first_of("\r\n"), FRest.size()) : 1);
        }
    }

    size_t TokenLength() const {
        if (FRest[0] == '[' || FRest[0] == ']') return 1;
        if (FRest[0] == '<') {
            const size_t close = FRest.find('>');
            if (close == std::string_view::npos) return close;
            return close + (FRest.starts_with("<<") ? 2 : 1);  // a dictionary is one token
        }
        const auto* end = std::find_if(FRest.begin(), FRest.end(), EndsWord);
        return end == FRest.end() ? std::string_view::npos : end - FRest.begin();
    }

    std::string_view FRest;
};

class Scanner {
public:
    Scanner(std::string_view text, const std::function<void(const CMapEntry&)>& visit) : FTokens(text), FVisit(visit) {}

    CMapHeader Run() {
        CMapHeader header;
        bool hasBegun = false;
        // Operands come before their operator, as in "2 beginbfchar", so the token before the
        // current one is kept. After a block it is the token at which ReadBlock stopped.
        for (std::string_view previous; Advance(); previous = FToken) {
            if (previous == "/CMapType") header.Type = FToken;
            // The name loses its leading slash. The check for an empty token matters because
            // substr(1) throws on an empty view.
            if (FToken == "usecmap" && !previous.empty()) header.Parent = previous.substr(1);
            if (FToken == "begincmap") hasBegun = true;
            const auto* block = std::find_if(std::begin(kBlocks), std::end(kBlocks),
                                             [&](const BlockSyntax& syntax) { return syntax.Begin == FToken; });
            if (block != std::end(kBlocks)) ReadBlock(*block, hasBegun ? ParseInt(previous).value_or(0) : 0);
        }
        return header;
    }

private:
    /// Moves to the next token; false from the end of the CMap on.
    bool Advance() {
        // The scanner stays on endcmap once it is reached, so the nested loops all stop there and
        // nothing after it is read.
        if (FToken != "endcmap") FToken = FTokens.Next();
        return !FToken.empty() && FToken != "endcmap";
    }

    // Callers must stop at the first false: another call would step over the block's end word and
    // read on.
    bool AdvanceWithin(const BlockSyntax& block) { return Advance() && FToken != block.End; }

    void ReadBlock(const BlockSyntax& block, int64_t announced) {
        // An array range uses up one of the announced entries, whatever its length. After "2
        // beginbfchar" a third entry is still reported, but with IsAnnounced false.
        for (; AdvanceWithin(block); --announced) {
            const std::string_view first = FToken;
            // In a block without last codes the current token is still the first code, so First
            // and Last below come out equal.
            if (block.HasLastCode && !AdvanceWithin(block)) return;
            // The code length is the number of digits halved and rounded up, so <8EA1A1A1> takes 4
            // bytes; a decimal code gets 0. The two ends are compared by their written length,
            // brackets included.
            CMapEntry entry{.Kind = block.Kind,
                            .First = ParseCode(first),
                            .Last = ParseCode(FToken),
                            .IsSingleByte = IsHexToken(first) && first.size() == kSingleByteTokenLength,
                            .CodeLength = IsHexToken(first) ? static_cast<int>((HexDigits(first).size() + 1) / 2) : 0,
                            .HasOneCodeLength = first.size() == FToken.size(),
                            .IsAnnounced = announced > 0};
            if (block.Kind != CMapBlock::Codespace) {
                if (!AdvanceWithin(block)) return;
                entry.Target = FToken;
            }
            if (entry.Target != "[") {
                FVisit(entry);
            } else if (block.Kind != CMapBlock::Text || !ReadArray(block, entry)) {
                return;
            }
        }
    }

    /// False when the block ends before the array does.
    bool ReadArray(const BlockSyntax& block, const CMapEntry& range) {
        // Elements go to consecutive codes: <0010> <0012> [<0041> <0042> <0043>] maps 0x10, 0x11
        // and 0x12 in turn. Surplus elements are skipped but still read, so that the block resumes
        // after the bracket. The 64-bit counter cannot wrap to 0 after 0xFFFFFFFF.
        for (uint64_t code = range.First.value_or(0); AdvanceWithin(block); ++code) {
            if (FToken == "]") return true;
            if (!range.First || !range.Last || code > *range.Last) continue;
            const auto single = static_cast<uint32_t>(code);
            FVisit({.Kind = range.Kind,
                    .First = single,
                    .Last = single,
                    .Target = FToken,
                    .HasOneCodeLength = true,
                    .IsAnnounced = range.IsAnnounced});
        }
        return false;
    }

    Tokens FTokens;
    // Held by reference, so the callback must outlive the scanner; ScanCMap uses the scanner
    // within a single expression.
    const std::function<void(const CMapEntry&)>& FVisit;
    std::string_view FToken;
};

}  // namespace

CMapHeader ScanCMap(std::string_view text, const std::function<void(const CMapEntry&)>& visit) {
    return Scanner(text, visit).Run();
}

bool IsHexToken(std::string_view token) {
    return token.starts_with('<') && token.ends_with('>');
}

// Brackets select the base: <0279> and 633 are the same number. Negative numbers are refused.
std::optional<uint32_t> ParseCode(std::string_view token) {
    const auto value = IsHexToken(token) ? ParseInt64(HexDigits(token), kHexadecimal) : ParseInt64(token);
    if (!value || *value < 0) return std::nullopt;
    return static_cast<uint32_t>(*value);
}

std::optional<std::u16string> ParseHexUnits(std::string_view token) {
    std::u16string units;
    // Takes four digits per unit, so <00660066> gives two units, and fewer than four digits left
    // at the end are dropped. One unreadable group rejects the whole target.
    for (auto digits = HexDigits(token); digits.size() >= kDigitsPerUnit; digits.remove_prefix(kDigitsPerUnit)) {
        const auto unit = ParseInt(digits.substr(0, kDigitsPerUnit), kHexadecimal);
        if (!unit || *unit < 0) return std::nullopt;
        units += static_cast<char16_t>(*unit);
    }
    return units;
}

}  // namespace quorio::pdf
