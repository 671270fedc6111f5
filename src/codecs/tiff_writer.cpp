// Writing TIFF pages through libtiff: a new file, a page appended to one without breaking its chain of pages on a
// failure, and fax strips as they are coded.

#include <algorithm>
#include <array>
#include <ctime>
#include <map>
#include <type_traits>

#include "codecs/group4_encoder.h"
#include "codecs/tiff.h"
#include "codecs/tiff_connection.h"

namespace quorio::codecs {
namespace {

// Writes one page per call, from pixel rows or from fax strips that are coded already. Both ways
// set the tags first, since libtiff needs the size, layout and compression before it takes data,
// and end with the directory that makes the data a page. Appending checks the old chain, then
// writes through a stream that keeps back changes to old bytes until the whole page is out.
constexpr int kJpegRowsPerStrip = 8;

// libtiff takes the value as a variadic argument and cannot check its type, so Value must be what
// the tag expects: an int, a double or a pointer.
template <class Value>
void SetTag(const TiffConnection& file, uint32_t tag, Value value) {
    if (TIFFSetField(file.Handle(), tag, value)) return;
    const std::string kind = std::is_integral_v<Value> ? "Int" : std::is_floating_point_v<Value> ? "Float" : "";
    file.Fail("TIFFSet" + kind + "Field: Tag = " + std::to_string(tag));
}

std::string LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, sizeof "yyyy:mm:dd hh:nn:ss"> text{};
    return {text.data(), std::strftime(text.data(), text.size(), "%Y:%m:%d %H:%M:%S", &local)};
}

// WriteGroup4Strips cuts its strips by this too, so that they agree with the tag. JPEG ignores the
// number asked for; otherwise 0 or less puts the whole page in one strip.
int RowsPerStrip(int height, const TiffWriteOptions& options) {
    const int askedRows = options.Compression == TiffCompression::Jpeg ? kJpegRowsPerStrip : options.RowsPerStrip;
    return askedRows > 0 ? askedRows : height;
}

void SetPageTags(const TiffConnection& file, int width, int height, const TiffWriteOptions& options) {
    SetTag(file, TIFFTAG_ROWSPERSTRIP, RowsPerStrip(height, options));
    SetTag(file, TIFFTAG_COMPRESSION, static_cast<int>(options.Compression));
    // libtiff knows this tag only once the compression is set to Group 3, so it cannot move above
    // that call.
    if (options.Compression == TiffCompression::Group3) {
        SetTag(file, TIFFTAG_GROUP3OPTIONS, options.TwoDimensional ? GROUP3OPT_2DENCODING : 0);
    }
    SetTag(file, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (!options.Software.empty()) SetTag(file, TIFFTAG_SOFTWARE, options.Software.c_str());
    SetTag(file, TIFFTAG_DATETIME, LocalTime().c_str());
    SetTag(file, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // The explicit double matters: an int passed through the variadic call would be misread as a
    // floating-point number. A negative resolution is stored as 0.
    SetTag<double>(file, TIFFTAG_XRESOLUTION, std::max(options.Resolution.X, 0));
    SetTag<double>(file, TIFFTAG_YRESOLUTION, std::max(options.Resolution.Y, 0));
    SetTag(file, TIFFTAG_IMAGEWIDTH, width);
    SetTag(file, TIFFTAG_IMAGELENGTH, height);
}

void SetSampleTags(const TiffConnection& file, PixelLayout layout, TiffCompression compression) {
    const int bits = BitsPerPixel(layout);
    const int greyPhotometric = IsFax(compression) ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
    // 24 bits give 3 samples of 8 bits and 32 give 4; for 1 bit, 1 / 8 = 0 is raised to a single
    // sample.
    SetTag(file, TIFFTAG_BITSPERSAMPLE, std::min(bits, 8));
    SetTag(file, TIFFTAG_SAMPLESPERPIXEL, std::max(bits / 8, 1));
    SetTag(file, TIFFTAG_PHOTOMETRIC, bits > 8 ? PHOTOMETRIC_RGB : greyPhotometric);
    if (layout == PixelLayout::Bgra32) {
        // RGB accounts for three of the four samples; this marks the fourth as opacity that is not
        // multiplied into the colours.
        const uint16_t opacity = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(file.Handle(), TIFFTAG_EXTRASAMPLES, 1, &opacity);
    }
}

/// libtiff's own coder looks at each pixel; ours gives the same bytes several times faster.
void WriteGroup4Strips(const TiffConnection& file, const ConstPixelRows& rows, const TiffWriteOptions& options) {
    Group4Encoder encoder(rows.Width, /*setBitsAreWhite=*/!options.WhiteIsZero);
    const int rowsPerStrip = RowsPerStrip(rows.Height, options);
    for (int top = 0, strip = 0; top < rows.Height; ++strip) {
        // The end is fixed once per strip while top runs on across strips: 250 rows at 100 a strip
        // give 100, 100 and 50.
        for (const int end = top + std::min(rowsPerStrip, rows.Height - top); top < end; ++top) {
            encoder.AddRow(rows.Row(top));
        }
        std::vector<uint8_t> coded = encoder.Finish();
        if (TIFFWriteRawStrip(file.Handle(), strip, coded.data(), std::ssize(coded)) < 0) {
            file.Fail("TIFFWriteRawStrip, strip " + std::to_string(strip));
        }
    }
}

void WriteRows(const TiffConnection& file, const ConstPixelRows& rows, const TiffWriteOptions& options) {
    if (options.Compression == TiffCompression::Group4 && rows.Layout == PixelLayout::Bits1 &&
        rows.Width <= Group4Encoder::kWidestRow) {
        return WriteGroup4Strips(file, rows, options);
    }
    // Fax pages are tagged with 0 as white, others with 0 as black. Bytes are flipped only where
    // the rows mean the opposite: with WhiteIsZero on a page that is not fax, 0x0F is stored as
    // 0xF0.
    const uint8_t inversion = options.WhiteIsZero == IsFax(options.Compression) ? 0 : 0xFF;
    std::vector<uint8_t> stored(RowBytes(rows.Width, rows.Layout));
    for (int y = 0; y < rows.Height; ++y) {
        const ByteSpan row = rows.Row(y);
        if (BitsPerPixel(rows.Layout) > 8) {
            CopySwappingRedAndBlue(row, stored, rows.Layout);
        } else {
            std::transform(row.begin(), row.end(), stored.begin(), [=](uint8_t byte) { return byte ^ inversion; });
        }
        if (TIFFWriteScanline(file.Handle(), stored.data(), y, 0) < 0) {
            file.Fail("TIFFWriteScanLine, row " + std::to_string(y));
        }
    }
}

/// Left alone, libtiff would overwrite a file too short for a header, and never find the end of a circular chain.
void RequireAppendable(Stream& stream) {
    const TiffConnection file(stream, 0, "r");
    TIFF* handle = file.Handle();
    // The last page that can be reached must also have no link to a next one, or the new page
    // would be hung on a broken chain.
    if (!TIFFSetDirectory(handle, TIFFNumberOfDirectories(handle) - 1) || !TIFFLastDirectory(handle)) {
        file.Fail("The TIFF file's chain of pages is damaged");
    }
}

/// libtiff links a new directory into the chain before it writes it, so a process killed in between would leave a
/// broken chain. This stream holds back all writes over old bytes, which is to say that link, until `Link`.
class LinkLastStream final : public Stream {
public:
    // The size is taken before libtiff writes, as it divides old bytes from new. With an empty
    // target nothing is held back and Link does nothing.
    explicit LinkLastStream(Stream& target) : FTarget(target), FOldSize(target.Size()) {}

    void Link() {
        for (const auto& [position, data] : FHeldBack) {
            FTarget.Seek(position);
            FTarget.Write(data);
        }
    }

    int64_t Size() const override { return FTarget.Size(); }
    void SetSize(int64_t size) override { FTarget.SetSize(size); }

private:
    // Held-back bytes are not seen here: a read of their place gives what the target still holds.
    size_t ReadAt(int64_t position, MutableByteSpan buffer) override {
        FTarget.Seek(position);
        return FTarget.Read(buffer);
    }

    void WriteAt(int64_t position, ByteSpan data) override {
        // In a file of 1000 bytes, a link written at 996 is held, while a directory at 1000 goes
        // out at once. A second write at the same position replaces the first.
        if (position < FOldSize) {
            FHeldBack[position].assign(data.begin(), data.end());
        } else {
            FTarget.Seek(position);
            FTarget.Write(data);
        }
    }

    Stream& FTarget;
    int64_t FOldSize;
    std::map<int64_t, std::string> FHeldBack;
};

void WritePage(const TiffConnection& file, const ConstPixelRows& rows, const TiffWriteOptions& options) {
    SetPageTags(file, rows.Width, rows.Height, options);
    SetSampleTags(file, rows.Layout, options.Compression);
    WriteRows(file, rows, options);
    if (!TIFFWriteDirectory(file.Handle()) || file.StreamFailed()) file.Fail("TIFFWriteDirectory");
}

}  // namespace

void WriteCodedFaxPage(Stream& stream, int width, int height, const std::vector<std::string>& strips,
                       const TiffWriteOptions& options) {
    if (!IsFax(options.Compression)) throw ECodecError("Only fax strips can be written as they are coded");
    const TiffConnection file(stream, stream.Position(), "w");
    SetPageTags(file, width, height, options);
    SetSampleTags(file, PixelLayout::Bits1, options.Compression);
    // Entry n becomes strip n unchanged, so the caller must have cut the strips at the number of
    // rows that the tag states.
    for (uint32_t index = 0; index < strips.size(); ++index) {
        auto* data = const_cast<char*>(strips[index].data());  // libtiff only reads it
        if (TIFFWriteRawStrip(file.Handle(), index, data, std::ssize(strips[index])) < 0) {
            file.Fail("TIFFWriteRawStrip, strip " + std::to_string(index));
        }
    }
    if (!TIFFWriteDirectory(file.Handle()) || file.StreamFailed()) file.Fail("TIFFWriteDirectory");
}

void WriteTiffPage(Stream& stream, const ConstPixelRows& rows, const TiffWriteOptions& options) {
    if (rows.Layout == PixelLayout::Cmyk32) throw ECodecError("CMYK rows cannot be written as TIFF");
    if (!options.Append) return WritePage(TiffConnection(stream, stream.Position(), "w"), rows, options);

    if (stream.Size() > 0) RequireAppendable(stream);
    LinkLastStream growing(stream);
    // The connection is a temporary that closes at the end of this statement, so anything it still
    // writes passes through growing before Link runs. If this or BeforeLinking throws, the
    // held-back link is never written and the old chain does not reach the new bytes.
    WritePage(TiffConnection(growing, 0, "a"), rows, options);
    if (options.BeforeLinking) options.BeforeLinking();
    growing.Link();
}

}  // namespace quorio::codecs
