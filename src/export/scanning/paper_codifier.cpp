/*
 * Finds paper sheets by searching two tables whose indexes are separate codes: A4 is 4 in
 * `Formato` but 1 in the TWAIN names. A search that fails gives -1, which the methods pass on or
 * turn into nothing or 0. No state is kept between calls.
 */
#include "export/scanning/paper_codifier.h"

#include <algorithm>

#include "base/errors.h"
#include "base/index_of.h"
#include "base/text.h"

namespace quorio {
namespace {

// The position is the TWAIN code, so entries must not be moved or dropped. "B5" stands at both 2
// and 29.
constexpr std::array<std::string_view, 54> kTwainNames = {
    "MAXAREA", "A4",    "B5",    "LETTER", "LEGAL", "A5",    "B4",    "B6",    "B",         "LEDGER",      "EXECUTIVE",
    "A3",      "B3",    "A6",    "C4",     "C5",    "C6",    "A0x4",  "A0x2",  "A0",        "A1",          "A2",
    "A7",      "A8",    "A9",    "A10",    "B0",    "B1",    "B2",    "B5",    "B7",        "B8",          "B9",
    "B10",     "JISB0", "JISB1", "JISB2",  "JISB3", "JISB4", "JISB6", "JISB7", "JISB8",     "JISB9",       "JISB10",
    "C0",      "C1",    "C2",    "C3",     "C7",    "C8",    "C9",    "C10",   "STATEMENT", "BUSINESSCARD"};

constexpr int kLedgerCode = 9;
constexpr int kB5Code = 29;  // of the two codes of that name, the one that we give

int IndexOfName(std::string_view name) {
    return IndexWhere(TPaperCodifier::Formato, [&](const TPaperInfo& paper) { return paper.Name == name; });
}

}  // namespace

std::optional<TPaperInfo> TPaperCodifier::NameToInfo(std::string_view name) {
    const int index = IndexOfName(name);
    return index < 0 ? std::nullopt : std::optional(Formato[index]);
}

int TPaperCodifier::NameToCode(std::string_view name) {
    return std::max(IndexOfName(name), 0);
}

// The match is exact and minds the orientation: 8.27 by 11.69 gives 4, but 11.69 by 8.27 gives 0,
// as any unknown size does.
int TPaperCodifier::SizeToCode(double width, double height) {
    const auto hasSize = [&](const TPaperInfo& paper) { return paper.Width == width && paper.Height == height; };
    return std::max(IndexWhere(Formato, hasSize), 0);
}

TPaperInfo TPaperCodifier::CodeToInfo(int code) {
    if (code < 0 || code >= TotaleFormati) throw ERangeError();
    return Formato[code];
}

std::string_view TPaperCodifier::TwainCodeToName(int twainCode) {
    // The table itself keeps "LEDGER", because `NameToTwainCode` searches it.
    if (twainCode == kLedgerCode) return "LEDEGER";  // callers may compare with this spelling
    return twainCode >= 0 && twainCode < std::ssize(kTwainNames) ? kTwainNames[twainCode] : "";
}

int TPaperCodifier::NameToTwainCode(std::string_view name) {
    // The search alone would stop at 2 for "B5" and find no "JISB5".
    if (SameText(name, "B5") || SameText(name, "JISB5")) return kB5Code;
    return IndexWhere(kTwainNames, [&](std::string_view known) { return SameText(known, name); });
}

}  // namespace quorio
