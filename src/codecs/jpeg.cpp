/*
 * Reads and writes JPEG pictures through libjpeg's row interface. Opening a file reads only the
 * header and the colour profile; `Decode` then chooses the output format, starts the library and
 * has it write bands of rows straight into the caller's memory. Encoding runs the same band loop
 * the other way, into a string that grows as libjpeg fills it. The library's working calls run
 * inside `ErrorTrap::Run`, because its error callback reports to that trap, while progress
 * callbacks run between those calls.
 */
#include "codecs/jpeg.h"

#include <algorithm>
#include <array>
#include <cstdio>

// libjpeg's headers rely on <cstdio>, and the second on the first.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "base/limits.h"
#include "base/numbers.h"
#include "base/scope_exit.h"
#include "base/units.h"
#include "codecs/error_trap.h"

namespace quorio::codecs {
namespace {

constexpr int kBandRows = 16;
constexpr int kIccMarker = JPEG_APP0 + 2;
constexpr unsigned kWholeMarker = 0xFFFF;
constexpr int kDotsPerInch = 1;
constexpr int kDotsPerCentimetre = 2;

/// Every scan of a progressive file costs a pass over the picture, and a few bytes make a scan. Real files have ten.
constexpr int kMaxScans = 256;

/// libjpeg's error manager, made silent.
struct Errors {
    jpeg_error_mgr Manager{};
    ErrorTrap Trap{"JPEG"};
    bool AllowTruncated = false;

    // To be called before libjpeg creates the codec, which keeps `err` and `client_data` but
    // clears the rest. `jpeg_std_error` fills in the whole manager, so the two handlers are
    // replaced after it.
    template <class Codec>
    void Attach(Codec& codec) {
        codec.err = jpeg_std_error(&Manager);
        codec.client_data = this;
        Manager.error_exit = Fail;
        Manager.emit_message = Warn;
    }

    static Errors& Of(j_common_ptr codec) { return *static_cast<Errors*>(codec->client_data); }

    // libjpeg requires that its error exit does not return to it.
    static void Fail(j_common_ptr codec) {
        std::array<char, JMSG_LENGTH_MAX> message{};
        codec->err->format_message(codec, message.data());
        Of(codec).Trap.Spring(message.data());
    }

    // libjpeg sends traces and warnings here. Data that ends early is only a warning to it, and
    // becomes an error here unless allowed. `AllowTruncated` is still false while the constructor
    // reads the header, so a file cut off there is refused in any case.
    static void Warn(j_common_ptr codec, int /*level*/) {
        if (codec->err->msg_code == JWRN_JPEG_EOF && !Of(codec).AllowTruncated) Fail(codec);
    }
};

// libjpeg calls this as its progress monitor during decoding: scan 256 passes, scan 257 stops the
// work. The cast holds because only the decoder installs it.
void LimitScans(j_common_ptr codec) {
    if (reinterpret_cast<j_decompress_ptr>(codec)->input_scan_number > kMaxScans) {
        Errors::Of(codec).Trap.Spring("Too many scans");
    }
}

J_COLOR_SPACE ColourSpaceOf(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::Bits8: return JCS_GRAYSCALE;
        case PixelLayout::Bgr24: return JCS_EXT_BGR;
        case PixelLayout::Bgra32: return JCS_EXT_BGRA;
        case PixelLayout::Cmyk32: return JCS_CMYK;
        default: throw ECodecError("JPEG needs 8 bits a sample");
    }
}

JpegColours ColoursOf(J_COLOR_SPACE space) {
    if (space == JCS_GRAYSCALE) return JpegColours::Grey;
    if (space == JCS_RGB || space == JCS_YCbCr) return JpegColours::Rgb;
    return space == JCS_CMYK || space == JCS_YCCK ? JpegColours::Cmyk : JpegColours::Unknown;
}

// 118 dots per centimetre make 299.72 per inch, hence 300. Without a unit the densities state only
// the pixel's aspect ratio, so no resolution is given.
Dpi ResolutionOf(const jpeg_decompress_struct& codec) {
    if (codec.density_unit == kDotsPerInch) return {codec.X_density, codec.Y_density};
    if (codec.density_unit != kDotsPerCentimetre) return {};
    return {Round(codec.X_density * kCentimetresPerInch), Round(codec.Y_density * kCentimetresPerInch)};
}

/// Hands the rows to `transfer` in bands; it tells how many of them the library took.
template <class Transfer>
void TransferRows(const ConstPixelRows& rows, const JpegProgress& progress, ErrorTrap& trap, Transfer transfer) {
    std::array<JSAMPROW, kBandRows> band{};
    for (int y = 0; y < rows.Height;) {
        const int count = std::min(kBandRows, rows.Height - y);
        // libjpeg's row type is not const, though compression only reads the rows.
        for (int i = 0; i < count; ++i) band[i] = const_cast<JSAMPROW>(rows.Row(y + i).data());
        // The library may take fewer rows than offered; the next band then begins at the first one
        // it left.
        trap.Run([&] { y += static_cast<int>(transfer(band.data(), count)); });
        if (progress) progress(y);
    }
}

/// Collects libjpeg's output in a string.
struct Destination : jpeg_destination_mgr {
    static constexpr size_t kFirstSize = size_t{1} << 16;

    std::string Data;

    Destination() : jpeg_destination_mgr{nullptr, 0, [](j_compress_ptr codec) { Grow(codec); }, Grow, Finish} {}

    // Serves for the start as well as for a full buffer. libjpeg calls it only when all of `Data`
    // is used, so the old size is where writing goes on: 65536 bytes become 131072, of which the
    // second half is free. The pointer is set anew because resizing may move the string.
    static boolean Grow(j_compress_ptr codec) {
        auto& self = *static_cast<Destination*>(codec->dest);
        const size_t used = self.Data.size();
        if (!Succeeds([&] { self.Data.resize(std::max(kFirstSize, 2 * used)); })) {
            // An exception must not pass through libjpeg's C frames, so failure to allocate
            // becomes a libjpeg error.
            ERREXIT1(codec, JERR_OUT_OF_MEMORY, 0);
        }
        self.next_output_byte = &AsMutableBytes(self.Data)[used];
        self.free_in_buffer = self.Data.size() - used;
        return TRUE;
    }

    // Cuts off the tail that was never written; until then `Data` is longer than the file.
    static void Finish(j_compress_ptr codec) {
        auto& self = *static_cast<Destination*>(codec->dest);
        self.Data.resize(self.Data.size() - self.free_in_buffer);
    }
};

void Configure(jpeg_compress_struct& codec, const ConstPixelRows& rows, const JpegEncodeOptions& options) {
    codec.image_width = rows.Width;
    codec.image_height = rows.Height;
    codec.input_components = BitsPerPixel(rows.Layout) / 8;
    codec.in_color_space = ColourSpaceOf(rows.Layout);
    // Needs the input colour space and overwrites the other settings, so the options follow it.
    // The progressive script comes last because it depends on the stored colour space.
    jpeg_set_defaults(&codec);
    if (options.Grey) jpeg_set_colorspace(&codec, JCS_GRAYSCALE);
    codec.density_unit = kDotsPerInch;
    codec.X_density = static_cast<UINT16>(options.Resolution.X);
    codec.Y_density = static_cast<UINT16>(options.Resolution.Y);
    jpeg_set_quality(&codec, options.Quality, TRUE);
    if (options.Progressive) jpeg_simple_progression(&codec);
}

}  // namespace

struct JpegDecoder::Library {
    jpeg_decompress_struct Codec{};
    jpeg_progress_mgr Monitor{LimitScans};
    Errors Failures;

    // Also runs when creation failed: the codec starts zeroed, and libjpeg skips one that has no
    // memory manager.
    ~Library() { jpeg_destroy_decompress(&Codec); }
};

JpegDecoder::JpegDecoder(std::string_view data) : FLibrary(std::make_unique<Library>()) {
    jpeg_decompress_struct& codec = FLibrary->Codec;
    JOCTET* profile = nullptr;
    unsigned profileSize = 0;
    // libjpeg allocates the profile with malloc and leaves it to the caller. Without a profile the
    // pointer stays null and the size 0.
    const ScopeExit freeProfile([&] { std::free(profile); });

    FLibrary->Failures.Attach(codec);
    FLibrary->Failures.Trap.Run([&] {
        jpeg_create_decompress(&codec);
        codec.mem->max_memory_to_use = kMaxStreamBytes;
        codec.progress = &FLibrary->Monitor;
        jpeg_mem_src(&codec, AsBytes(data).data(), data.size());
        // Markers are kept only if this is asked for before the header is read; the profile is put
        // together from them.
        jpeg_save_markers(&codec, kIccMarker, kWholeMarker);
        jpeg_read_header(&codec, TRUE);
        jpeg_read_icc_profile(&codec, &profile, &profileSize);
    });
    FInfo = {.Width = static_cast<int>(codec.image_width),
             .Height = static_cast<int>(codec.image_height),
             .Components = codec.num_components,
             .Colours = ColoursOf(codec.jpeg_color_space),
             .HasAdobeMarker = codec.saw_Adobe_marker != 0,
             .Arithmetic = codec.arith_code != 0,
             .Resolution = ResolutionOf(codec),
             .IccProfile = std::string(AsText({profile, profileSize}))};
}

JpegDecoder::~JpegDecoder() = default;

void JpegDecoder::Decode(const PixelRows& rows, const JpegDecodeOptions& options) {
    RequireSize(rows, FInfo.Width, FInfo.Height);
    jpeg_decompress_struct& codec = FLibrary->Codec;
    ErrorTrap& trap = FLibrary->Failures.Trap;
    FLibrary->Failures.AllowTruncated = options.AllowTruncated;
    // Reading the header set a default here, and starting fixes the choice.
    codec.out_color_space = ColourSpaceOf(rows.Layout);
    if (options.QuantiseTo > 0 && rows.Layout == PixelLayout::Bits8) {
        codec.quantize_colors = TRUE;
        codec.desired_number_of_colors = options.QuantiseTo;
        // Indices still take one byte a pixel, but the colours they point to now have three
        // channels.
        if (FInfo.Colours != JpegColours::Grey && !options.QuantiseAsGrey) codec.out_color_space = JCS_RGB;
    }

    trap.Run([&] { jpeg_start_decompress(&codec); });
    // The map exists only when quantising, and is complete before the first row is delivered.
    if (codec.colormap) KeepPalette();
    TransferRows(rows, options.Progress, trap,
                 [&](JSAMPARRAY band, int count) { return jpeg_read_scanlines(&codec, band, count); });
    // Finishing only looks for the end marker, which a tolerant caller can do without.
    if (!options.AllowTruncated) trap.Run([&] { jpeg_finish_decompress(&codec); });
}

void JpegDecoder::KeepPalette() {
    const jpeg_decompress_struct& codec = FLibrary->Codec;
    // The map is ordered by channel, then entry. A grey map has one channel, which serves all
    // three: a level of 77 gives {77, 77, 77}.
    const auto channel = [&](int index) { return codec.colormap[std::min(index, codec.out_color_components - 1)]; };
    for (int i = 0; i < codec.actual_number_of_colors; ++i) {
        FPalette.push_back({channel(0)[i], channel(1)[i], channel(2)[i]});
    }
}

std::string EncodeJpeg(const ConstPixelRows& rows, const JpegEncodeOptions& options) {
    jpeg_compress_struct codec{};
    Errors errors;
    Destination destination;
    // Declared last so that it runs first, while the error manager and the destination still
    // exist.
    const ScopeExit destroy([&] { jpeg_destroy_compress(&codec); });

    errors.Attach(codec);
    errors.Trap.Run([&] {
        jpeg_create_compress(&codec);
        codec.dest = &destination;
        Configure(codec, rows, options);
        jpeg_start_compress(&codec, TRUE);
    });
    TransferRows(rows, options.Progress, errors.Trap,
                 [&](JSAMPARRAY band, int count) { return jpeg_write_scanlines(&codec, band, count); });
    // Flushes what libjpeg still holds and trims `Data`, which must not be taken before.
    errors.Trap.Run([&] { jpeg_finish_compress(&codec); });
    return std::move(destination.Data);
}

}  // namespace quorio::codecs
