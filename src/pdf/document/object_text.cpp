#include "pdf/document/object_text.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "base/text.h"
#include "pdf/objects/stream_extent.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

using namespace std::string_view_literals;

constexpr size_t kNotFound = std::string_view::npos;
constexpr std::string_view kObj = "obj";
constexpr std::string_view kEndStream = "endstream";
constexpr int kExactDecimals = 10;

/// How much else may stand between two tokens that belong together.
constexpr size_t kMaxGap = 1024;

/// How many zeros in front of a number are passed over: several times the thousands that some writers pad a header
/// with, and few enough that a file whose every entry points into a long run of them costs little to read.
constexpr size_t kMaxZeroPadding = 16 * 1024;

/// More digits than any object number or generation has.
constexpr size_t kMaxNumberSize = 20;

constexpr std::string_view kDigits = "0123456789";

void SkipWhiteSpace(std::string_view& text) {
    size_t count = 0;
    while (count < std::min(text.size(), kMaxGap) && IsPDFWhiteSpace(text[count])) ++count;
    text.remove_prefix(count);
}

/// The length of the run of `bytes` at the start of the text, counted as far as `limit`.
size_t RunLength(std::string_view text, std::string_view bytes, size_t limit) {
    const std::string_view counted = text.substr(0, limit);
    return std::min(counted.find_first_not_of(bytes), counted.size());
}

/// The number of the next run of digits, whatever stands before it. Zeros in front of a number change nothing.
std::optional<int> TakeNumber(std::string_view& text) {
    const std::string_view near = text.substr(0, kMaxGap);
    text.remove_prefix(std::min(near.find_first_of(kDigits), near.size()));
    if (text.empty() || !IsDigit(text.front())) return std::nullopt;
    text.remove_prefix(RunLength(text, "0", kMaxZeroPadding));
    const std::string_view significant = text.substr(0, RunLength(text, kDigits, kMaxGap));
    text.remove_prefix(significant.size());
    return significant.empty() ? std::optional(0) : ParseInt(significant);
}

/// Whether the digit at `start` continues a number that the digits before it change: the header of object 4 is not the
/// end of that of object 14. Zeros before it change nothing; a nonzero digit further back than any object number
/// reaches makes a number that is no object's, and is no header that could be taken for another.
bool IsInsideNumber(std::string_view file, size_t start) {
    if (start == 0 || start >= file.size() || !IsDigit(file[start])) return false;
    const std::string_view before =
        file.substr(start - std::min(start, kMaxNumberSize), std::min(start, kMaxNumberSize));
    for (auto digit = before.rbegin(); digit != before.rend() && IsDigit(*digit); ++digit) {
        if (*digit != '0') return true;
    }
    return false;
}

std::optional<std::string_view> AfterHeaderAtStart(std::string_view text, TPDFObjectId id) {
    if (TakeNumber(text) != id.ObjNum || TakeNumber(text) != id.GenNum) return std::nullopt;
    SkipWhiteSpace(text);
    return text.starts_with(kObj) ? std::optional(text.substr(kObj.size())) : std::nullopt;
}

/// The text from the first byte of the stream data on; nothing when the object ends first.
std::optional<std::string_view> StreamStart(std::string_view afterDictionary) {
    const std::string_view near = afterDictionary.substr(0, kMaxGap);
    const size_t keyword = FindStreamKeyword(near.substr(0, near.find(kObj)));
    return keyword != kNotFound ? AfterStreamKeyword(afterDictionary.substr(keyword)) : std::nullopt;
}

bool EndsAt(std::string_view text, int64_t length) {
    if (length < 0 || length > std::ssize(text)) return false;
    text.remove_prefix(length);
    SkipWhiteSpace(text);
    return text.starts_with(kEndStream);
}

/// How many bytes must change, go or come to turn one text into the other.
size_t EditDistance(std::string_view left, std::string_view right) {
    std::vector<size_t> row(right.size() + 1);
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= left.size(); ++i) {
        size_t diagonal = std::exchange(row[0], i);
        for (size_t j = 1; j <= right.size(); ++j) {
            const size_t changed = diagonal + (left[i - 1] != right[j - 1] ? 1 : 0);
            diagonal = std::exchange(row[j], std::min({row[j] + 1, row[j - 1] + 1, changed}));
        }
    }
    return row.back();
}

/// Whether the data ends after `length` bytes with an "endstream" that was damaged or lost. When more stands before
/// "endobj" than such a keyword, the length is what is wrong, and the data runs on.
bool EndsNear(std::string_view text, int64_t length, size_t objectEnd) {
    constexpr size_t kMaxDamage = 4;
    if (length < 0 || objectEnd == kNotFound || static_cast<size_t>(length) > objectEnd) return false;
    std::string_view between = text.substr(length, objectEnd - length);
    SkipWhiteSpace(between);
    while (!between.empty() && IsPDFWhiteSpace(between.back())) between.remove_suffix(1);
    return between.empty() ||
           (between.size() <= kEndStream.size() + kMaxDamage && EditDistance(between, kEndStream) <= kMaxDamage);
}

/// The data before `end`, without the line end and the indentation of the keyword there.
std::string_view DataBefore(std::string_view text, size_t end) {
    text = text.substr(0, end);
    text = text.substr(0, text.find_last_not_of(" \t"sv) + 1);
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text.ends_with('\r')) text.remove_suffix(1);
    return text;
}

/// Whether only blanks stand between the start of the line and `position`.
bool BeginsLine(std::string_view text, size_t position) {
    const std::string_view before = text.substr(0, position);
    const size_t last = before.find_last_not_of(" \t"sv);
    return last == kNotFound || before[last] == '\n' || before[last] == '\r';
}

/// Where the first "endstream" that begins a line stands within the first `length` bytes.
size_t LineStartEndWithin(std::string_view text, int64_t length) {
    const std::string_view data = text.substr(0, static_cast<size_t>(std::max<int64_t>(length, 0)));
    for (size_t keyword = data.find(kEndStream); keyword != kNotFound; keyword = data.find(kEndStream, keyword + 1)) {
        if (BeginsLine(data, keyword)) return keyword;
    }
    return kNotFound;
}

std::optional<std::string_view> FindStreamData(const TPDFDictionary& dictionary, std::string_view afterDictionary,
                                               StreamLengths lengths) {
    const std::optional<std::string_view> text = StreamStart(afterDictionary);
    if (!text) return std::nullopt;
    const auto* length = dictionary.Get<TPDFNumeric>("Length");
    if (length != nullptr && lengths == StreamLengths::Doubted) {
        if (const size_t end = LineStartEndWithin(*text, length->AsInt64()); end != kNotFound) {
            return DataBefore(*text, end);
        }
    }
    if (length != nullptr && EndsAt(*text, length->AsInt64())) return text->substr(0, length->AsInt64());
    const size_t objectEnd = text->find("endobj");
    if (const size_t keyword = text->substr(0, objectEnd).find(kEndStream); keyword != kNotFound) {
        return DataBefore(*text, keyword);
    }
    if (length != nullptr && EndsNear(*text, length->AsInt64(), objectEnd)) return text->substr(0, length->AsInt64());
    // A stream that lost its "endstream" ends with its object, whatever its length says.
    return objectEnd != kNotFound ? std::optional(DataBefore(*text, objectEnd)) : std::nullopt;
}

}  // namespace

std::optional<std::string_view> AfterObjectHeader(std::string_view file, size_t position, TPDFObjectId id) {
    constexpr size_t kReach = 6;
    const auto headerAt = [&](size_t start) {
        return IsInsideNumber(file, start) ? std::nullopt : AfterHeaderAtStart(file.substr(start), id);
    };
    if (position >= file.size()) return std::nullopt;
    if (const auto body = headerAt(position)) return body;

    const size_t first = position - std::min(position, kReach);
    const size_t end = std::min(position + kReach, file.size());
    for (size_t start = first; start < end; ++start) {
        // A start just after a digit reads the number that the start before it read, or none.
        if (start > first && IsDigit(file[start - 1])) continue;
        if (const auto body = headerAt(start)) return body;
    }
    return std::nullopt;
}

TPDFObject* ParseObjectWithStream(TPDFStructure& store, std::string_view text, StreamLengths lengths) {
    const TPDFDecoded decoded = store.DecodeWithLength(text);
    auto* dictionary = As<TPDFDictionary>(decoded.Object);
    const auto data =
        dictionary != nullptr ? FindStreamData(*dictionary, text.substr(decoded.Length), lengths) : std::nullopt;
    if (!data) return decoded.Object;

    TPDFStream* stream = store.NewStreamWithDict({}, dictionary);
    stream->SetStream(std::string(*data));
    SetStreamChanged(*stream, false);
    return stream;
}

void SetStreamChanged(TPDFStream& stream, bool hasChanged) {
    stream.SetChanged(hasChanged);
    stream.Dictionary()->SetChanged(hasChanged);
    if (TPDFObject* length = stream.Dictionary()->GetRaw("Length")) length->SetChanged(hasChanged);
}

void AppendIndirectObject(std::string& text, TPDFObjectId id, const TPDFObject& object) {
    text += std::to_string(id.ObjNum) + ' ' + std::to_string(id.GenNum) + " obj\n";
    object.AppendTo(text);
    if (!text.ends_with('\n')) text += '\n';
    text += "endobj\n";
}

ExactNumbers::ExactNumbers(TPDFStructure& store) : FStore(store), FUsualDecimals(store.PDFPrecNum) {
    FStore.PDFPrecNum = std::max(FUsualDecimals, kExactDecimals);
}

TPDFObject* CopyObject(TPDFStructure& store, const TPDFObject& object) {
    if (const auto* stream = As<TPDFStream>(&object)) {
        return store.NewStreamWithDict(stream->Stream(), As<TPDFDictionary>(CopyObject(store, *stream->Dictionary())));
    }
    const ExactNumbers exact(object.Owner() != nullptr ? *object.Owner() : store);
    return store.Decode(object.Output() + '\n');
}

}  // namespace quorio::pdf
