/*
 * Opens font files through FreeType and answers queries about glyphs, widths, kerning and
 * outlines. A search takes candidates from the catalogue one by one, opens each through a table
 * shared by all threads, and stops at the first that serves. Opening reads the program into memory
 * and works out the metrics once, so these need no lock later. Queries on the FreeType face hold
 * its mutex, because each glyph load overwrites the face's single slot. Outlines go from that slot
 * through style imitation to the collector.
 */
#include "platform/fonts/installed_face.h"

#include <freetype/freetype.h>
#include <freetype/ftadvanc.h>
#include <freetype/ftoutln.h>
#include <freetype/tttables.h>

#include <map>
#include <mutex>
#include <optional>

#include "base/byte_reader.h"
#include "base/files.h"
#include "base/numbers.h"
#include "platform/fonts/font_catalogue.h"

namespace quorio::platform {
namespace {

constexpr double kFixedOne = 0x10000;
constexpr char32_t kSymbolPage = 0xF000;  // where a symbol character map keeps the one-byte codes
constexpr int kLastByteCode = 255;

struct FreeTypeRelease {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

// With 2048 units to the em, 1139 font units become 556 thousandths. The units must not be 0,
// which the constructor checks before the first call.
int Scaled(FT_Face face, double fontUnits, int em = kStandardEm) {
    return RoundSaturated(fontUnits * em / face->units_per_EM);
}

/// The glyph whose advance a glyph has. The table of advances gives every glyph one, but a composite glyph may say
/// that it takes that of one of its components, which is what every reader then shows: fonts of ideographs build
/// many glyphs so, with an advance of 0 in the table.
FT_UInt MetricsGlyph(FT_Face face, FT_UInt glyph) {
    constexpr int kDeepestComponent = 16;  // a loop of components ends too
    for (int depth = 0; depth < kDeepestComponent; ++depth) {
        // Without recursion, a composite stays a list of components whose flags can be read;
        // otherwise the slot would hold one merged outline. A simple glyph or a failed load ends
        // the walk at the glyph reached.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_RECURSE) != 0 || face->glyph->format != FT_GLYPH_FORMAT_COMPOSITE) {
            break;
        }
        std::optional<FT_UInt> lender;
        for (FT_UInt component = 0; component < face->glyph->num_subglyphs && !lender; ++component) {
            FT_Int index = 0;
            FT_UInt flags = 0;
            FT_Int x = 0;
            FT_Int y = 0;
            FT_Matrix transform{};
            if (FT_Get_SubGlyph_Info(face->glyph, component, &index, &flags, &x, &y, &transform) == 0 &&
                (flags & FT_SUBGLYPH_FLAG_USE_MY_METRICS) != 0 && index >= 0) {
                lender = static_cast<FT_UInt>(index);
            }
        }
        if (!lender) break;
        glyph = *lender;
    }
    return glyph;
}

// Falls back on FreeType's general values where the OS/2 table is absent. The character map must
// be selected before, since `Symbolic` depends on it.
FaceMetrics ReadMetrics(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    const FT_BBox& box = face->bbox;

    FaceMetrics metrics;
    metrics.Box = {Scaled(face, box.xMin), Scaled(face, box.yMax), Scaled(face, box.xMax), Scaled(face, box.yMin)};
    metrics.Ascent = Scaled(face, os2 ? os2->sTypoAscender : face->ascender);
    // The sign is forced, so that a depth stored as 420 or as -420 ends up below the baseline.
    metrics.Descent = -std::abs(Scaled(face, os2 ? os2->sTypoDescender : face->descender));
    // Older OS/2 tables lack the cap height, and some faces give one above their ascent, which readers take amiss.
    const bool hasCapHeight = os2 && os2->version >= 2 && os2->sCapHeight > 0;
    metrics.CapHeight = std::min(metrics.Ascent, hasCapHeight ? Scaled(face, os2->sCapHeight) : metrics.Ascent);
    metrics.CellAscent = Scaled(face, os2 ? os2->usWinAscent : face->ascender);
    metrics.CellDescent = std::abs(Scaled(face, os2 ? os2->usWinDescent : face->descender));
    metrics.Height = metrics.CellAscent + metrics.CellDescent;
    // With 2048 units to the em, 1854 above and 434 below the baseline give 905 + 212 = 1117,
    // hence 117 here. A line height of 2355 units scales to 1150 and leaves an external leading of
    // 33.
    metrics.InternalLeading = metrics.Height - kStandardEm;
    metrics.ExternalLeading = std::max(0, Scaled(face, face->height) - metrics.Height);
    metrics.MaxWidth = Scaled(face, face->max_advance_width);
    metrics.AverageWidth = os2 ? Scaled(face, os2->xAvgCharWidth) : metrics.MaxWidth / 2;
    metrics.FirstChar = ' ';
    metrics.LastChar = kLastByteCode;
    metrics.ItalicAngle = post ? post->italicAngle / kFixedOne : 0;
    metrics.FixedPitch = FT_IS_FIXED_WIDTH(face);
    metrics.Symbolic = face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL;
    return metrics;
}

/// A font file of its own for one member of a collection, whose tables may lie anywhere and be shared.
std::string ExtractMember(std::string_view collection, int index) {
    constexpr size_t kHeaderSize = 12;  // of a collection and of a font alike
    constexpr size_t kTableEntrySize = 16;
    constexpr size_t kTagAndChecksumSize = 8;
    const ByteReader file(collection);
    ByteReader member = file.From(file.From(kHeaderSize + sizeof(uint32_t) * index).U32BE());
    const size_t tableCount = member.From(sizeof(uint32_t)).U16BE();

    std::string directory(member.Take(kHeaderSize));
    std::string tables;
    for (size_t i = 0; i < tableCount; ++i) {
        directory += member.Take(kTagAndChecksumSize);
        const size_t offset = member.U32BE();
        const size_t length = member.U32BE();
        // The tables are packed behind the new directory, so their offsets change. With 10 tables
        // the first starts at 12 + 16 * 10 = 172; if it has 54 bytes, it is padded to 56 and the
        // next starts at 228.
        AppendU32BE(directory, kHeaderSize + kTableEntrySize * tableCount + tables.size());
        AppendU32BE(directory, length);
        // Table offsets count from the start of the collection, not of the member, so the bytes
        // come from `file`.
        tables += file.SubClipped(offset, length).Data();
        tables.resize(CeilDiv(tables.size(), sizeof(uint32_t)) * sizeof(uint32_t));
    }
    return directory + tables;
}

// Either way the result holds a single font, which is why the constructor opens index 0 whatever
// `file.Index` says.
std::string ReadProgram(const FontFile& file) {
    std::string data = ReadFile(file.Path);
    if (data.starts_with("ttcf")) return ExtractMember(data, file.Index);
    return data;
}

/// Receives an outline from FreeType.
struct OutlineCollector {
    using Kind = OutlineSegment::Kind;

    double Scale;
    std::vector<OutlineSegment> Segments;

    OutlinePoint Point(const FT_Vector* point) const { return {point->x * Scale, point->y * Scale}; }

    // Returning 0 tells FreeType to go on; any other value would break off the outline.
    template <Kind kind>
    static int Straight(const FT_Vector* end, void* user) {
        auto& self = *static_cast<OutlineCollector*>(user);
        self.Segments.push_back({kind, self.Point(end)});
        return 0;
    }

    static int Quadratic(const FT_Vector* control, const FT_Vector* end, void* user) {
        auto& self = *static_cast<OutlineCollector*>(user);
        // The equivalent cubic curve has its controls two thirds of the way from each end to the
        // quadratic control: X values of 0, 30 and 90 give controls at 20 and 50.
        const auto twoThirdsToControl = [pull = self.Point(control)](OutlinePoint from) {
            return OutlinePoint{(from.X + 2 * pull.X) / 3, (from.Y + 2 * pull.Y) / 3};
        };
        // There is a last segment, because FreeType begins a contour with a move before it sends
        // curves.
        const OutlinePoint start = self.Segments.back().End;
        const OutlinePoint to = self.Point(end);
        self.Segments.push_back({Kind::Curve, to, twoThirdsToControl(start), twoThirdsToControl(to)});
        return 0;
    }

    static int Cubic(const FT_Vector* controlA, const FT_Vector* controlB, const FT_Vector* end, void* user) {
        auto& self = *static_cast<OutlineCollector*>(user);
        self.Segments.push_back({Kind::Curve, self.Point(end), self.Point(controlA), self.Point(controlB)});
        return 0;
    }
};

std::vector<OutlineSegment> Decompose(FT_Outline& outline, int unitsPerEm) {
    // FreeType halves whole numbers for the points between two quadratic curves; doubled, they stay exact.
    constexpr int kShift = 1;
    using enum OutlineSegment::Kind;
    static constexpr FT_Outline_Funcs kSteps{OutlineCollector::Straight<Move>,
                                             OutlineCollector::Straight<Line>,
                                             OutlineCollector::Quadratic,
                                             OutlineCollector::Cubic,
                                             kShift,
                                             0};
    // The divisor is doubled like the coordinates: in an em of 2048, 1024 arrives as 2048 and
    // becomes 2048 * 1000 / 4096 = 500.
    OutlineCollector collector{static_cast<double>(kStandardEm) / (unitsPerEm << kShift)};
    if (FT_Outline_Decompose(&outline, &kSteps, &collector) != 0) return {};
    return std::move(collector.Segments);
}

void ImitateStyle(FT_Outline& outline, FontStyle missing, int unitsPerEm) {
    constexpr int kEmsPerThickening = 32;
    constexpr FT_Matrix kSlant{0x10000, 0x366A, 0, 0x10000};  // twelve degrees
    if (missing.Bold) FT_Outline_Embolden(&outline, unitsPerEm / kEmsPerThickening);
    // Adds about 0.2126 of a point's height to its X, so the baseline stays put and a point 1000
    // up moves 213 to the right.
    if (missing.Italic) FT_Outline_Transform(&outline, &kSlant);
}

/// The face of a file, opened on first use and then shared. Null for a file that cannot be read: a font list may name a
/// file that has since been damaged, and that file is tried only once.
const InstalledFace* SharedFace(const FontFile& file) {
    // Faces are keyed by the address of the list's entry, so a list must outlive this table. The
    // lock is held during opening too, so that two threads cannot open one entry twice. Growth of
    // the map does not move the faces.
    static std::mutex mutex;
    static std::map<const FontFile*, std::unique_ptr<InstalledFace>> faces;
    const std::lock_guard lock(mutex);
    if (const auto found = faces.find(&file); found != faces.end()) return found->second.get();
    std::unique_ptr<InstalledFace> face;
    try {
        face = std::make_unique<InstalledFace>(file);
    } catch (const Exception&) {
        // Stays null, so that the choice passes over the file from now on.
    }
    return faces.emplace(&file, std::move(face)).first->second.get();
}

/// The face of the file chosen for the request, or of the next choice where a file cannot be read or has CFF outlines
/// that are not wanted.
const InstalledFace* FirstReadableFace(const FontList& fonts, const TFont& font, char32_t character,
                                       bool trueTypeOnly = false) {
    // Each rejected file is added here, so the catalogue offers a different one next time and the
    // loop ends when none is left.
    std::vector<const FontFile*> passedOver;
    while (const FontFile* file = ChooseFontFile(fonts, font, character, passedOver)) {
        const InstalledFace* face = SharedFace(*file);
        if (face && !(trueTypeOnly && face->HasCFFOutlines())) return face;
        passedOver.push_back(file);
    }
    return nullptr;
}

}  // namespace

// The order of members matters: destruction runs from last to first, so the library is closed
// while `Program`, which FreeType reads in place without a copy, still exists. With a library for
// each face, queries on different faces need no common lock.
struct InstalledFace::State {
    FontFile File;
    std::string Program;
    FaceMetrics Metrics;

    std::mutex Mutex;  ///< a FreeType face serves one thread at a time
    std::unique_ptr<FT_LibraryRec_, FreeTypeRelease> Library;
    FT_Face Face = nullptr;  ///< goes with the library
};

const InstalledFace* InstalledFace::Find(const TFont& font) {
    return FindIn(InstalledFonts(), font);
}

const InstalledFace* InstalledFace::FindIn(const FontList& fonts, const TFont& font) {
    return FirstReadableFace(fonts, font, 0);
}

const InstalledFace* InstalledFace::FindForCharacter(const TFont& font, char32_t character, bool trueTypeOnly) {
    // Character 0 states no preference, so this is the usual face for the request, and it is kept
    // if it has the character. The second search may still give a face that lacks it.
    const InstalledFace* face = FirstReadableFace(InstalledFonts(), font, 0, trueTypeOnly);
    if (face && face->GlyphIndex(character) != 0) return face;
    return FirstReadableFace(InstalledFonts(), font, character, trueTypeOnly);
}

InstalledFace::InstalledFace(const FontFile& file) : FState(new State{file, ReadProgram(file)}) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) FState->Library.reset(library);
    const ByteSpan program = AsBytes(FState->Program);
    FT_Face& face = FState->Face;
    // A face without scalable outlines can have 0 units to the em, by which `Scaled` would divide.
    // `FState` frees what was opened when this throws.
    if (FT_New_Memory_Face(library, program.data(), std::ssize(program), 0, &face) != 0 || face->units_per_EM == 0) {
        throw Exception("Cannot read the installed font " + file.Path);
    }
    // FreeType selects a Unicode map by itself, so null means that it found none. This must come
    // before `ReadMetrics`.
    if (!face->charmap) FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
    FState->Metrics = ReadMetrics(face);
}

InstalledFace::~InstalledFace() = default;

const std::string& InstalledFace::Family() const {
    return FState->File.Family;
}

FontStyle InstalledFace::Style() const {
    return FState->File.Style;
}

const FaceMetrics& InstalledFace::Metrics() const {
    return FState->Metrics;
}

std::string_view InstalledFace::FontData() const {
    return FState->Program;
}

bool InstalledFace::HasCFFOutlines() const {
    return FState->Program.starts_with("OTTO");
}

int InstalledFace::GlyphIndex(char32_t character) const {
    const std::lock_guard lock(FState->Mutex);
    FT_UInt glyph = FT_Get_Char_Index(FState->Face, character);
    // Symbol fonts may keep their codes on a page of their own: 0x41 is then tried again as
    // 0xF041.
    if (glyph == 0 && Metrics().Symbolic && character <= kLastByteCode) {
        glyph = FT_Get_Char_Index(FState->Face, kSymbolPage + character);
    }
    return static_cast<int>(glyph);
}

int InstalledFace::GlyphWidth(int glyph, int em) const {
    const std::lock_guard lock(FState->Mutex);
    FT_Fixed advance = 0;
    // `MetricsGlyph` loads glyphs into the slot, so it too must run under the lock.
    if (FT_Get_Advance(FState->Face, MetricsGlyph(FState->Face, static_cast<FT_UInt>(glyph)), FT_LOAD_NO_SCALE,
                       &advance) != 0)
        return 0;
    return Scaled(FState->Face, advance, em);
}

std::vector<KerningPair> InstalledFace::KerningPairs(std::u16string_view characters) const {
    std::vector<int> glyphs;
    // `GlyphIndex` takes the mutex itself, and a `std::mutex` is not recursive, so the lookups
    // must be finished before the lock below.
    for (const char16_t character : characters) glyphs.push_back(GlyphIndex(character));

    const std::lock_guard lock(FState->Mutex);
    std::vector<KerningPair> pairs;
    if (!FT_HAS_KERNING(FState->Face)) return pairs;
    // Pairs are tried in both orders and reported by position, so repeated characters count
    // separately: if A and V kern only with each other, "AVA" gives (0,1), (1,0), (1,2) and (2,1).
    for (int first = 0; first < std::ssize(glyphs); ++first) {
        for (int second = 0; second < std::ssize(glyphs); ++second) {
            if (glyphs[first] == 0 || glyphs[second] == 0) continue;
            FT_Vector kerning{};
            FT_Get_Kerning(FState->Face, glyphs[first], glyphs[second], FT_KERNING_UNSCALED, &kerning);
            if (kerning.x != 0) pairs.push_back({first, second, Scaled(FState->Face, kerning.x)});
        }
    }
    return pairs;
}

std::vector<OutlineSegment> InstalledFace::GlyphOutline(int glyph, FontStyle style) const {
    const std::lock_guard lock(FState->Mutex);
    FT_Face face = FState->Face;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return {};
    const FontStyle missing{style.Bold && !Style().Bold, style.Italic && !Style().Italic};
    // This alters the outline in the slot, which the next load replaces, so the lock must last
    // until `Decompose` has copied the points.
    ImitateStyle(face->glyph->outline, missing, face->units_per_EM);
    return Decompose(face->glyph->outline, face->units_per_EM);
}

}  // namespace quorio::platform
