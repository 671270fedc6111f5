#include "exchange/searchable_pdf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

#include "base/files.h"
#include "base/text.h"
#include "base/unicode.h"
#include "codecs/jpeg.h"
#include "codecs/tiff.h"
#include "exchange/image_files.h"
#include "exchange/image_pages.h"
#include "exchange/pdf_errors.h"
#include "image/core/pixel_format.h"
#include "image/formats/signatures.h"
#include "image/formats/tiff.h"
#include "pdf/document/features/metadata.h"
#include "pdf/images/image_type.h"
#include "platform/fonts/installed_face.h"

namespace quorio {
namespace {

using pdf::InfoKey;
using pdf::TVavezUZO;
using platform::XmlElement;

constexpr int kJpegQuality = 80;
constexpr int kAssumedResolution = 200;
constexpr int kRenderingResolution = 300;
constexpr int kInvisibleText = 3;
constexpr double kNaturalScaling = 100;

void Protect(TVavezUZO& pdf, const TPDFInfo& info) {
    const int permissions = (info.AllowPrint ? pdf::kMayPrint : 0) | (info.AllowCopy ? pdf::kMayCopy : 0) |
                            (info.AllowEdit ? pdf::kMayChange : 0);
    if (pdf.Encrypt(Utf8ToUtf16(info.OwnerPassword), Utf8ToUtf16(info.UserPassword), pdf::CipherStrength::RC4With40Bits,
                    pdf::EncodePermissions(permissions))) {
        return;
    }
    // A file that is encrypted already stays as it is, which will do unless it was to need a password.
    const int errorCode = pdf.LastErrorCode();
    if (errorCode != pdf::kAlreadyEncrypted || !info.UserPassword.empty()) RaisePDFError(errorCode);
}

void Describe(TVavezUZO& pdf, const TPDFInfo* info, bool appends) {
    const std::u16string version = info != nullptr && info->FullPDFA ? u"1.4" : u"1.3";
    if (!appends || pdf.GetInformation(InfoKey::Version) < version) pdf.SetInformation(InfoKey::Version, version);
    // What the caller leaves empty is not written, not even as an empty entry; a file appended to keeps its own.
    const auto describe = [&](InfoKey key, const std::string& text) {
        if (!text.empty()) {
            pdf.SetInformation(key, Utf8ToUtf16(text));
        } else if (!appends) {
            pdf.RemoveInformation(key);
        }
    };
    const TPDFInfo none;
    const TPDFInfo& given = info != nullptr ? *info : none;
    describe(InfoKey::Author, given.Author);
    describe(InfoKey::Title, given.Title);
    describe(InfoKey::Subject, given.Subject);
    describe(InfoKey::Keywords, given.Keyword);
    describe(InfoKey::Creator, given.Creator);
    pdf.SetInformation(InfoKey::Producer, u"Quorvale PDF Library");
}

/// Whether the document's metadata identifies it as of a part of PDF/A.
bool ClaimsPDFA(TVavezUZO& pdf) {
    return pdf.GetDocumentMetadata().find(u"http://www.aiim.org/pdfa/ns/id/") != std::u16string::npos;
}

/// The elements that hold the words of the first pages.
std::vector<XmlElement> WordPages(const platform::XmlDocument* xml) {
    if (xml == nullptr) return {};
    return SameText(xml->Root().Name(), "document") ? xml->Root().Children() : std::vector{xml->Root()};
}

/// What the page of the PDF is made of: the scan's image, or a file of it as it is coded already.
struct Scan {
    TDIB Image;
    std::string CodedFile;  ///< a TIFF file of one fax page, a JPEG file, or empty
    int Width = 0;
    int Height = 0;
    int XResolution = 0;
    int YResolution = 0;
};

/// A resolution as the header of an image keeps it, and as the scan of a page that states none is taken.
void CompleteResolution(Scan& scan, int x, int y) {
    const auto held = [](int dpi) { return PelsPerMeterToDpi(DpiToPelsPerMeter(dpi)); };
    scan.XResolution = held(x) > 0 ? held(x) : held(kAssumedResolution);
    scan.YResolution = held(y) > 0 ? held(y) : held(scan.XResolution);
}

/// A Group 4 page of one strip goes into the PDF as it is coded, the way PDF's fax filter takes it, when that is sure
/// to show the very page that decoding and coding it again would give: black on white, and not a row lost to damage.
/// The strips of a page of several would be decoded all the same, to become one picture.
std::optional<Scan> CodedFaxPage(codecs::TiffReader& tiff, int index) {
    const codecs::TiffPage& page = tiff.SelectPage(index);
    const bool isPlainFax = page.Compression == codecs::TiffCompression::Group4 && page.BitsPerSample == 1 &&
                            page.SamplesPerPixel == 1 && page.Photometric == codecs::TiffPhotometric::MinIsWhite &&
                            !page.Tiled && page.RowsPerStrip >= page.Height;
    if (!isPlainFax) return std::nullopt;
    // A page too large for an image fails here as it would when decoded, with the same words.
    CalcImageSizes(page.Width, page.Height, pf1bit);
    std::optional<std::vector<std::string>> strips = tiff.ReadSoundCodedStrips();
    if (!strips) return std::nullopt;

    Scan scan{.Width = page.Width, .Height = page.Height};
    CompleteResolution(scan, page.Resolution.X, page.Resolution.Y);
    MemoryStream file;
    codecs::WriteCodedFaxPage(file, page.Width, page.Height, *strips,
                              {.Compression = codecs::TiffCompression::Group4,
                               .RowsPerStrip = page.Height,
                               .Resolution = {scan.XResolution, scan.YResolution},
                               .Software = kLibraryAuthor});
    scan.CodedFile = file.TakeData();
    return scan;
}

/// A JPEG file goes into the PDF as it is, the way PDF's DCT filter takes it: decoded and coded again, it would lose
/// detail. That holds for Huffman-coded grey and colour, and for inks where Adobe's marker says that they are stored
/// inverted, which is how readers take them. It is decoded once all the same, so that a damaged file fails as it
/// would have and no page goes in with rows missing; and a file whose header the PDF's writer reads otherwise than the
/// decoder does is decoded too, as readers of the PDF might read it otherwise as well.
std::optional<Scan> CodedJpegPage(Stream& input) {
    input.Seek(0);
    std::string file = input.ReadToEnd();
    try {
        codecs::JpegDecoder decoder(file);
        const codecs::JpegInfo& info = decoder.Info();
        const bool isInks = info.Colours == codecs::JpegColours::Cmyk && info.Components == 4 && info.HasAdobeMarker;
        const bool isPlain = (info.Colours == codecs::JpegColours::Grey && info.Components == 1) ||
                             (info.Colours == codecs::JpegColours::Rgb && info.Components == 3) || isInks;
        const pdf::TJPEGInfo header = pdf::ReadJPEGInfo(file);
        const bool readsAlike =
            header.Width == info.Width && header.Height == info.Height && header.Components == info.Components;
        if (!isPlain || info.Arithmetic || !readsAlike) return std::nullopt;
        using enum codecs::PixelLayout;
        CalcImageSizes(info.Width, info.Height, info.Components == 1 ? pf8bit : pf24bit);
        codecs::PixelBuffer check(info.Width, info.Height, info.Components == 1 ? Bits8 : isInks ? Cmyk32 : Bgr24);
        decoder.Decode(check.Rows());
        Scan scan{.Width = info.Width, .Height = info.Height};
        CompleteResolution(scan, info.Resolution.X, info.Resolution.Y);
        scan.CodedFile = std::move(file);
        return scan;
    } catch (const codecs::ECodecError&) {
        return std::nullopt;
    }
}

/// The pages of the input file, with a resolution each.
class InputPages {
public:
    explicit InputPages(const std::string& fileName) : FFile(fileName), FCount(CountPagesFromStream(FFile)) {
        if (FCount < 1) throw EQuorvaleException(fileName + " has no pages");
        FFile.Seek(0);
        if (IsTIFFStream(FFile)) FTiff.emplace(FFile);
    }

    int Count() const { return FCount; }

    /// `asCoded`: the page may be its fax strips or its JPEG data, where it has any.
    Scan Load(int page, bool asCoded) {
        if (asCoded) {
            std::optional<Scan> coded = FTiff                 ? CodedFaxPage(*FTiff, page)
                                        : IsJPEGStream(FFile) ? CodedJpegPage(FFile)
                                                              : std::nullopt;
            if (coded) return std::move(*coded);
        }
        Scan scan;
        if (!FTiff) {
            FFile.Seek(0);
            LoadFromStream(scan.Image, FFile,
                           {.Page = page, .RenderingResolution = kRenderingResolution, .AutoColorReduction = true});
        } else {
            LoadTIFFPage(scan.Image, *FTiff, page);
        }
        TDIB& image = scan.Image;
        if (image.XResolution() <= 0) image.SetXResolution(kAssumedResolution);
        if (image.YResolution() <= 0) image.SetYResolution(image.XResolution());
        return scan;
    }

private:
    FileStream FFile;
    int FCount;
    std::optional<codecs::TiffReader> FTiff;
};

/// The size and resolution of the page's image, once the page's event has had it: a resolution that the event leaves
/// at 0 is taken as that of a scan that states none.
void Measure(Scan& scan) {
    if (!scan.CodedFile.empty()) return;
    scan.Width = scan.Image.Width();
    scan.Height = scan.Image.Height();
    CompleteResolution(scan, scan.Image.XResolution(), scan.Image.YResolution());
}

/// A pixel's colour as one number, from the bytes of a row of `bytesPerPixel`: an index into the palette, or blue,
/// green and red.
uint32_t ColourAt(const uint8_t* row, int x, int bytesPerPixel, std::span<const RGBQUAD> palette) {
    const RGBQUAD colour = bytesPerPixel == 1
                               ? palette[row[x]]
                               : RGBQUAD{.Blue = row[3 * x], .Green = row[3 * x + 1], .Red = row[3 * x + 2]};
    return uint32_t{colour.Red} << 16 | uint32_t{colour.Green} << 8 | colour.Blue;
}

bool IsGrey(uint32_t colour) {
    return (colour >> 16) == (colour & 0xFF) && ((colour >> 8) & 0xFF) == (colour & 0xFF);
}

/// A page of no more than sixteen colours, such as a PNG file of sixteen greys or a colour scan of a few inks, takes
/// four bits a pixel: so it goes into the PDF without loss, and smaller than as JPEG. A page of more colours that are
/// all greys goes in as grey, which takes a third of the data of colour. The colours are counted only until the page
/// is surely neither.
void KeepFewColours(TDIB& image) {
    constexpr size_t kFewest = 16;
    const TPixelFormat format = image.PixelFormat();
    if (format != pf8bit && format != pf24bit) return;
    const int bytesPerPixel = format == pf8bit ? 1 : 3;
    const std::span<const RGBQUAD> palette = std::as_const(image).Palette();
    std::vector<uint32_t> used;
    bool isFew = true;
    bool isGrey = true;
    std::optional<uint32_t> last;
    for (int y = 0; y < image.Height() && (isFew || isGrey); ++y) {
        const uint8_t* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            const uint32_t colour = ColourAt(row, x, bytesPerPixel, palette);
            if (colour == last) continue;
            last = colour;
            isGrey = isGrey && IsGrey(colour);
            if (isFew && std::ranges::find(used, colour) == used.end()) {
                isFew = used.size() < kFewest;
                if (isFew) used.push_back(colour);
            }
            if (!isFew && !isGrey) break;
        }
    }
    if (isFew) {
        TDIB fewer(image.Width(), image.Height(), pf4bit, image.XResolution(), image.YResolution());
        for (size_t i = 0; i < used.size(); ++i) {
            fewer.SetPaletteEntry(static_cast<int>(i), RGBQUAD{.Blue = static_cast<uint8_t>(used[i]),
                                                               .Green = static_cast<uint8_t>(used[i] >> 8),
                                                               .Red = static_cast<uint8_t>(used[i] >> 16)});
        }
        for (int y = 0; y < image.Height(); ++y) {
            const uint8_t* row = image.Row(y);
            for (int x = 0; x < image.Width(); ++x) {
                const auto index = std::ranges::find(used, ColourAt(row, x, bytesPerPixel, palette)) - used.begin();
                fewer.SetPixelValue(x, y, static_cast<int>(index));
            }
        }
        image = std::move(fewer);
    } else if (isGrey && format == pf8bit) {
        // Only entries that no pixel takes can be in colour; as greys, they let the page be stored as grey.
        for (RGBQUAD& entry : image.Palette()) {
            if (entry.Red != entry.Green || entry.Green != entry.Blue) entry = {};
        }
    } else if (isGrey) {
        TDIB grey(image.Width(), image.Height(), pf8bit, image.XResolution(), image.YResolution());
        for (int level = 0; level < 256; ++level) {
            const auto value = static_cast<uint8_t>(level);
            grey.SetPaletteEntry(level, {.Blue = value, .Green = value, .Red = value});
        }
        for (int y = 0; y < image.Height(); ++y) {
            const uint8_t* row = image.Row(y);
            uint8_t* greyRow = grey.Row(y);
            for (int x = 0; x < image.Width(); ++x) greyRow[x] = row[3 * x];
        }
        image = std::move(grey);
    }
}

double WholePoints(double pixels, int dpi) {
    return Round(PixelsToPoints(pixels, dpi));
}

/// The page's width and height in whole points, at least one each.
std::pair<double, double> PageSizeOf(const Scan& scan) {
    return {std::max(WholePoints(scan.Width, scan.XResolution), 1.0),
            std::max(WholePoints(scan.Height, scan.YResolution), 1.0)};
}

void DrawScan(TVavezUZO& pdf, const Scan& scan) {
    if (scan.CodedFile.empty()) {
        AddPageImage(pdf, scan.Image, kJpegQuality);
    } else {
        ViewStream file(scan.CodedFile);
        AddImageFile(pdf, file);
    }
    const auto [width, height] = PageSizeOf(scan);
    ResizePage(pdf, width, height);
    pdf.DrawImage(0, 0, width, height);
}

/// A recognised word, with its box in whole points from the top left of the page.
struct Word {
    std::u16string Text;
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    bool RightToLeft = false;  ///< its glyphs go to the left

    double Right() const { return X + Width; }
    double Bottom() const { return Y + Height; }
};

/// The largest page that a PDF can hold is 200 inches wide and high; a box beyond that is no box of a page.
constexpr double kLargestCoordinate = 14'400;  // points
/// PDF/A-1 allows no larger number in a file.
constexpr double kLargestPDFANumber = 32'767;

/// OCR programs give boxes in whole pixels or, when converted from other formats, with fractions; both are rounded to
/// whole points alike. A word that is drawn needs the whole of its box: a value that is missing or no number would put
/// it somewhere, and one too large for any page or a negative size would draw it where no reader looks for it, so
/// each fails the call instead. A word without text draws nothing, and needs no box.
Word ReadWord(const XmlElement& element, const Scan& scan, int pageIndex, int wordIndex) {
    Word word{.Text = Utf8ToUtf16(element.Text())};
    const auto fail = [&](std::string_view attribute, const std::string& what) {
        throw EQuorvaleException("Word " + std::to_string(wordIndex + 1) + " (\"" + element.Text() + "\") of page " +
                                 std::to_string(pageIndex + 1) + " has " + std::string(attribute) + what);
    };
    const auto read = [&](std::string_view attribute, int dpi, bool isSize) -> double {
        const std::optional<std::string_view> value = element.Attribute(attribute);
        if (!value) {
            if (!word.Text.empty()) fail("", "no " + std::string(attribute));
            return 0;
        }
        const std::optional<double> pixels = ParseDouble(Trim(*value));
        const double points = pixels ? PixelsToPoints(*pixels, dpi) : 0;
        const auto have = [&](std::string_view what) {
            fail(attribute, "=\"" + std::string(*value) + "\", " + std::string(what));
        };
        if (!pixels) have("which is not a number");
        if (std::abs(points) > kLargestCoordinate) have("which is out of range");
        if (isSize && points < 0) have("which is negative");
        return Round(points);
    };
    word.X = read("x", scan.XResolution, false);
    word.Y = read("y", scan.YResolution, false);
    word.Width = read("w", scan.XResolution, true);
    word.Height = read("h", scan.YResolution, true);
    return word;
}

/// Whether a word is of a script written from right to left: its first letter is. A word of digits and marks alone has
/// none: it takes the direction of what is around it.
std::optional<bool> IsRightToLeftWord(std::u16string_view text) {
    while (!text.empty()) {
        const char32_t character = TakeCodePoint(text);
        if (IsRightToLeft(character)) return true;
        const bool isNeutral =
            character < U'A' || (character > U'Z' && character < U'a') || (character > U'z' && character < U'\u00C0') ||
            (character >= U'\u0300' && character <= U'\u036F') || (character >= U'\u2000' && character <= U'\u2BFF');
        if (!isNeutral) return false;
    }
    return std::nullopt;
}

/// Whether the second word goes on after the first, on the same line and in the same direction: their boxes share at
/// least half the height of the lower one, and the gap between them is no wider than a wide space. A wider one parts
/// columns, which readers keep apart by themselves; a space across it would join their lines.
bool FollowsOnLine(const Word& first, const Word& second) {
    constexpr double kWidestGap = 2;  // heights of the lower box
    const double shared = std::min(first.Bottom(), second.Bottom()) - std::max(first.Y, second.Y);
    const double lower = std::min(std::abs(first.Height), std::abs(second.Height));
    const bool rightToLeft = first.RightToLeft;
    if (rightToLeft != second.RightToLeft || lower <= 0 || shared < lower / 2) return false;
    return rightToLeft ? second.Right() <= first.Right() && first.X - second.Right() <= kWidestGap * lower
                       : second.X >= first.X && second.X - first.Right() <= kWidestGap * lower;
}

/// Moves the box of a word that reaches beyond the page onto it, narrowed or lowered to the page where it is larger:
/// readers drop the letters that lie beyond the page, and a box of an OCR may reach a little past the scan's edge.
void FitInPage(Word& word, double pageWidth, double pageHeight) {
    word.Width = std::min(word.Width, pageWidth);
    word.Height = std::min(word.Height, pageHeight);
    word.X = std::clamp(word.X, 0.0, pageWidth - word.Width);
    word.Y = std::clamp(word.Y, 0.0, pageHeight - word.Height);
}

std::vector<Word> ReadWords(const XmlElement& page, const Scan& scan, int pageIndex) {
    const auto [pageWidth, pageHeight] = PageSizeOf(scan);
    std::vector<Word> words;
    for (const XmlElement& element : page.Children()) {
        Word& word = words.emplace_back(ReadWord(element, scan, pageIndex, static_cast<int>(words.size())));
        FitInPage(word, pageWidth, pageHeight);
        // A word of digits and marks alone takes the direction of the line it goes on: a number to the left of a
        // right-to-left word goes with it, a space between them as between those words.
        const std::optional<bool> rightToLeft = IsRightToLeftWord(word.Text);
        if (rightToLeft) {
            word.RightToLeft = *rightToLeft;
        } else {
            word.RightToLeft = true;  // so that it is held against the word before as one going on to the left
            word.RightToLeft = words.size() > 1 && FollowsOnLine(words[words.size() - 2], word);
        }
    }
    return words;
}

/// Fails for the first word with text on a page beyond those of the images.
void RefuseWordsBeyondTheImages(const XmlElement& page, int pageIndex) {
    const std::vector<XmlElement> words = page.Children();
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string text = words[i].Text();
        if (text.empty()) continue;
        throw EQuorvaleException("Word " + std::to_string(i + 1) + " (\"" + text + "\") of page " +
                                 std::to_string(pageIndex + 1) + " is on a page that the images do not have");
    }
}

/// The gap between a word and the next one on its line, which a space fills.
double GapAfter(const Word& first, const Word& second) {
    return first.RightToLeft ? first.X - second.Right() : second.X - first.Right();
}

/// The fonts of the hidden text.
///
/// A word that the simple font can encode is written in it, as it always was. Any other word would lose its
/// characters there, so it is written in a composite font that gives every character its Unicode value: a subset of an
/// installed face that has the word's glyphs, or most of them, which grows with the words shown in it. In PDF/A, whose
/// fonts must be embedded, the simple font is such a subset too, so that the file carries only the glyphs it uses.
class HiddenTextFonts {
public:
    /// `embedsAll`: every font is embedded, as PDF/A asks; `fontName` names the face of the simple font then.
    HiddenTextFonts(TVavezUZO& pdf, bool embedsAll, const std::string& fontName) : FPdf(pdf) {
        if (!embedsAll) {
            FMain = FPdf.AddStandardFont(kHelvetica);
        } else {
            FRequest.Name = fontName;
            FMainFace = platform::InstalledFace::FindForCharacter(FRequest, ' ', /*trueTypeOnly=*/true);
            FMain = FMainFace != nullptr ? SubsetOf(*FMainFace) : 0;
        }
        if (FMain == 0) throw EQuorvaleException("Unable to embed the font for the hidden text");
        FSelected = FMain;
        FSelectedFace = FMainFace;
    }

    /// Changes whenever a font is selected, which sets the size anew.
    int Selections() const { return FSelections; }

    /// Selects the font for the word; `needsOwnLines`: the standard font will not do, since the word needs the lines
    /// of a font program that the file holds.
    void SelectFor(std::u16string_view text, bool needsOwnLines) {
        Select(FMain, FMainFace);
        const bool mainShows = FMainFace != nullptr ? Covers(*FMainFace, text) == std::ssize(text)
                                                    : !needsOwnLines && FPdf.CanShowText(text);
        if (mainShows) return;
        if (const platform::InstalledFace* face = FaceFor(text)) {
            if (const int font = SubsetOf(*face)) Select(font, face);
        }
    }

    /// Selects a font in which the word takes room: one whose glyphs all advance, for a word whose glyphs in the
    /// selected font all advance 0, such as combining marks alone. Readers would find such a word nowhere but at a
    /// point, however it is scaled.
    void SelectAdvancingFor(std::u16string_view text) {
        const platform::InstalledFace* face = FSelectedFace != nullptr ? FSelectedFace : FaceFor(text);
        if (face == nullptr) return;
        auto [entry, isNew] = FAdvancingSubsets.try_emplace(face, 0);
        if (isNew) entry->second = FPdf.AddSubsettedTrueTypeFont(*face, u" ", kGrowsByItself, kLeastAdvance);
        if (entry->second != 0) Select(entry->second, face);
    }

private:
    static constexpr int kHelvetica = 4;
    static constexpr int kGrowsByItself = 4;
    static constexpr int kLeastAdvance = 500;  // thousandths of the em

    void Select(int font, const platform::InstalledFace* face) {
        if (font != FSelected && FPdf.SelectFont(font)) {
            std::tie(FSelected, FSelectedFace) = std::tuple(font, face);
            ++FSelections;
        }
    }

    /// How many UTF-16 units of the text the face has glyphs for.
    static int Covers(const platform::InstalledFace& face, std::u16string_view text) {
        int covered = 0;
        while (!text.empty()) {
            const size_t before = text.size();
            const char32_t character = TakeCodePoint(text);
            if (face.GlyphIndex(character) != 0) covered += static_cast<int>(before - text.size());
        }
        return covered;
    }

    /// Of the faces that the characters call for, the one that has most of them.
    const platform::InstalledFace* FaceFor(std::u16string_view text) {
        const platform::InstalledFace* best = nullptr;
        int bestCount = -1;
        for (std::u16string_view rest = text; !rest.empty();) {
            const char32_t character = TakeCodePoint(rest);
            auto [entry, isNew] = FFaceOfCharacter.try_emplace(character, nullptr);
            if (isNew) entry->second = platform::InstalledFace::FindForCharacter(FRequest, character, true);
            if (entry->second == nullptr || entry->second == best) continue;
            const int count = Covers(*entry->second, text);
            if (count > bestCount) std::tie(best, bestCount) = std::tuple(entry->second, count);
        }
        return best;
    }

    int SubsetOf(const platform::InstalledFace& face) {
        auto [entry, isNew] = FSubsets.try_emplace(&face, 0);
        if (isNew) entry->second = FPdf.AddSubsettedTrueTypeFont(face, u" ", kGrowsByItself);
        return entry->second;
    }

    TVavezUZO& FPdf;
    platform::TFont FRequest;
    const platform::InstalledFace* FMainFace = nullptr;  ///< null where the simple font is a standard one
    int FMain = 0;
    int FSelected = 0;
    int FSelections = 0;
    const platform::InstalledFace* FSelectedFace = nullptr;  ///< that of the selected font
    std::map<const platform::InstalledFace*, int> FSubsets;
    std::map<const platform::InstalledFace*, int> FAdvancingSubsets;
    std::map<char32_t, const platform::InstalledFace*> FFaceOfCharacter;
};

/// Draws the words invisibly, each stretched over its box, on a page of `pageSize` points. Readers find words by the
/// spaces between them, so a space fills the gap to the next word of a line; where the boxes touch or overlap it is
/// made very narrow. A word that would need a scaling beyond `largestScaling` fails the call.
///
/// Some readers drop each character whose box reaches beyond the page by a hair, so a word keeps within its box: its
/// scaling is rounded down, and its baseline kept off the page's top and bottom by what readers may measure otherwise.
void DrawWords(TVavezUZO& pdf, HiddenTextFonts& fonts, const std::vector<Word>& words, int pageIndex,
               std::pair<double, double> pageSize, double largestScaling) {
    const auto [pageWidth, pageHeight] = pageSize;
    constexpr double kNarrowestSpace = 1;  // percent of its natural width
    // Scalings to a tenth of a percent, and a space's to a whole one, place the ends of a word 40 inches wide to a
    // hundredth of an inch; coarser numbers keep the page small.
    constexpr double kWordScalingSteps = 10;  // to the percent
    constexpr double kBaselineSteps = 100;    // to the point
    // The file gives a font's descent to a thousandth of the em, where a reader may take it from the program's own
    // units: the lines that it finds may lie up to half a thousandth of the size away, and the baseline is rounded.
    constexpr double kLinesUncertainty = 1.0 / 1000;  // of the size, twice what the rounding may take
    constexpr double kBaselineUncertainty = 1 / kBaselineSteps;
    pdf.SetTextMode(kInvisibleText);
    double scaling = kNaturalScaling;
    const auto setScaling = [&](double wanted, double steps, bool roundDown) {
        // A scaling computed from whole numbers may fall a hair short of the step that it is.
        constexpr double kTolerance = 1e-9;
        wanted = roundDown ? std::floor(wanted * steps + kTolerance) : std::round(wanted * steps);
        wanted = std::max(wanted / steps, 1 / steps);
        if (wanted != scaling) pdf.SetTextScaling(wanted);
        scaling = wanted;
    };
    int selections = -1;
    double size = 0;
    /// The width of the text at the natural scaling; it is measured at the current one.
    const auto naturalWidth = [&](std::u16string_view text) {
        return pdf.GetTextWidth(text) * kNaturalScaling / scaling;
    };
    for (size_t i = 0; i < words.size(); ++i) {
        const Word& word = words[i];
        // A word as high as the page is made a little smaller, so that its lines stay on the page all the same. A box
        // without height is drawn at a point, as a font takes no smaller size, and is kept on the page at that size.
        constexpr double kSizeOfNoHeight = 1;
        const double wordSize = std::min(word.Height != 0 ? std::abs(word.Height) : kSizeOfNoHeight,
                                         (pageHeight - 2 * kBaselineUncertainty) / (1 + 2 * kLinesUncertainty));
        // A reader measures a standard font by the face that stands in for it, whose lines may reach beyond the box by
        // near a third of its height, and drops a character that reaches beyond the top or bottom of the page. So near
        // those edges a word is written in an embedded face, whose lines the file gives to fit the box.
        constexpr double kStandInOvershoot = 1.0 / 3;  // of the height
        const bool nearEdge =
            word.Y < wordSize * kStandInOvershoot || word.Bottom() > pageHeight - wordSize * kStandInOvershoot;
        // A font or size that stays as it was is not written again.
        const auto setSize = [&] {
            if (std::tie(selections, size) == std::tuple(fonts.Selections(), wordSize)) return;
            std::tie(selections, size) = std::tuple(fonts.Selections(), wordSize);
            pdf.SetTextSize(size);
        };
        fonts.SelectFor(word.Text, /*needsOwnLines=*/nearEdge);
        setSize();
        double wordWidth = naturalWidth(word.Text);
        if (wordWidth == 0 && !word.Text.empty()) {
            fonts.SelectAdvancingFor(word.Text);
            setSize();
            wordWidth = naturalWidth(word.Text);
        }
        // A box without width takes the text's own, as far as the page has room for it.
        double width = word.Width != 0 ? word.Width : std::min(wordWidth, pageWidth);
        double left = std::min(word.X, pageWidth - width);
        const auto scalingFor = [&] {
            return width != 0 && wordWidth != 0 ? width * kNaturalScaling / wordWidth : kNaturalScaling;
        };
        // The file gives the advances to a thousandth of the em too, and a reader may measure the last glyph by the
        // program's own: at the page's edge the word ends that much before it.
        const double edgeMargin = wordSize * scalingFor() / kNaturalScaling * kLinesUncertainty;
        const double end =
            word.RightToLeft ? std::max(left, edgeMargin) : std::min(left + width, pageWidth - edgeMargin);
        if (width > 2 * edgeMargin) {
            std::tie(left, width) =
                word.RightToLeft ? std::tuple(end, left + width - end) : std::tuple(left, end - left);
        }
        const double wanted = scalingFor();
        if (wanted > largestScaling) {
            throw EQuorvaleException("Word " + std::to_string(i + 1) + " (\"" + Utf16ToUtf8(word.Text) +
                                     "\") of page " + std::to_string(pageIndex + 1) + " is too wide for its height");
        }
        setScaling(wanted, kWordScalingSteps, /*roundDown=*/true);
        // The lines of an embedded face span the size from its descent.
        const double descent = -pdf.GetTextDescent();
        const double margin = wordSize * kLinesUncertainty + kBaselineUncertainty;
        const double highest = wordSize - descent + margin;
        const double lowest = pageHeight - descent - margin;
        const double baseline =
            std::round(std::clamp(word.Y + wordSize - descent, highest, std::max(highest, lowest)) * kBaselineSteps) /
            kBaselineSteps;
        // Readers take glyphs that go to the left for a right-to-left script, and give them back in their order.
        if (word.RightToLeft) {
            pdf.DrawTextRightToLeft(left + width, baseline, word.Text);
        } else {
            pdf.DrawText(left, baseline, word.Text);
        }

        if (word.Text.empty() || i + 1 == words.size() || words[i + 1].Text.empty() ||
            !FollowsOnLine(word, words[i + 1])) {
            continue;
        }
        const double spaceWidth = naturalWidth(u" ");
        if (spaceWidth <= 0) continue;
        setScaling(
            std::clamp(GapAfter(word, words[i + 1]) * kNaturalScaling / spaceWidth, kNarrowestSpace, largestScaling), 1,
            /*roundDown=*/false);
        pdf.AppendSpace();
    }
}

constexpr std::string_view kWords = "the words";
constexpr std::string_view kImages = "the images";

/// What a failure of one page of a file was about, as in `page 2 of the images: "scan.tif"`.
auto PageOf(int page, std::string_view role, const std::string& fileName) {
    return [=, &fileName] { return "page " + std::to_string(page) + " of " + FileSubject(role, fileName); };
}

[[noreturn]] void FailToSave(const std::string& fileName, std::string_view reason) {
    throw Exception("Unable to save file " + fileName + ": " + std::string(reason));
}

/// Held from before the output is read until it has been saved, so that no other save comes between.
SaveLock LockOutput(const std::string& fileName) {
    try {
        return SaveLock(fileName);
    } catch (const Exception& error) {
        FailToSave(fileName, error.what());
    }
}

}  // namespace

platform::XmlDocument ReadWordsFile(const std::string& fileName) {
    const std::string bytes = AboutFile(kWords, fileName, [&] { return ReadFile(fileName); });
    try {
        return platform::XmlDocument::ParseStrictly(bytes);
    } catch (const platform::EXmlError& error) {
        // Each child of a root named "document" holds a page; any other root is the first page.
        const int page = SameText(error.RootName, "document") ? std::max(error.ChildOfRoot, 1) : 1;
        ThrowAbout(error, PageOf(page, kWords, fileName)());
    }
}

void CreateSearchablePDF(const std::string& outputFileName, const std::string& inputFileName,
                         const platform::XmlDocument* xml, const TPDFInfo* info, const TPageImageEvent& onPageImage,
                         const std::string& wordsFileName) {
    const bool isPDFA = info != nullptr && info->FullPDFA;
    const SaveLock lock = LockOutput(outputFileName);
    TVavezUZO pdf;
    const bool appends =
        AboutTarget("the PDF to append to", outputFileName, [&] { return LoadForAppending(pdf, outputFileName); });
    // A file that claims PDF/A keeps its claim and its output intent, so what is added to it must conform as well,
    // whatever was asked for. A file that does not claim it is not made to: its pages are not known to conform.
    const bool claimsPDFA = appends && ClaimsPDFA(pdf);
    const bool conforms = appends ? claimsPDFA : isPDFA;
    // Encryption is left out where PDF/A is asked for, as from a new file; asked for alone, it cannot be left out.
    if (claimsPDFA && !isPDFA && info != nullptr && info->Security) {
        throw EQuorvaleException("Unable to encrypt " + outputFileName +
                                 ": it claims PDF/A, which allows no encryption");
    }
    if (appends) AppendPage(pdf);
    Describe(pdf, info, appends);
    if (info != nullptr && info->Security && !conforms) Protect(pdf, *info);
    pdf.SetOrigin(pdf::PageCorner::TopLeft);
    pdf.CompressFonts(true);
    pdf.SetJPEGQuality(info != nullptr && info->JpegQFactor > 0 ? info->JpegQFactor : kJpegQuality);
    std::optional<HiddenTextFonts> fonts;
    if (xml != nullptr) fonts.emplace(pdf, conforms, info != nullptr ? info->FontForHiddenText : std::string());

    InputPages input = AboutFile(kImages, inputFileName, [&] { return InputPages(inputFileName); });
    const std::vector<XmlElement> wordPages = WordPages(xml);
    // The words' own failures say which word and page they are about.
    const auto aboutWords = [&](auto step) {
        if (wordsFileName.empty()) return step();
        return AboutFile(kWords, wordsFileName, step);
    };
    // Words for a page that the images lack would be lost, so they fail the call before any page is made.
    for (int page = input.Count(); page < std::ssize(wordPages); ++page) {
        aboutWords([&] { RefuseWordsBeyondTheImages(wordPages[page], page); });
    }
    for (int page = 0; page < input.Count(); ++page) {
        if (page > 0) AppendPage(pdf);
        const auto subject = PageOf(page + 1, kImages, inputFileName);
        // The page's event may change the image, which must be there for it.
        Scan scan = About([&] { return input.Load(page, /*asCoded=*/!onPageImage); }, subject);
        if (onPageImage) onPageImage(scan.Image);
        if (scan.CodedFile.empty()) KeepFewColours(scan.Image);
        Measure(scan);
        About([&] { DrawScan(pdf, scan); }, subject);
        if (page < std::ssize(wordPages)) {
            aboutWords([&] {
                DrawWords(pdf, *fonts, ReadWords(wordPages[page], scan, page), page, PageSizeOf(scan),
                          isPDFA || conforms ? kLargestPDFANumber : std::numeric_limits<double>::infinity());
            });
        }
        pdf.CompressPage();
    }

    if (isPDFA) pdf.SetPDFAMode(pdf::kPDFA1b);
    if (!pdf.SaveToFile(lock)) FailToSave(outputFileName, pdf.LastSaveError());
}

}  // namespace quorio
