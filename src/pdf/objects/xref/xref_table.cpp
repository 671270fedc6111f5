#include <algorithm>
#include <limits>

#include "base/text.h"
#include "pdf/objects/structure.h"
#include "pdf/objects/xref/xref_sections.h"

namespace quorio::pdf {
namespace {

constexpr std::string_view kTrailer = "trailer";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kSeparators = " \r\n";
constexpr int64_t kMaxHeaderSize = 30;
constexpr int64_t kMaxTrailerSize = 10 * 1024;

// An entry is "oooooooooo ggggg t". The two separators that should follow it are often one or three.
constexpr size_t kOffsetSize = 10;
constexpr size_t kGenerationStart = 11;
constexpr size_t kGenerationSize = 5;
constexpr size_t kEntrySize = 18;

struct Subsection {
    int64_t first;
    int count;
};

/// The first position at or after `position` that is neither a separator nor in a comment. A comment runs to the end
/// of its line, and is white space in a table as anywhere else in a file.
int64_t SkipBlank(FileWindow& file, int64_t position) {
    for (;;) {
        position = file.Skip(kSeparators, position);
        if (file.Read(position, 1) != "%") return position;
        position = file.SkipTo("\r\n", position);
    }
}

/// Removes everything up to the end of the next run of digits, and gives their value.
std::optional<int> TakeNumber(std::string_view& text) {
    text.remove_prefix(std::min(text.find_first_of(kDigits), text.size()));
    const std::string_view digits = text.substr(0, text.find_first_not_of(kDigits));
    text.remove_prefix(digits.size());
    return ParseInt(digits);
}

/// Reads "first count" and moves to the first entry; nothing where the entries end.
std::optional<Subsection> ReadSubsectionHeader(FileWindow& file, int64_t& position) {
    const int64_t start = SkipBlank(file, position);
    std::string_view text = file.Read(start, kMaxHeaderSize);
    text = text.substr(0, text.find(kTrailer));

    const size_t available = text.size();
    const std::optional<int> first = TakeNumber(text);
    const std::optional<int> count = TakeNumber(text);
    if (!first || count <= 0) return std::nullopt;
    // Whatever else stands before the first entry is passed over.
    position = SkipBlank(file, start + static_cast<int64_t>(available - text.size()));
    std::string_view rest = file.Read(position, kMaxHeaderSize);
    rest = rest.substr(0, rest.find(kTrailer));
    position =
        file.Skip(kSeparators, position + static_cast<int64_t>(std::min(rest.find_first_of(kDigits), rest.size())));
    return Subsection{*first, *count};
}

std::optional<XRefEntry> ParseEntry(std::string_view text) {
    if (text.size() < kEntrySize) return std::nullopt;
    const int64_t offset = ParseInt64(Trim(text.substr(0, kOffsetSize))).value_or(-1);
    const int generation = ParseInt(Trim(text.substr(kGenerationStart, kGenerationSize))).value_or(-1);
    if (offset < 0 || generation < 0) return std::nullopt;
    return XRefEntry{offset, generation, text[kEntrySize - 1]};
}

void ReadEntries(FileWindow& file, int64_t& position, Subsection subsection, const TPDFXRefItemEvent& report) {
    for (int i = 0; i < subsection.count; ++i) {
        const std::string_view text = file.Read(position, kEntrySize + kTrailer.size());
        if (const std::optional<XRefEntry> entry = ParseEntry(text)) {
            // Some writers number the table from 1 although it begins with the head of the free list, object 0.
            if (i == 0 && subsection.first == 1 && entry->N == 0 && entry->G == kFreeListGeneration)
                subsection.first = 0;
            const int64_t objNum = subsection.first + i;
            if (objNum <= std::numeric_limits<int>::max()) report(static_cast<int>(objNum), *entry);
        } else if (text.empty() || Contains(text, kTrailer)) {
            return;
        }
        position = SkipBlank(file, position + static_cast<int64_t>(kEntrySize));
    }
}

TPDFDictionary* ReadTrailer(FileWindow& file, int64_t position, TPDFStructure& structure) {
    const std::optional<int64_t> keyword = file.Find(kTrailer, position);
    if (!keyword) return nullptr;
    const std::string_view text = file.Read(*keyword + std::ssize(kTrailer), kMaxTrailerSize);
    return Contains(text, ">>") ? As<TPDFDictionary>(structure.Decode(text)) : nullptr;
}

}  // namespace

TPDFDictionary* ReadXRefTable(FileWindow& file, int64_t position, TPDFStructure& structure,
                              const TPDFXRefItemEvent& report, int& subsectionCount) {
    while (const std::optional<Subsection> subsection = ReadSubsectionHeader(file, position)) {
        ++subsectionCount;
        ReadEntries(file, position, *subsection, report);
    }
    return ReadTrailer(file, position, structure);
}

}  // namespace quorio::pdf
