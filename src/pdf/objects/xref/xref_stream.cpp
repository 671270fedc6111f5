/*
 * Decodes a cross-reference stream into entries. ReadXRefStream decodes the dictionary after
 * "obj", finds where the data starts, and has ReadData unpack all of it before ReportEntries cuts
 * it into records, so data that fails to decode reports nothing. EntryLayout knows the field
 * widths, and the ranges of object numbers come from the dictionary. On the way to the caller's
 * `report`, the section's own entry may be corrected.
 */
#include <algorithm>
#include <array>
#include <limits>

#include "base/byte_reader.h"
#include "base/errors.h"
#include "base/text.h"
#include "pdf/objects/stream_extent.h"
#include "pdf/objects/structure.h"
#include "pdf/objects/xref/xref_sections.h"

namespace quorio::pdf {
namespace {

/// What is read beyond the first "stream", which may only be a word in one of the dictionary's strings.
constexpr int64_t kHeadMargin = 20 * 1024;

/// The sizes of an entry's three fields.
class EntryLayout {
public:
    // A missing or short /W leaves the widths at zero, which IsEmpty then shows; elements after
    // the third are ignored.
    explicit EntryLayout(const TPDFArray* widths) {
        if (!widths || widths->Count() < std::ssize(FWidths)) return;
        for (int i = 0; i < std::ssize(FWidths); ++i) FWidths[i] = widths->IntAt(i);
    }

    // Entries without a readable field take no bytes, so the data would never reach its end and
    // stop a range.
    bool IsEmpty() const { return std::none_of(FWidths.begin(), FWidths.end(), IsReadable); }

    // With /W [1 2 1] the bytes 01 04 D2 00 are type 1, offset 1234 and generation 0. The fields
    // must be read in this order, since each read moves `data` on.
    XRefEntry Read(ByteReader& data) const {
        constexpr std::array kTypes{kXRefFree, kXRefInUse, kXRefCompressed};
        // A type field of width 0 is left out of the data, and stands for an object in use.
        const uint64_t type = FWidths[0] == 0 ? 1 : ReadField(data, FWidths[0]);
        const auto second = static_cast<int64_t>(ReadField(data, FWidths[1]));
        const auto third = static_cast<int>(ReadField(data, FWidths[2]));
        // An unknown type is reported too, after its fields have been read, so that the next entry
        // starts at the right byte.
        return type < kTypes.size() ? XRefEntry{second, third, kTypes[type]} : XRefEntry{0, 0, kXRefUnknown};
    }

private:
    static bool IsReadable(int width) { return width > 0 && width <= static_cast<int>(sizeof(uint64_t)); }

    // High byte first. Bytes missing at the end count as zero: 01 02 in a field of three gives
    // 0x010200.
    static uint64_t ReadField(ByteReader& data, int width) {
        uint64_t value = 0;
        for (int i = 0; IsReadable(width) && i < width; ++i) value = value << 8 | (data.AtEnd() ? 0 : data.U8());
        return value;
    }

    std::array<int, 3> FWidths{};
};

/// The number in the "12 0 obj" that ends at `position`; 0 when there is none.
int ObjectNumberBefore(FileWindow& file, int64_t position) {
    constexpr int64_t kMaxHeaderSize = 21;
    constexpr std::string_view kEnding = " 0 obj";
    // Close to the start of the file there may be fewer bytes than that before `position`.
    const int64_t size = std::min(kMaxHeaderSize, position);
    std::string_view text = file.Read(position - size, size);
    if (!text.ends_with(kEnding)) return 0;
    text.remove_suffix(kEnding.size());
    // When digits are all that is left, the search gives npos, and npos + 1 is 0: the whole text
    // is the number.
    return ParseInt(text.substr(text.find_last_not_of("0123456789") + 1)).value_or(0);
}

/// Some writers put the stream's own number where its offset belongs.
bool HoldsNumberForOffset(FileWindow& file, int objNum, const XRefEntry& entry) {
    // An object 12 may really lie at offset 12, but then its digits stand there.
    const std::string digits = std::to_string(objNum);
    return entry.T == kXRefInUse && entry.N == objNum && file.Read(entry.N, std::ssize(digits)) != digits;
}

/// Nothing when the data would decode beyond the limit: such a section is damaged.
std::optional<std::string> ReadData(FileWindow& file, int64_t start, TPDFDictionary& dictionary,
                                    TPDFStructure& structure) {
    // An indirect /Length cannot be looked up before the cross-references are known.
    const auto* length = As<TPDFNumeric>(dictionary.GetRaw("Length"));
    // Without "endstream" the size is 0.
    const int64_t size = length ? length->AsInt64() : file.Find("endstream", start).value_or(start) - start;
    try {
        return structure.NewStreamWithDict(std::string(file.Read(start, size)), &dictionary)->GetDecodedStream();
    } catch (const ELimitError&) {
        return std::nullopt;
    }
}

void ReportEntries(const TPDFDictionary& dictionary, ByteReader data, const TPDFXRefItemEvent& report) {
    const EntryLayout layout(dictionary.Get<TPDFArray>("W"));
    if (layout.IsEmpty()) return;
    // The ranges share `data`, so a range goes on where the one before it stopped. /Index [0 1 5
    // 3] gives the first record to object 0 and the next three to 5, 6 and 7.
    const auto reportRange = [&](int64_t first, int64_t count) {
        // Keeps the object number within an int, whatever count the file claims.
        const int64_t end = std::min<int64_t>(first + count, std::numeric_limits<int>::max());
        for (int64_t objNum = first; objNum < end && !data.AtEnd(); ++objNum) {
            report(static_cast<int>(objNum), layout.Read(data));
        }
    };
    if (const auto* index = dictionary.Get<TPDFArray>("Index")) {
        // A last number without a partner is ignored.
        for (int i = 0; i + 1 < index->Count(); i += 2) reportRange(index->IntAt(i), index->IntAt(i + 1));
    } else {
        reportRange(0, dictionary.IntValue("Size"));
    }
}

}  // namespace

TPDFDictionary* ReadXRefStream(FileWindow& file, int64_t position, TPDFStructure& structure,
                               const TPDFXRefItemEvent& report) {
    const int ownNumber = ObjectNumberBefore(file, position);
    const std::optional<int64_t> keyword = file.Find("stream", position);
    if (!keyword) return nullptr;
    const std::string_view head = file.Read(position, *keyword - position + kHeadMargin);
    const TPDFDecoded decoded = structure.DecodeWithLength(head);
    auto* dictionary = As<TPDFDictionary>(decoded.Object);
    if (!dictionary || dictionary->DictType() != "XRef" || !dictionary->Get<TPDFNumeric>("Size")) return nullptr;

    // Without the keyword no entries are reported, but the dictionary is still returned, and its
    // links can be followed.
    if (const std::optional<std::string_view> rest = AfterStreamKeyword(head.substr(decoded.Length))) {
        // `rest` is the tail of `head`, so the difference in size is what precedes the data: 20600
        // bytes with 20500 left put it 100 after `position`.
        const int64_t dataStart = position + std::ssize(head) - std::ssize(*rest);
        const std::optional<std::string> data = ReadData(file, dataStart, *dictionary, structure);
        if (!data) return nullptr;
        ReportEntries(*dictionary, ByteReader(*data), [&](int objNum, XRefEntry entry) {
            if (objNum == ownNumber && HoldsNumberForOffset(file, objNum, entry)) entry.N = dataStart;
            report(objNum, entry);
        });
    }
    return dictionary;
}

}  // namespace quorio::pdf
