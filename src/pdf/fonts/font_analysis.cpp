/*
 * Resolves a font object to the dictionary that describes its glyphs, which for a Type0 font is
 * its single descendant, and fills one record from it in a fixed order of steps. `FontAnalysis`
 * carries the state between the steps: names and encoding are read first, then the embedded
 * program or an installed face gives a rasterizer, and widths and Unicode tables follow, since
 * they are looked up by the glyph names settled before. A font that still has no rasterizer after
 * its Differences are applied gets a fallback face if fonts are installed. The steps write
 * straight into the record, so a later one overrides what an earlier one left there.
 */
#include "pdf/fonts/font_analysis.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/text.h"
#include "pdf/fonts/cjk_substitution.h"
#include "pdf/fonts/cmaps/predefined_cmaps.h"
#include "pdf/fonts/installed_rasterizers.h"
#include "pdf/fonts/substitution.h"
#include "pdf/fonts/truetype/rasterizer.h"
#include "pdf/fonts/truetype/simple_rasterizer.h"
#include "pdf/fonts/type1/decoder.h"
#include "pdf/fonts/type3_rasterizer.h"

namespace quorio::pdf {
namespace {

using enum TPDFEncodingVector;

constexpr int kLastSimpleCode = kSimpleCodeCount - 1;
// Compared as a whole with the string that `ReadCIDEncoding` joins, so another supplement, or a
// missing one ("Adobe-Identity-"), does not match.
constexpr std::string_view kIdentityCollection = "Adobe-Identity-0";

// The signature is looked for within the first 100 bytes and not just at the start, because a PFB
// file has a six-byte segment header before it.
bool IsType1Program(std::string_view program) {
    constexpr size_t kSignatureReach = 100;
    return Contains(program.substr(0, kSignatureReach), "!PS-AdobeFont");
}

/// A program with TrueType outlines, whatever the stream that holds it calls it. Compact programs start with their
/// format's major version, 1, in one byte, and compact programs wrapped as OpenType with "OTTO".
bool IsTrueTypeProgram(std::string_view program) {
    // The length is given because the literal begins with a null byte. Without it the view would
    // be empty, and every program would count as starting with it.
    return program.starts_with(std::string_view("\0\1\0\0", 4)) || program.starts_with("true");
}

/// The analysis of one font that is not Type0.
struct FontAnalysis {
    const FontObjectReader& Objects;
    const FontAnalysisOptions& Options;
    CMapList& CMaps;
    TPDFDictionary& Font;
    const TPDFDictionary* Parent;  ///< the Type0 font, of which `Font` is the descendant
    TPDFFontCollectionData& Data;

    const TPDFDictionary* Descriptor = nullptr;
    const TPDFArray* Differences = nullptr;
    TPDFEncodingVector Vector = peStandard;
    // Tells a named standard encoding from the default, as `Vector` is `peStandard` in both cases.
    // Without a name, a Type 1 program's own encoding is used.
    bool HasEncodingName = false;
    bool IsShownByCode = false;        ///< a symbolic TrueType font, whose glyph names play no part
    bool HasTrueTypeOutlines = false;  ///< in a stream that announces a compact program
    int Flags = 0;
    double MissingWidth = 0;
    StandardFontIndex StandardFont = StandardFontIndex::None;

    // The order matters. Making the rasterizer may replace the whole encoding, so the Differences
    // come after it, and widths come after the Differences because they are found by glyph name.
    // Widths from the dictionary are read after the built-in ones and so override them.
    void Run() {
        ReadNamesAndEncoding();
        // The box of the font dictionary itself, as Type 3 fonts have it. `ReadDescriptor` later
        // overwrites it with the descriptor's box where there is one.
        ReadBound(&Font);
        if (IsCIDFont()) ReadCIDEncoding();
        MakeRasterizer();
        // The names of a font shown by code are made from its codes, and Differences would
        // overwrite them. `ReadUnicodeTables` applies them to a separate table instead.
        if (!IsShownByCode || Options.UsingTextFunnel) ApplyDifferences(Data.Encoding, Differences, Objects);
        if (Options.InstallFonts && !Data.Rasterizer) MakeFallbackRasterizer();
        FillWidthsByGlyphName(MetricsFont(), Data.Encoding, Data.Widths);
        IsCIDFont() ? ReadCIDMetrics() : ReadSimpleWidths();
        if (IsMeasuredByItsProgram()) MeasureByOutlines(*dynamic_cast<OutlineRasterizer*>(Data.Rasterizer.get()));
        ReadUnicodeTables();
        // Comes last because the steps before it look glyphs up by the Symbol set's own names,
        // which this replaces.
        if (StandardFont == StandardFontIndex::Symbol) NameSymbolsByCharacter();
    }

    bool HasWidths() const { return Objects.Get<TPDFArray>(&Font, "Widths") != nullptr; }
    bool IsCIDFont() const { return Data.SubType == "CIDFontType0" || Data.SubType == "CIDFontType2"; }
    TPDFObject* FontEntry(std::string_view key) const { return Font.GetRaw(key); }
    TPDFObject* DescriptorEntry(std::string_view key) const { return FontObjectReader::Entry(Descriptor, key); }

    // The dictionaries

    void ReadNamesAndEncoding() {
        Data.SubType = Objects.Name(&Font, "Subtype");
        if (const auto* baseFont = Objects.Get<TPDFName>(&Font, "BaseFont")) Data.FontName = baseFont->Name();
        Data.Subsetted = HasSubsetTag(Data.FontName);
        Descriptor = Objects.Get<TPDFDictionary>(&Font, "FontDescriptor");
        MissingWidth = Objects.Number(DescriptorEntry("MissingWidth")).value_or(0);
        Data.Widths.fill(MissingWidth);

        // The entry is either a dictionary, with an optional base encoding and Differences, or the
        // bare name of an encoding. Both forms end in one name here.
        const auto* encoding = Objects.Get<TPDFDictionary>(&Font, "Encoding");
        const std::string name = encoding ? Objects.Name(encoding, "BaseEncoding") : Objects.Name(&Font, "Encoding");
        Differences = Objects.Get<TPDFArray>(encoding, "Differences");
        // An encoding of a name that nobody knows, such as /NULL, is as good as none: the program's own counts.
        const auto vector = EncodingVectorFromName(name);
        HasEncodingName = vector.has_value();
        Vector = vector.value_or(peStandard);
        // `peStandard` leaves the record's initial encoding in place, whether it was named or is
        // just the default.
        if (Vector != peStandard) Data.Encoding = FillEncodingNames(Vector);
    }

    // Overwrites the edges one by one, so an entry that is not a number keeps the edge read
    // before. A box without exactly four entries changes nothing.
    void ReadBound(const TPDFDictionary* holder) {
        const std::array edges = {&Data.Bound.Left, &Data.Bound.Bottom, &Data.Bound.Right, &Data.Bound.Top};
        const auto* box = Objects.Get<TPDFArray>(holder, "FontBBox");
        if (!box || box->Count() != std::ssize(edges)) return;
        for (int i = 0; i < box->Count(); ++i) *edges[i] = Objects.Integer(box->GetItem(i)).value_or(*edges[i]);
    }

    /// In thousandths of the em, though some writers give a fraction of it.
    double DescriptorHeight(std::string_view key) const {
        constexpr double kThousandths = 1000;
        const double rounded = Objects.Integer(Descriptor, key).value_or(0);
        // A value that rounds to -1, 0 or 1 is taken for a fraction of the em: 0.718 gives 718 and
        // -0.207 gives -207, while 718 is kept as it is. A missing entry gives 0.
        return std::abs(rounded) > 1 ? rounded : Objects.Number(DescriptorEntry(key)).value_or(0) * kThousandths;
    }

    void ReadDescriptor() {
        Data.Ascent = DescriptorHeight("Ascent");
        Data.Descent = DescriptorHeight("Descent");
        Flags = Objects.Integer(Descriptor, "Flags").value_or(0);
        ReadBound(Descriptor);
    }

    // Fills in what `SubstituteCIDFont` chooses a face by, so it has to run before
    // `MakeRasterizer`. The CMap is named by the Type0 parent, the collection and the Panose
    // string by the descendant.
    void ReadCIDEncoding() {
        if (const auto* info = Objects.Get<TPDFDictionary>(&Font, "CIDSystemInfo")) {
            const auto supplement = Objects.Integer(info, "Supplement");
            // Gives strings like "Adobe-Japan1-6". Without a supplement the last hyphen stays, as
            // in "Adobe-Japan1-".
            Data.CIDSystemInfo = Objects.String(info, "Registry") + "-" + Objects.String(info, "Ordering") + "-" +
                                 (supplement ? std::to_string(*supplement) : "");
        }
        Data.Panose = Objects.String(Objects.Get<TPDFDictionary>(Descriptor, "Style"), "Panose");

        // An embedded CMap is registered under its own CMapName. `EncodingBuiltIn` records it
        // because that name may be empty, and `SubstituteCIDFont` must still know that there is a
        // CMap.
        if (const auto text = Objects.DecodedStream(FontObjectReader::Entry(Parent, "Encoding"))) {
            Data.CIDEncoding = Objects.Name(Objects.Get<TPDFStream>(Parent, "Encoding")->Dictionary(), "CMapName");
            Data.GIDToCIDMap = CMaps.ResourcesAddCMapFromString(Data.CIDEncoding, *text);
            Data.EncodingBuiltIn = true;
        } else {
            Data.CIDEncoding = Objects.Name(Parent, "Encoding");
            if (!Data.CIDEncoding.empty()) Data.GIDToCIDMap = CMaps.GetCMAP(Data.CIDEncoding);
        }
        Data.SingleByteCMap = CMaps.IsSingleByte(Data.GIDToCIDMap);
    }

    // Embedded programs

    void MakeRasterizer() {
        const std::string& kind = Data.SubType;
        if (kind == "Type1" || kind == "MMType1" || kind == "CIDFontType0") {
            // The standard fonts may go without a descriptor, so a Type 1 font that has none is
            // looked up among them by name.
            Descriptor ? AnalyseType1() : AnalyseStandardFont();
        } else if (kind == "TrueType" || kind == "CIDFontType2") {
            // Without a descriptor there is no program to read, and the font is left to
            // `MakeFallbackRasterizer`.
            if (Descriptor) AnalyseTrueType();
        } else if (kind == "Type3" && Options.InstallFonts) {
            auto rasterizer = std::make_unique<TPDFType3Rasterizer>();
            rasterizer->LoadFromPDFDict(Font);
            Data.Rasterizer = std::move(rasterizer);
        }
    }

    // FontFile is tried first, and a usable CFF program in FontFile3 takes its place when both are
    // there. Without `InstallFonts` a FontFile is just noted as embedded, but a CFF program is
    // decoded all the same, and its encoding is used when the dictionary names none.
    void AnalyseType1() {
        ReadDescriptor();
        std::unique_ptr<TPDFType1Decoder> decoder;
        Data.Embedded |= Objects.UseStream(DescriptorEntry("FontFile"), [&](const TPDFStream& program) {
            if (!Options.InstallFonts) return;
            decoder = std::make_unique<TPDFType1Decoder>();
            decoder->LoadPFBFromPDFStream(program);
            decoder->DecodeFontDict();
            // The encrypted part holds the glyphs, so a program where it cannot be decoded is
            // dropped and a substitute is sought.
            if (!decoder->DecodeEncryptedPortion()) decoder.reset();
        });
        if (auto program = Objects.DecodedStream(DescriptorEntry("FontFile3"))) {
            Data.Embedded = true;
            if (IsTrueTypeProgram(*program)) {
                // Makes `ReadCIDMetrics` read a CIDToGIDMap even for a CIDFontType0. The return
                // below skips the substitution because `LoadTrueType` deals with unusable outlines
                // itself.
                HasTrueTypeOutlines = true;
                if (Options.InstallFonts) LoadTrueType(std::move(*program));
                return;
            }
            decoder = std::make_unique<TPDFType1Decoder>();
            decoder->LoadCFFFromString(*program);
            if (decoder->CharStringCount() == 0) decoder.reset();
        }
        // A simple font has neither a CMap nor a collection, so for it the call returns without a
        // face, and `MakeFallbackRasterizer` takes over later.
        if (!decoder) return SubstituteCIDFont(FontTechnology::Type1);
        if (!HasEncodingName) Data.Encoding = decoder->GetEncoding();
        Data.Rasterizer = std::move(decoder);
    }

    void AnalyseTrueType() {
        ReadDescriptor();
        // Heights that are both zero or the wrong way round are mended with the cap height. With
        // Ascent 0, Descent 200 and CapHeight 700, the ascent becomes 700 and the descent -200.
        if (Data.Ascent < Data.Descent || (Data.Ascent == 0 && Data.Descent == 0)) {
            Data.Ascent = DescriptorHeight("CapHeight") - Data.Ascent;
            Data.Descent = -Data.Descent;
        }
        if (!Options.InstallFonts) return;

        auto program = Objects.DecodedStream(DescriptorEntry("FontFile2"));
        if (!program) program = Objects.DecodedStream(DescriptorEntry("FontFile3"));
        Data.Embedded = program.has_value();
        // A stream that decodes to nothing still counts as embedded, though a face has to stand in
        // for it.
        if (!program || program->empty()) return SubstituteCIDFont(FontTechnology::TrueType);
        IsType1Program(*program) ? LoadMislabelledType1(*program) : LoadTrueType(std::move(*program));
    }

    void LoadMislabelledType1(std::string_view program) {
        auto decoder = std::make_unique<TPDFType1Decoder>();
        decoder->LoadPFBFromString(program);
        decoder->DecodeFontDict();
        decoder->DecodeEncryptedPortion();
        // Unlike in `AnalyseType1`, a font flagged as symbolic takes the program's own encoding
        // even when the dictionary names one.
        if (!HasEncodingName || (Flags & kSymbolicFlag)) Data.Encoding = decoder->GetEncoding();
        Data.Rasterizer = std::move(decoder);
    }

    void LoadTrueType(std::string program) {
        auto rasterizer = std::make_unique<TPDFTrueTypeRasterizer2>();
        rasterizer->Parser().LoadFromString(std::move(program));
        // PostScript outlines in an OpenType wrapper go to a CFF decoder. The flags and the names
        // by code below concern TrueType outlines alone.
        if (rasterizer->HasCFFTable()) {
            Data.Rasterizer = MakeCFFDecoder(rasterizer->FontData());
            return;
        }
        // Outlines on an em of a few units, or of none, are garbage: a face stands in for the whole program.
        if (!rasterizer->Parser().GetHeadTable().HasUsableEm) return SubstituteCIDFont(FontTechnology::TrueType);
        rasterizer->SetFlags(Flags);
        IsShownByCode = rasterizer->Symbolic();
        // Code 65 gets the prefix followed by "65", so that steps which look glyphs up by name
        // reach them by code. For a font that is not symbolic the loop ends before its first pass,
        // and the names stay.
        for (int code = 0; IsShownByCode && code < kSimpleCodeCount; ++code) {
            Data.Encoding[code] = std::string(kCharacterCodePrefix) + std::to_string(code);
        }
        Data.Rasterizer = std::move(rasterizer);
    }

    // Installed faces

    void Substitute(std::unique_ptr<TPDFFontRasterizer> rasterizer) {
        Data.Rasterizer = std::move(rasterizer);
        // Keeps `IsMeasuredByItsProgram` from measuring the face as if it were the embedded
        // program.
        Data.Substituted = true;
    }

    platform::TFont FaceByName() const {
        platform::TFont face;
        // Each stretch name that ends in "Condensed", such as "SemiCondensed" or "UltraCondensed",
        // asks for a narrow face.
        const std::string stretch = Objects.Name(Descriptor, "FontStretch");
        const FaceDescription description{.Flags = Flags,
                                          .Weight = Objects.Number(DescriptorEntry("FontWeight")).value_or(0),
                                          .IsNarrow = stretch.ends_with("Condensed")};
        SubstituteFontByName(Data.FontName, description, face);
        return face;
    }

    /// Symbol and ZapfDingbats keep their own encodings, whichever one the dictionary names.
    void AdoptStandardFont(StandardFontIndex font) {
        StandardFont = font;
        // This replaces the whole encoding, so Differences have to be applied after it, or once
        // more if they already were.
        if (font == StandardFontIndex::Symbol) Data.Encoding = FillEncodingNames(peSymbol);
        if (font == StandardFontIndex::ZapfDingbats) Data.Encoding = FillDingbatsNames();
    }

    /// `fontName` is the name in the document, which tells the PostScript font from the Windows face of its row.
    std::unique_ptr<TPDFFontRasterizer> StandardRasterizer(std::string_view fontName) const {
        // Settled before `DirectFonts` is looked at, so ZapfDingbats does not go through an
        // installed face even when the system draws the other standard fonts.
        if (StandardFont == StandardFontIndex::ZapfDingbats) return MakeDingbatsRasterizer();
        if (Options.DirectFonts) return std::make_unique<TPDFSimpleTrueTypeRasterizer>(FaceByName());
        if (StandardFont == StandardFontIndex::Symbol) return MakeSymbolRasterizer();
        return MakeStandardFaceRasterizer(MatchPostScriptStandardFont(fontName), FaceByName());
    }

    void AnalyseStandardFont() {
        const std::string baseFont = Objects.Name(&Font, "BaseFont");
        AdoptStandardFont(MatchStandardFontAlias(baseFont));
        // A name that matches no standard font leaves the rasterizer to the fallback.
        if (StandardFont == StandardFontIndex::None) return;
        Data.Ascent = GetStandardFontMetrics(StandardFont).Ascent;
        Data.Descent = GetStandardFontMetrics(StandardFont).Descent;
        if (!Options.InstallFonts) return;
        // `FaceByName` looks the face up by this name, so it is set before the rasterizer is made.
        // `baseFont` keeps the document's own name, which `StandardRasterizer` needs as well.
        Data.FontName = StandardFontSubstitute(StandardFont);
        Substitute(StandardRasterizer(baseFont));
    }

    void SubstituteCIDFont(FontTechnology technology) {
        const bool hasCMap = !Data.CIDEncoding.empty() || Data.EncodingBuiltIn;
        // An identity collection is enough by itself for a Type 1 font, whereas a TrueType font
        // needs a CMap as well.
        Data.AdobeGIDType0 =
            Data.CIDSystemInfo == kIdentityCollection && (hasCMap || technology == FontTechnology::Type1);
        if (!hasCMap && !Data.AdobeGIDType0) return;

        const CJKScript script = CJKCharsetFromCMapName(Data.CIDEncoding, Data.CIDSystemInfo);
        Data.CIDCodePage = script.CodePage;
        if (script.CodePage != 0) {
            const auto characters = GetCIDToUnicodeTable(script.CodePage);
            // Here the map leads from a CID to a character and not to a glyph, as the substitute
            // face has a glyph order of its own. A CIDToGIDMap stream read later by
            // `ReadCIDToGIDMap` replaces it.
            Data.CIDToGIDMap.emplace(characters.begin(), characters.end());
        }
        MissingCIDFont font{technology, Data.FontName, Flags, Data.Panose, script.Charset};
        // An identity collection tells nothing of the script, so the face goes by the name that
        // `IdentityFontName` gives instead of a CJK choice.
        if (Data.AdobeGIDType0) Data.FontName = font.FontName = IdentityFontName(font);
        const std::string faceName = Data.AdobeGIDType0 ? font.FontName : ChooseCJKFace(font);
        Substitute(std::make_unique<TPDFSimpleTrueTypeRasterizer>(MakeCJKSubstitute(font, faceName)));
    }

    void MakeFallbackRasterizer() {
        const platform::TFont face = FaceByName();
        const bool isDingbats = Data.FontName == "ZapfDingbats";
        if (isDingbats || face.Name == "Symbol") {
            AdoptStandardFont(isDingbats ? StandardFontIndex::ZapfDingbats : StandardFontIndex::Symbol);
            // Adopting the standard font replaced the encoding that `Run` had already changed, so
            // the Differences are applied to the new one.
            ApplyDifferences(Data.Encoding, Differences, Objects);
            return Substitute(StandardRasterizer(Data.FontName));
        }
        // Drawn with the face of a standard font, it is measured as one: the built-in widths are that face's own.
        if (const auto standard = MatchPostScriptStandardFont(Data.FontName); standard != StandardFontIndex::None) {
            StandardFont = standard;
            return Substitute(MakeStandardFaceRasterizer(standard, face));
        }
        Substitute(MakeInstalledRasterizer(face));
        // Widths taken from the face matter just when the font has no Widths array, since
        // `ReadSimpleWidths` starts over with one. Measuring by outlines is therefore skipped when
        // there is an array.
        if (const auto* trueType = dynamic_cast<const TPDFTrueTypeRasterizer2*>(Data.Rasterizer.get())) {
            trueType->GetWidths(Data.Encoding, Data.Widths);
        } else if (auto* outlines = dynamic_cast<OutlineRasterizer*>(Data.Rasterizer.get()); outlines && !HasWidths()) {
            MeasureByOutlines(*outlines);
        }
    }

    /// A face with PostScript outlines gives its widths only glyph by glyph.
    void MeasureByOutlines(OutlineRasterizer& outlines) {
        for (int code = 0; code < kSimpleCodeCount; ++code) {
            const GlyphOutline& glyph = outlines.GetGlyph(Data.Encoding[code]);
            // A code whose glyph is not served keeps the width it had, such as `MissingWidth`.
            if (glyph.Served) Data.Widths[code] = glyph.Advance * outlines.FontMatrixScaling();
        }
    }

    /// A face that stands in for Symbol may call its glyphs otherwise, but agrees on their characters.
    void NameSymbolsByCharacter() {
        const TPDFCharsetNames characters = FillSymbolUnicodeNames(peSymbol);
        for (const SymbolicGlyph& glyph : SymbolCharacterSet()) {
            // Codes that still carry Symbol's own name are renamed, so "Alpha" becomes "U+0391". A
            // code that Differences gave another name keeps it.
            if (Data.Encoding[glyph.Code] == glyph.Name) Data.Encoding[glyph.Code] = characters[glyph.Code];
        }
    }

    // Metrics

    /// The standard font whose built-in widths measure this one: one drawn with its face, or a simple font of a
    /// standard name that embeds its program but gives no widths. One that is not embedded is measured by its face.
    StandardFontIndex MetricsFont() const {
        const bool hasOwnWidths = IsCIDFont() || Data.SubType == "Type3" || HasWidths();
        // A standard font is returned even when the font has its own widths, because
        // `ReadSimpleWidths` replaces the built-in ones afterwards.
        if (StandardFont != StandardFontIndex::None || hasOwnWidths || !Data.Embedded) {
            return StandardFont;
        }
        // The subset tag has to go first, so that "ABCDEF+Helvetica" is matched as "Helvetica".
        return MatchStandardFontAlias(WithoutSubsetTag(Data.FontName));
    }

    /// A simple font that embeds its program but gives no widths, and has no built-in metrics, is as wide as the
    /// program draws it.
    bool IsMeasuredByItsProgram() const {
        // The cast at the end also protects the dereference in `Run`: it gives null for a missing
        // rasterizer and for one without outlines.
        return Data.Embedded && !Data.Substituted && !IsCIDFont() && Data.SubType != "Type3" && !HasWidths() &&
               MetricsFont() == StandardFontIndex::None && dynamic_cast<OutlineRasterizer*>(Data.Rasterizer.get());
    }

    void ReadSimpleWidths() {
        Data.FirstChar = Objects.Integer(&Font, "FirstChar").value_or(0);
        Data.LastChar = std::min(Objects.Integer(&Font, "LastChar").value_or(kLastSimpleCode), kLastSimpleCode);
        const auto* widths = Objects.Get<TPDFArray>(&Font, "Widths");
        if (!widths) return;
        // Starts over, so that built-in or measured widths do not show through at codes outside
        // the array.
        Data.Widths.fill(MissingWidth);
        for (int code = std::max(Data.FirstChar, 0); code <= Data.LastChar; ++code) {
            // Counted from FirstChar even when that is negative: with -2, code 0 takes entry 2.
            // The 64-bit type keeps the subtraction from overflowing when FirstChar is near the
            // lowest `int`.
            const int64_t index = int64_t{code} - Data.FirstChar;
            if (index >= widths->Count()) break;
            Data.Widths[code] = Objects.Number(widths->GetItem(static_cast<int>(index))).value_or(0);
        }
    }

    void ReadCIDMetrics() {
        const auto* widths = Objects.Get<TPDFArray>(&Font, "W");
        // This one font has its widths built in, and they serve just when the document gives no W
        // array.
        const bool hasBuiltInWidths =
            !widths && Data.SubType == "CIDFontType0" && Data.FontName.starts_with("HeiseiKakuGo-W5");
        std::vector<CIDWidthRange> ranges = ReadCIDWidths(widths, Objects);
        SettleOverlaps(ranges);
        Data.CIDWidths.emplace(hasBuiltInWidths ? LoadBuiltInCIDWidths() : std::move(ranges),
                               Objects.Integer(&Font, "DW").value_or(kDefaultCIDWidth));

        if (const auto* defaults = Objects.Get<TPDFArray>(&Font, "DW2"); defaults && defaults->Count() == 2) {
            const auto origin = Objects.Integer(defaults->GetItem(0));
            const auto advance = Objects.Integer(defaults->GetItem(1));
            // Both numbers are taken or neither, so that a damaged pair does not mix a document's
            // value with a default.
            if (origin && advance) std::tie(Data.DW2_v, Data.DW2_w1) = std::pair(*origin, *advance);
        }
        Data.W2 = ReadVerticalMetrics(Objects.Get<TPDFArray>(&Font, "W2"), Objects);
        SettleOverlaps(Data.W2);
        if (Data.SubType == "CIDFontType2" || HasTrueTypeOutlines || HasOpenTypeProgram()) ReadCIDToGIDMap();
    }

    /// Some writers number the glyphs of such a program as they would those of TrueType, whatever its outlines are.
    bool HasOpenTypeProgram() const {
        const auto* program = Objects.Get<TPDFStream>(Descriptor, "FontFile3");
        return program && Objects.Name(program->Dictionary(), "Subtype") == "OpenType";
    }

    void ReadCIDToGIDMap() {
        if (const auto glyphs = Objects.DecodedStream(FontEntry("CIDToGIDMap"))) {
            constexpr size_t kMaxSize = (kLastCID + 1) * sizeof(uint16_t);
            ByteReader entries = ByteReader(*glyphs).SubClipped(0, kMaxSize);
            // Entries are big-endian pairs of bytes, indexed by CID: a stream that starts with 00
            // 00 00 41 maps CID 1 to glyph 65. An odd byte at the end is dropped by the division.
            for (uint16_t& glyph : Data.CIDToGIDMap.emplace(entries.Size() / sizeof(uint16_t))) glyph = entries.U16BE();
            Data.HasOwnCIDToGIDMap = true;
        } else if (Data.CIDEncoding.empty()) {
            // The entry can also be a name, such as Identity, which then fills in for the CMap
            // name that the font lacks.
            Data.CIDEncoding = Objects.Name(&Font, "CIDToGIDMap");
        }
    }

    // Text

    void ReadUnicodeTables() {
        // The Type0 font's entry wins. That of the descendant, or of a simple font itself, is read
        // when the parent gives none.
        const bool hasToUnicode = ReadToUnicode(Parent) || ReadToUnicode(&Font);
        if (IsShownByCode && Differences && !hasToUnicode) {
            // `Data.Encoding` holds names made from codes here, so the characters come from a
            // fresh copy of the dictionary's encoding with its Differences.
            TPDFCharsetNames names = FillEncodingNames(Vector);
            ApplyDifferences(names, Differences, Objects);
            Data.DisplayCSW = NamesToUnicodeChars(names);
        } else {
            Data.DisplayCSW = NamesToUnicodeChars(Data.Encoding);
            Data.DisplayCS2.ApplyDisplayCMap(Data.DisplayCSW);
        }
    }

    /// False when the dictionary has no ToUnicode entry. A name there says that the codes are Unicode themselves.
    bool ReadToUnicode(const TPDFDictionary* holder) {
        const std::string text = Objects.DecodedStream(FontObjectReader::Entry(holder, "ToUnicode")).value_or("");
        if (text.empty() && Objects.Name(holder, "ToUnicode").empty()) return false;
        Data.ToUnicodeMap = ParseCMapString(text);
        // A simple font with real glyph names does not get the identity mapping.
        if (text.empty() && (Parent || IsShownByCode)) Data.ToUnicodeMap->SetIdentityMapping();
        Data.DisplayCS2 = TPDFCMap::ReadToUnicodeRanges(text);
        Data.SingleByteCMap |= Data.DisplayCS2.SingleByte();
        return true;
    }
};

/// The one descendant of a Type0 font; null when it has none, or one that is again Type0.
TPDFDictionary* DescendantOf(const TPDFDictionary& font, const FontObjectReader& objects) {
    const auto* descendants = objects.Get<TPDFArray>(&font, "DescendantFonts");
    if (!descendants || descendants->Count() != 1) return nullptr;
    auto* descendant = objects.Get<TPDFDictionary>(descendants->GetItem(0));
    return objects.Name(descendant, "Subtype") == "Type0" ? nullptr : descendant;
}

}  // namespace

std::unique_ptr<TPDFFontCollectionData> AnalyseFont(TPDFObject* font, const FontObjectReader& objects,
                                                    const FontAnalysisOptions& options, CMapList& cmaps) {
    auto data = std::make_unique<TPDFFontCollectionData>();
    auto* dictionary = objects.Get<TPDFDictionary>(font);
    const TPDFDictionary* parent = objects.Name(dictionary, "Subtype") == "Type0" ? dictionary : nullptr;
    if (parent) dictionary = DescendantOf(*parent, objects);
    // A Type0 font without a usable descendant ends here too, with the same record of defaults as
    // an object that is no dictionary.
    if (!dictionary) return data;
    data->IsComposite = parent != nullptr;
    FontAnalysis{objects, options, cmaps, *dictionary, parent, *data}.Run();
    return data;
}

}  // namespace quorio::pdf
