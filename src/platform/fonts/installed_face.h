// One face of an installed font: its program, metrics, widths, kerning and outlines.
//
// A face is opened once and then shared by all threads for the life of the process, because a host may open a document
// anew for every page: the faces that `Find`, `FindIn` and `FindForCharacter` give are never freed. What a face gives
// by reference or view is its own, and lasts as long as the face. Nothing is hinted. Lengths are in thousandths of the
// em with y growing upwards, unless a function takes the size of the em.

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/rect.h"
#include "platform/fonts/font_request.h"

namespace quorio::platform {

struct FontFile;
struct FontList;

inline constexpr int kStandardEm = 1000;

struct FaceMetrics {
    TRect Box;                ///< around all glyphs; Top is above Bottom
    int Ascent = 0;           ///< typographic
    int CapHeight = 0;        ///< of flat capitals, not above the ascent
    int Descent = 0;          ///< typographic, not above 0
    int CellAscent = 0;       ///< from the baseline to the top of a line's cell
    int CellDescent = 0;      ///< from the baseline to the bottom of the cell, not below 0
    int Height = 0;           ///< of the cell
    int InternalLeading = 0;  ///< by how much the cell is higher than the em
    int ExternalLeading = 0;  ///< the gap between two cells
    int AverageWidth = 0;
    int MaxWidth = 0;
    int FirstChar = 0;  ///< the range of one-byte codes that the face serves
    int LastChar = 0;
    double ItalicAngle = 0;  ///< in degrees, negative for a face that leans to the right
    bool FixedPitch = false;
    bool Symbolic = false;  ///< its codes are not Unicode: the face has only a symbol character map
};

struct KerningPair {
    int First = 0;  ///< positions in the text that was given to `KerningPairs`
    int Second = 0;
    int Amount = 0;  ///< negative where the two move together
};

struct OutlinePoint {
    double X = 0;
    double Y = 0;
};

/// One step along an outline. `Move` starts a contour, and a contour is closed by whoever draws it.
struct OutlineSegment {
    enum class Kind { Move, Line, Curve };

    Kind Type = Kind::Move;
    OutlinePoint End;
    OutlinePoint ControlA;  ///< of a cubic curve; quadratic ones are converted
    OutlinePoint ControlB;
};

class InstalledFace {
public:
    /// The face that serves the request best; an unknown name gives some face, and so does a file that cannot be read.
    /// Null only when no installed font can be read.
    static const InstalledFace* Find(const TFont& font);

    /// As `Find`, among the given fonts in place of the machine's.
    static const InstalledFace* FindIn(const FontList& fonts, const TFont& font);

    /// As `Find`, but another face of like style when that one lacks the character and some other has it. With
    /// `trueTypeOnly`, faces of CFF outlines are passed over, as for a program to be cut into a subset; then null also
    /// when no TrueType face is left.
    static const InstalledFace* FindForCharacter(const TFont& font, char32_t character, bool trueTypeOnly = false);

    /// Throws `EOSError` for a file that cannot be read, `EReadError` for a collection whose directories end early,
    /// and `Exception` "Cannot read the installed font ..." for a program that cannot be parsed.
    explicit InstalledFace(const FontFile& file);
    ~InstalledFace();

    /// The face's own family name, which for a stand-in is not the name that was asked for.
    const std::string& Family() const;
    FontStyle Style() const;
    const FaceMetrics& Metrics() const;

    /// The program as a stand-alone font file, also for a member of a collection.
    std::string_view FontData() const;
    bool HasCFFOutlines() const;

    /// 0 when the face lacks the character. A symbolic face takes one-byte codes.
    int GlyphIndex(char32_t character) const;

    /// The advance of a glyph, rounded; 0 for an index outside the face.
    int GlyphWidth(int glyph, int em = kStandardEm) const;

    /// The advance of a character, which is that of the missing-glyph shape when the face lacks it.
    int CharWidth(char32_t character, int em = kStandardEm) const { return GlyphWidth(GlyphIndex(character), em); }

    /// The kerned pairs among the given characters, ordered by first and then by second position.
    std::vector<KerningPair> KerningPairs(std::u16string_view characters) const;

    /// Empty for a blank or unreadable glyph. What the face lacks of `style` is imitated by thickening and slanting.
    std::vector<OutlineSegment> GlyphOutline(int glyph, FontStyle style = {}) const;

private:
    struct State;
    std::unique_ptr<State> FState;
};

}  // namespace quorio::platform
