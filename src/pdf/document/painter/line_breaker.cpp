/*
 * Fills lines word by word, adding up extents instead of measuring the line anew. Run alternates
 * between break strings and PlaceNextWord, which appends a word, ends the line before it or has
 * CutWord split it. FPosition marks what is still to be placed, and FLine and FLineExtent describe
 * the open line and must change together. SplitAtDelimiter is separate and does not measure.
 */
#include "pdf/document/painter/line_breaker.h"

#include <algorithm>
#include <utility>

namespace quorio::pdf {
namespace {

constexpr size_t kNowhere = std::u16string_view::npos;

// An empty line counts as one word here, but as none in CountWideWords. Both count each blank, so
// two in a row add two.
int CountWords(std::u16string_view line) {
    return 1 + static_cast<int>(std::count(line.begin(), line.end(), u' '));
}

int CountWideWords(std::u16string_view line) {
    return line.empty() ? 0 : 1 + static_cast<int>(std::count_if(line.begin(), line.end(), IsSpace));
}

class LineBreaker {
public:
    LineBreaker(const TPDFPainter& painter, TextKind kind, std::u16string_view text, std::u16string_view breakString,
                double width)
        : FMeasure(painter, kind),
          FKind(kind),
          FText(text),
          FBreakString(breakString),
          FWidth(width),
          FLastBlank(text.rfind(u' ')) {}

    TextLines Run() && {
        while (FPosition < FText.size()) {
            if (IsBreakAt(FPosition)) {
                FPosition += FBreakString.size();
                EndLine({.ForcedBreak = true});
            } else {
                PlaceNextWord();
            }
        }
        if (!FLine.empty()) EndLine({});
        return std::move(FLines);
    }

private:
    bool IsBreakAt(size_t position) const {
        return !FBreakString.empty() && FText.substr(position).starts_with(FBreakString);
    }

    size_t EndOfWord(size_t start) const {
        // A semicolon ends a word only while a blank is still to come: "a;b c" gives "a;", "b" and
        // "c", but "a b;c" keeps "b;c" whole. A word that starts with a semicolon is not split at
        // one.
        const bool endsAtSemicolon =
            FKind == TextKind::Wide && FLastBlank != kNowhere && !FText.substr(start).starts_with(u';');
        size_t end = start;
        while (end < FText.size() && FText[end] != u' ' && !IsBreakAt(end)) {
            if (FText[end++] == u';' && endsAtSemicolon && end <= FLastBlank) break;
        }
        return end;
    }

    bool IsTooWide(const TextExtent& extent) const {
        // A single character is never too wide, which lets the cutting come to an end at any
        // width.
        return extent.Characters > 1 && FMeasure.VisibleWidth(extent) > FWidth;
    }

    void PlaceNextWord() {
        const size_t start = std::min(FText.find_first_not_of(u' ', FPosition), FText.size());
        const size_t end = EndOfWord(start);
        // Blanks at the start of a line are dropped for bytes but kept for wide text, as after a
        // break string.
        const size_t from = FKind == TextKind::Bytes && FLine.empty() ? start : FPosition;
        const std::u16string_view addition = FText.substr(from, end - from);

        if (const TextExtent extent = FLineExtent + FMeasure.Extent(addition); !IsTooWide(extent)) {
            FLine += addition;
            FLineExtent = extent;
            FPosition = end;
        } else if (!FLine.empty()) {
            EndLine({});
            // Skips the blanks at the break; the word itself is placed on the next turn.
            FPosition = start;
        } else {
            // Steps back to the piece that was left over, which is then placed like any word, so
            // others can follow it on its line.
            FPosition = end - CutWord(FText.substr(start, end - start));
        }
    }

    /// Makes lines of the word's beginning until what is left fits, and gives the length of that.
    size_t CutWord(std::u16string_view word) {
        // If three characters fit, "abcdefgh" gives the lines "abc" and "def", and 2 is returned
        // for "gh". The rest is found by subtraction, so the word's tail is not measured again for
        // each line.
        TextExtent rest = FMeasure.Extent(word);
        do {
            while (!word.empty()) {
                const std::u16string_view character = word.substr(0, FirstCharLength(FKind, word));
                const TextExtent extent = FLineExtent + FMeasure.Extent(character);
                if (!FLine.empty() && IsTooWide(extent)) break;
                FLine += character;
                FLineExtent = extent;
                word.remove_prefix(character.size());
            }
            // Must come before EndLine, which resets the extent.
            rest = rest - FLineExtent;
            EndLine({.WordBreak = true});
        } while (IsTooWide(rest));
        return word.size();
    }

    void EndLine(TPDFLineFlags flags) {
        // Counts before the text is moved out of FLine below.
        flags.WordCount = FKind == TextKind::Wide ? CountWideWords(FLine) : CountWords(FLine);
        FLines.Texts.push_back(std::exchange(FLine, {}));
        FLines.Flags.push_back(flags);
        FLineExtent = {};
    }

    TextMeasure FMeasure;
    TextKind FKind;
    std::u16string_view FText;
    std::u16string_view FBreakString;
    double FWidth;
    size_t FLastBlank;

    size_t FPosition = 0;
    std::u16string FLine;
    TextExtent FLineExtent;
    TextLines FLines;
};

}  // namespace

TextLines BreakLines(const TPDFPainter& painter, TextKind kind, std::u16string_view text,
                     std::u16string_view breakString, double width) {
    return LineBreaker(painter, kind, text, breakString, width).Run();
}

TextLines SplitAtDelimiter(std::u16string_view text, std::u16string_view delimiter, TPDFTextBlockFlags flags) {
    TextLines lines{{}, std::move(flags)};
    for (size_t end = 0; !delimiter.empty() && (end = text.find(delimiter)) != kNowhere;) {
        lines.Texts.emplace_back(text.substr(0, end));
        text.remove_prefix(end + delimiter.size());
    }
    // What follows the last delimiter is a line even when empty: "a,b," cut at "," gives "a", "b"
    // and "". An empty delimiter leaves the text whole.
    lines.Texts.emplace_back(text);

    // Lines beyond the given flags get default ones, and surplus flags are dropped, so both lists
    // have the same length.
    lines.Flags.resize(lines.Texts.size());
    for (size_t i = 0; i < lines.Texts.size(); ++i) lines.Flags[i].WordCount = CountWideWords(lines.Texts[i]);
    return lines;
}

}  // namespace quorio::pdf
