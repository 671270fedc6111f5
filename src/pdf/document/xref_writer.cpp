/*
 * Formats the positions of written objects as a classic table or as a compressed stream. Both
 * split the objects into runs of consecutive numbers, which relies on their ascending order.
 * FullXRefTable writes a line for each number instead, unless too many are unused, and then hands
 * over to XRefTable.
 */
#include "pdf/document/xref_writer.h"

#include <algorithm>
#include <span>

#include "base/bytes.h"
#include "pdf/objects/filters.h"
#include "pdf/objects/numbers.h"
#include "pdf/objects/xref/xref_entry.h"

namespace quorio::pdf {
namespace {

using Run = std::span<const TPDFXRefEntry>;

/// The runs of consecutive numbers.
std::vector<Run> Subsections(const WrittenObjects& objects) {
    std::vector<Run> runs;
    size_t start = 0;
    for (size_t end = 1; end <= objects.size(); ++end) {
        // The last pass, with `end` at the size, closes the final run. The numbers 3, 4, 7 give
        // the runs 3 to 4 and 7; no objects give no runs.
        if (end < objects.size() && objects[end].ObjNum == objects[end - 1].ObjNum + 1) continue;
        runs.push_back(Run(objects).subspan(start, end - start));
        start = end;
    }
    return runs;
}

/// A line of exactly 20 bytes.
std::string TableLine(int64_t offset, int generation, char type) {
    constexpr int kOffsetDigits = 10;
    constexpr int kGenerationDigits = 5;
    // The sum is 10 + 1 + 5 + 1 + 1 + 2 bytes. The cap on the generation guards its five digits.
    return IntToZeroPaddedStr(offset, kOffsetDigits) + ' ' +
           IntToZeroPaddedStr(std::min(generation, kFreeListGeneration), kGenerationDigits) + ' ' + type + " \n";
}

std::string TableLine(const TPDFXRefEntry& object) {
    if (object.ObjNum == 0) return TableLine(0, kFreeListGeneration, kXRefFree);
    return TableLine(object.ObjPos, object.GenNum, kXRefInUse);
}

// One width serves all rows, so the largest offset decides: 70000 needs 3 bytes. The limit of 8
// also keeps the shift below 64 bits.
int OffsetWidth(const WrittenObjects& objects) {
    int width = 2;
    for (const TPDFXRefEntry& object : objects) {
        while (width < static_cast<int>(sizeof(int64_t)) && object.ObjPos >> (8 * width) != 0) ++width;
    }
    return width;
}

}  // namespace

std::string FullXRefTable(const WrittenObjects& objects, int maxObjNum) {
    // With four objects, a highest number of 9 still gets the full table, and 10 gets the runs.
    if (maxObjNum >= 2 * (std::ssize(objects) + 1)) return XRefTable(objects, maxObjNum);
    const std::string freeLine = TableLine(0, 0, kXRefFree);
    std::string text = "xref\n0 " + std::to_string(maxObjNum + 1) + '\n' + TableLine({});
    auto next = objects.begin();
    for (int objNum = 1; objNum <= maxObjNum; ++objNum) {
        // `next` moves on only at a match, so an entry out of order or listed twice would hold it
        // back and turn all later objects into free ones.
        text += next != objects.end() && next->ObjNum == objNum ? TableLine(*next++) : freeLine;
    }
    return text;
}

std::string XRefTable(const WrittenObjects& objects, int highestNumber) {
    // The head of the free list joins the first run: objects 1, 2 and 5 give the sections "0 3"
    // and "5 1".
    WrittenObjects listed{TPDFXRefEntry()};
    listed.insert(listed.end(), objects.begin(), objects.end());
    std::string text = "xref\n";
    for (const Run run : Subsections(listed)) {
        text += std::to_string(run.front().ObjNum) + ' ' + std::to_string(run.size()) + '\n';
        for (const TPDFXRefEntry& object : run) text += TableLine(object);
    }
    // The default of 0 adds nothing.
    if (highestNumber > listed.back().ObjNum) {
        text += std::to_string(highestNumber) + " 1\n" + TableLine(0, 0, kXRefFree);
    }
    return text;
}

TPDFStream* NewXRefStream(const WrittenObjects& objects, TPDFDictionary& trailer) {
    constexpr int kInUseRow = 1;
    constexpr int kTypeWidth = 1;
    constexpr int kGenerationWidth = 2;
    // The rows and /W must use the same width, or readers would split the rows wrongly.
    const int offsetWidth = OffsetWidth(objects);
    std::string rows;
    for (const TPDFXRefEntry& object : objects) {
        AppendBE(rows, kInUseRow, kTypeWidth);
        AppendBE(rows, object.ObjPos, offsetWidth);
        AppendBE(rows, object.GenNum, kGenerationWidth);
    }

    trailer.AddName("Type", "XRef");
    trailer.AddName("Filter", "FlateDecode");
    TPDFArray* index = trailer.AddArray("Index");
    // The runs follow the order of the rows, which carry no object numbers themselves.
    for (const Run run : Subsections(objects)) {
        index->AddNumber(run.front().ObjNum);
        index->AddNumber(static_cast<double>(run.size()));
    }
    trailer.Add("W", trailer.Owner()->NewIntArray({kTypeWidth, offsetWidth, kGenerationWidth}));
    TPDFStream* stream = trailer.Owner()->NewStreamWithDict({}, &trailer);
    // The data must be compressed in the way that /Filter names above.
    stream->SetStream(FlateEncode(rows));
    return stream;
}

}  // namespace quorio::pdf
