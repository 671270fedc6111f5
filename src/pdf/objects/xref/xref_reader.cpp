#include "pdf/objects/xref/xref_reader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/text.h"
#include "pdf/objects/structure.h"
#include "pdf/objects/syntax.h"
#include "pdf/objects/xref/xref_sections.h"

namespace quorio::pdf {
namespace {

using namespace std::string_view_literals;

constexpr size_t kNotFound = std::string_view::npos;

/// The last "%%EOF", or what is left of it in a file that lost its last bytes.
std::optional<int64_t> FindEndMark(FileWindow& file) {
    constexpr int64_t kTailSize = 10;
    constexpr std::string_view kCutMark = "%%E";
    const bool endsWithMark = Contains(file.Read(file.End() - kTailSize, kTailSize), kCutMark);
    return file.FindLast(endsWithMark ? kCutMark : "%%EOF", file.End());
}

/// The number on the last line that holds more than a comment.
int64_t NumberOnLastLine(std::string_view text) {
    for (;;) {
        const size_t lineEnd = text.find_last_of("\r\n\0"sv);
        const std::string_view line = text.substr(lineEnd + 1);
        const std::string_view content = Trim(line.substr(0, line.find('%')));
        if (!content.empty() || lineEnd == kNotFound) return ParseInt64(content).value_or(0);
        text = text.substr(0, lineEnd);
    }
}

/// Whether "12 0" stands before `position`, on a line of its own or after white space.
bool IsAfterObjectNumbers(FileWindow& file, int64_t position) {
    constexpr int64_t kMaxNumbersSize = 20;
    const int64_t size = std::min(kMaxNumbersSize, position);
    std::string_view text = file.Read(position - size, size);
    for (int number = 0; number < 2; ++number) {
        const size_t digits = text.size() - std::min(text.size(), text.find_last_not_of("0123456789") + 1);
        if (digits == 0) return false;
        text.remove_suffix(digits);
        if (number == 0 && !text.ends_with(' ')) return false;
        if (number == 0) text.remove_suffix(1);
    }
    return text.empty() || IsPDFWhiteSpace(text.back()) || text.back() == '\n' || text.back() == '\r';
}

struct SectionStart {
    bool isTable;
    int64_t body;  ///< the position after "xref" or " obj"
};

/// Offsets are often a few bytes off, so the keyword is looked for on both sides of `position`.
std::optional<SectionStart> FindKeywordNear(FileWindow& file, int64_t position) {
    constexpr int64_t kReachBefore = 10;
    constexpr int64_t kReach = 40;
    constexpr std::string_view kTable = "xref";
    constexpr std::string_view kObject = " obj";

    const int64_t start = std::max(position, kReachBefore) - kReachBefore;
    const std::string_view text = file.Read(start, kReach);
    const size_t object = text.find(kObject);
    size_t table = text.find(kTable);
    if (table != kNotFound && text.substr(0, table).ends_with("start")) table = kNotFound;

    if (table < object) return SectionStart{true, start + static_cast<int64_t>(table + kTable.size())};
    if (table != kNotFound || object == kNotFound) return std::nullopt;
    return SectionStart{false, start + static_cast<int64_t>(object + kObject.size())};
}

std::optional<SectionStart> FindSection(FileWindow& file, int64_t position) {
    constexpr int64_t kMaxPadding = 20 * 1024;
    if (const auto section = FindKeywordNear(file, position)) return section;
    const size_t padding = file.Read(position, kMaxPadding).find_first_not_of("\0\t\n\f\r "sv);
    if (padding == kNotFound) return std::nullopt;
    return FindKeywordNear(file, position + static_cast<int64_t>(padding) + 1);
}

std::optional<int64_t> PositionIn(const TPDFDictionary& trailer, std::string_view key) {
    const auto* number = trailer.Get<TPDFNumeric>(key);
    return number ? std::optional(number->AsInt64()) : std::nullopt;
}

}  // namespace

/// Where a section leads.
struct TPDFXRefReader::Links {
    bool isTable;
    std::optional<int64_t> prev;
    std::optional<int64_t> hybridStream;
};

int64_t TPDFXRefReader::FindXRefPos() {
    constexpr std::string_view kKeyword = "startxref";
    const std::optional<int64_t> endMark = FindEndMark(FFile);
    const std::optional<int64_t> keyword = endMark ? FFile.FindLast(kKeyword, *endMark) : std::nullopt;
    if (!keyword) return 0;
    const int64_t start = *keyword + std::ssize(kKeyword);
    return NumberOnLastLine(FFile.Read(start, *endMark - start));
}

bool TPDFXRefReader::HasObjectsAfterEnd() {
    constexpr std::string_view kKeyword = " obj";
    const std::optional<int64_t> endMark = FindEndMark(FFile);
    if (!endMark) return false;
    for (auto at = FFile.Find(kKeyword, *endMark); at; at = FFile.Find(kKeyword, *at + std::ssize(kKeyword))) {
        if (IsAfterObjectNumbers(FFile, *at)) return true;
    }
    return false;
}

bool TPDFXRefReader::ReadXRef(int64_t start) {
    VisitedSet<int64_t> followed;
    VisitedSet<int64_t> hybridSections;
    std::vector<int64_t> chain{start};
    while (const std::optional<Links> links = ReadSection(chain.back())) {
        ReadHybridSections(links->hybridStream, hybridSections);
        if (!links->prev) return true;
        const int64_t prev = *links->prev;
        if (links->isTable && std::exchange(FLastStartPos, prev) == prev) break;
        if (prev <= 0) return true;
        if (!followed.Enter(prev)) break;
        ++FPrevCount;
        chain.push_back(prev);
    }
    // A section without its predecessors is of no use either.
    for (; !chain.empty(); chain.pop_back()) {
        if (chain.back() >= 0) OnXRefRead(-chain.back());
    }
    return false;
}

/// The table that names these sections can be used without them, so their failure is only reported.
void TPDFXRefReader::ReadHybridSections(std::optional<int64_t> position, VisitedSet<int64_t>& visited) {
    if (position) FHybrid = true;
    while (position > 0 && visited.Enter(*position)) {
        const std::optional<Links> links = ReadSection(*position);
        if (!links) return OnXRefRead(-*position);
        position = links->prev;
        if (position > 0) ++FPrevCount;
    }
}

std::optional<TPDFXRefReader::Links> TPDFXRefReader::ReadSection(int64_t position) {
    OnXRefRead(position);
    const std::optional<SectionStart> section = FindSection(FFile, position);
    if (!section) return std::nullopt;
    if (!section->isTable) FHasXRefStream = true;

    TPDFStructure structure;
    const TPDFDictionary* trailer = section->isTable
                                        ? ReadXRefTable(FFile, section->body, structure, OnXRefItem, FSubsectionCount)
                                        : ReadXRefStream(FFile, section->body, structure, OnXRefItem);
    if (!trailer) return std::nullopt;
    OnXRefTrailer(trailer->Output());
    return Links{section->isTable, PositionIn(*trailer, "Prev"),
                 section->isTable ? PositionIn(*trailer, "XRefStm") : std::nullopt};
}

}  // namespace quorio::pdf
