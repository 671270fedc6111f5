// TIFF, through libtiff, on a stream.
//
// A TIFF file is a chain of pages, each with its own size, sample layout and compression. A page can be had as the
// samples that it stores, which is fast and leaves their meaning to the caller, or as colours, which libtiff works
// out for nearly every kind of page. Failures throw `ECodecError` with libtiff's explanation behind our own text; a
// failure of the stream comes the same way, with the stream's own text behind ours, where libtiff meets it. What
// the reader and writer do on the stream themselves, outside libtiff, passes on the stream's failures as they are.
// The buffers that a page's size asks for are held to `kMaxImageBytes` (base/limits.h) with `ELimitError`, or
// `EIntOverflow` where the size does not even fit 64 bits.

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/stream.h"
#include "codecs/pixel_rows.h"

namespace quorio::codecs {

/// The values of the Compression tag; a file may hold others.
enum class TiffCompression : uint16_t {
    None = 1,
    ModifiedHuffman = 2,
    Group3 = 3,
    Group4 = 4,
    Lzw = 5,
    OldJpeg = 6,
    Jpeg = 7,
    WordAlignedHuffman = 32771,
    PackBits = 32773,
    Deflate = 32946,
};

/// Whether it is one of the CCITT codings, which know only black and white.
bool IsFax(TiffCompression compression);

/// The values of the PhotometricInterpretation tag; a file may hold others.
enum class TiffPhotometric : uint16_t {
    MinIsWhite = 0,
    MinIsBlack = 1,
    Rgb = 2,
    Palette = 3,
    Separated = 5,
    YCbCr = 6,
    CieLab = 8,
};

struct TiffPage {
    int Width = 0;
    int Height = 0;
    int BitsPerSample = 1;
    int SamplesPerPixel = 1;
    TiffPhotometric Photometric = TiffPhotometric::MinIsWhite;
    TiffCompression Compression = TiffCompression::None;
    bool TwoDimensional = false;  ///< of Group 3
    bool Tiled = false;
    bool SeparatePlanes = false;
    int RowsPerStrip = 0;
    Dpi Resolution;
    std::string Software;
    std::vector<PaletteColour> Palette;  ///< of a palette page of up to 8 bits that has its colour map
};

class TiffConnection;

class TiffReader {
public:
    /// Opens the file at the stream's position or, failing that, at its start. The stream must outlive the reader,
    /// which moves its position at will. Throws `ECodecError` "TIFFOpen" when neither holds a TIFF file.
    explicit TiffReader(Stream& stream);
    ~TiffReader();

    /// How many pages can be read one after the other. Select a page afterwards: no page is selected any more.
    int CountPages();

    /// Makes a page, counted from 0, the one that is read. Throws `ECodecError` "TIFF invalid page number " and the
    /// number when there is none such, "The TIFF page is empty" for a page without pixels, and `ELimitError` for a side
    /// beyond 2^31 - 1. The page is the reader's, and changes with the next selection. Selecting the page after the
    /// last one selected, or that one again, costs the same however far into the file it lies; any other page costs a
    /// walk along the chain of pages before it.
    const TiffPage& SelectPage(int index);

    /// Hands over each row as stored, from the top: packed samples, 16-bit ones in this machine's byte order; of
    /// separate planes, the first. Fax rows that are lost to damage come as zeros, as they would on a fax machine;
    /// other damage throws. `samples` is valid only during the call of `takeRow`, and what that throws passes on.
    /// Throws `ECodecError` "Unsupported TIFF sample layout" for rows that libtiff sizes otherwise.
    void ReadSamples(const std::function<void(int y, ByteSpan samples)>& takeRow);

    /// The strips of the selected page as they are coded, with the first pixel of each byte in its high bit whatever
    /// the fill order; nothing unless every strip decodes to all its rows without a complaint. Throws `ECodecError`
    /// "The TIFF page has tiles" for a tiled page.
    std::optional<std::vector<std::string>> ReadSoundCodedStrips();

    /// Fills `Bits8` (the red or grey level), `Bgr24` or `Bgra32` rows. Unlike elsewhere, colours come premultiplied;
    /// in rows without opacity, a translucent pixel is laid over white.
    void ReadColours(const PixelRows& rows);

private:
    std::unique_ptr<TiffConnection> FConnection;
    TiffPage FPage;
    int FNextIndex = -1;  ///< of the page after the selected one; -1 when none is selected
};

struct TiffWriteOptions {
    bool Append = false;  ///< add to the file that fills the stream, if any, instead of starting one at its position
    TiffCompression Compression = TiffCompression::None;
    bool TwoDimensional = false;  ///< of Group 3
    int RowsPerStrip = 0;         ///< below 1: one strip; JPEG always has 8
    bool WhiteIsZero = false;     ///< what the values in the caller's grey or 1-bit rows mean
    Dpi Resolution;
    std::string Software;
    /// Of an append: called once the new page is written and before the old chain of pages is made to lead to it,
    /// which is the time to make the page safe on disk. What it throws passes on, and the old chain then stays as it
    /// was.
    std::function<void()> BeforeLinking;
};

/// Writes one min-is-white page of `width` pixels whose fax strips are coded already, as `ReadSoundCodedStrips` gives
/// them: `options.RowsPerStrip` rows each but the last, in the compression of the options, which must be a fax one
/// ("Only fax strips can be written as they are coded").
void WriteCodedFaxPage(Stream& stream, int width, int height, const std::vector<std::string>& strips,
                       const TiffWriteOptions& options);

/// Writes one page of grey levels (up to 8 bits), `Bgr24` or `Bgra32`. Fax pages are stored min-is-white and other
/// grey pages min-is-black. A failure leaves the stream half written; see base/stream_transaction.h. `Cmyk32` rows
/// throw `ECodecError` "CMYK rows cannot be written as TIFF", and an append to a file whose chain of pages has no
/// end "The TIFF file's chain of pages is damaged".
void WriteTiffPage(Stream& stream, const ConstPixelRows& rows, const TiffWriteOptions& options);

}  // namespace quorio::codecs
