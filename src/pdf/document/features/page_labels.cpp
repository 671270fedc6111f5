/*
 * Writes and reads the number tree under PageLabels in the catalogue. Its keys are page indexes
 * from 0, while callers count pages from 1, so AddPageLabelEntry and GetPageLabel both shift by
 * one. To make a label, GetPageLabel finds the range that covers the page, works out the page's
 * number in it, and lets NumberText spell that in the range's style.
 */
#include "pdf/document/features/page_labels.h"

#include <algorithm>
#include <optional>

#include "base/text.h"
#include "pdf/document/document.h"
#include "pdf/document/features/key_trees.h"
#include "pdf/objects/text_strings.h"

namespace quorio::pdf {
namespace {

/// Beyond this, numerals and letters would fill pages.
constexpr int64_t kMaxSpeltNumber = 99999;

std::string RomanNumeral(int64_t number) {
    struct Numeral {
        int Value;
        std::string_view Text;
    };
    constexpr Numeral kNumerals[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                     {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                                     {5, "V"},    {4, "IV"},   {1, "I"}};
    std::string text;
    // Takes the largest value that still fits, as often as it fits. The subtractive pairs stand in
    // the table in their order of size, so 1994 gives M, CM, XC and IV.
    for (const Numeral& numeral : kNumerals) {
        for (; number >= numeral.Value; number -= numeral.Value) text += numeral.Text;
    }
    return text;
}

/// A to Z, then AA to ZZ, and so on.
std::string Letters(int64_t number) {
    constexpr int kLetterCount = 26;
    // The letter is repeated, not counted on as in a spreadsheet: 27 gives AA, 28 gives BB (27 /
    // 26 + 1 = 2 copies of letter 1) and 53 gives AAA.
    return std::string((number - 1) / kLetterCount + 1, static_cast<char>('A' + (number - 1) % kLetterCount));
}

/// Nothing for an unknown style.
std::optional<std::string> NumberText(std::string_view style, int64_t number) {
    if (style.empty()) return "";
    const bool isRoman = SameText(style, "R");
    if (style != "D" && !isRoman && !SameText(style, "A")) return std::nullopt;
    // Roman numerals and letters have no form for zero or less, so such numbers come out in
    // decimal, as do those that are too long to spell.
    if (style == "D" || number < 1 || number > kMaxSpeltNumber) return std::to_string(number);
    const std::string text = isRoman ? RomanNumeral(number) : Letters(number);
    return style == "r" || style == "a" ? LowerCase(text) : text;
}

}  // namespace

void AddPageLabelEntry(TPDFDocument& document, int start, std::string_view style, int offset,
                       std::u16string_view prefix) {
    if (start < 1) return;
    TPDFDictionary& catalogue = *document.RootDict();
    if (catalogue.Get<TPDFDictionary>("PageLabels") == nullptr) {
        catalogue.Add("PageLabels", document.NewObjRef(document.Structure().NewDictionary()));
    }
    TPDFDictionary* range = document.Structure().NewDictionary();
    if (!style.empty()) range->AddName("S", style);
    if (!prefix.empty()) range->AddText("P", prefix);
    if (offset > 0) range->AddNumber("St", offset);
    AddToNumberTree(*catalogue.Get<TPDFDictionary>("PageLabels"), start - 1, range);
}

void ClearPageLabels(TPDFDocument& document) {
    document.RootDict()->PurgeKey("PageLabels");
}

std::u16string GetPageLabel(TPDFDocument& document, int page) {
    auto* tree = document.RootDict()->Get<TPDFDictionary>("PageLabels");
    if (tree == nullptr) return BytesToUnicode(std::to_string(page));

    const TPDFNumTreeList ranges = ReadNumberTree(*tree);
    // Going backwards, the first range whose key is below the page is the one that covers it; this
    // relies on the list being in ascending order. An entry that is no dictionary or has an
    // unknown style is passed over for an earlier one.
    for (auto entry = ranges.rbegin(); entry != ranges.rend(); ++entry) {
        const auto* range = ResolveAs<TPDFDictionary>(entry->Value);
        if (range == nullptr || entry->Key >= page) continue;
        const auto* first = range->Get<TPDFNumeric>("St");
        constexpr int64_t kFarFromOverflow = int64_t{1} << 62;
        // The file may hold any first number, so it is limited to leave room for the sum below.
        const int64_t firstNumber =
            first != nullptr ? std::clamp(first->AsInt64(), -kFarFromOverflow, kFarFromOverflow) : 1;
        // With a range at key 4 and a first number of 3, page 7 gets 3 + 7 - 1 - 4 = 5.
        if (const auto number = NumberText(range->NameValue("S"), firstNumber + page - 1 - entry->Key)) {
            return range->TextValue("P") + BytesToUnicode(*number);
        }
    }
    return {};
}

}  // namespace quorio::pdf
