// The exports that load, count and save.

#include "base/files.h"

#include "base/errors.h"
#include "exchange/image_files.h"
#include "exchange/pdf_export.h"
#include "export/frame.h"
#include "image/formats/bmp.h"
#include "image/formats/jpeg.h"
#include "image/formats/tiff.h"

using namespace quorio;

namespace {

// Where a load reads from, and what for (`role`): a failure names both. Opening may fail, so it is put off until the
// call is guarded.

auto FromFile(const char* fileName, std::string_view role) {
    // The lambda copies the pointer and not the text behind it, so it must run before the export
    // returns. `use` gets the open stream and its result is passed on unchanged, which lets
    // loading and counting share this source.
    return [=](auto use) {
        const std::string name = HostText(fileName);
        return AboutFile(role, name, [&] {
            FileStream stream(name);
            return use(stream);
        });
    };
}

// The size and the pointer are checked inside `AboutBuffer`, so a negative size, or a null buffer
// that claims bytes, is reported together with the role and the size.
auto FromBuffer(const void* buffer, int size, std::string_view role) {
    return [=](auto use) {
        return AboutBuffer(role, size, [&] {
            ViewStream stream(HostBuffer(buffer, size));
            return use(stream);
        });
    };
}

// `from` opens the source and names it in a failure, and `read` fills the image. The two know
// nothing of each other, so a file and a buffer can share one reader.
template <class From, class Reader>
quorio_image Load(quorio_instance io, From from, Reader read) {
    return WithInstance(io, [&] {
        return from([&](Stream& stream) {
            TDIB image;
            read(image, stream);
            // Released last, so the host gets a handle only when the whole read succeeded. From
            // here the host owns the bitmap, and the local wrapper must no longer free it.
            return image.ReleaseHandle();
        });
    });
}

// No format is passed on, so the TIFF and the PDF exports below run the same count and differ only
// in name.
template <class From>
int Count(quorio_instance io, From from) {
    return WithInstance(io, [&] { return from([](Stream& stream) { return CountPagesFromStream(stream); }); });
}

/// `save` takes the image and the file name.
template <class Save>
void SaveAs(quorio_instance io, quorio_image image, const char* fileName, std::string_view role, Save save) {
    // The image handle is looked up before the file name is used, so a bad handle fails without a
    // file being named or touched.
    WithImage(io, image, [&](const TDIB& page) {
        const std::string name = HostText(fileName);
        AboutTarget(role, name, [&] { save(page, name); });
    });
}

// These texts end up in the error text that the host reads. A file and a buffer share the same
// role, since the subject added to it tells them apart.
constexpr std::string_view kTiffToLoad = "the TIFF to load";
constexpr std::string_view kBmpToLoad = "the BMP to load";
constexpr std::string_view kJpegToLoad = "the JPEG to load";
constexpr std::string_view kDocumentToLoad = "the document to load";
constexpr std::string_view kDocumentToCount = "the document to count";

// The page number goes to the TIFF loader as the host gave it; no range is checked here.
auto TiffPageReader(int page) {
    return [=](TDIB& image, Stream& stream) { LoadTIFFFromStream(image, stream, page); };
}

// Shared by the loads by name and from a buffer, so that both treat the same page alike.
LoadOptions AnyPage(int page, int resolution) {
    return {.Page = page, .RenderingResolution = resolution, .AutoColorReduction = true};
}

// A load may end without an exception and still leave no bitmap. Without this check the host would
// get 0 and an empty error text, which looks like success. For page 3 the text ends in "no
// embedded image 3".
void RequireImage(const TDIB& image, int page) {
    if (image.Handle() == 0) throw EQuorvaleException("PDF has no embedded image " + std::to_string(page));
}

auto AnyPageReader(int page, int resolution) {
    return [=](TDIB& image, Stream& stream) {
        LoadFromStream(image, stream, AnyPage(page, resolution));
        // Has to run within the reader, because `Load` releases the handle as soon as the reader
        // returns.
        RequireImage(image, page);
    };
}

}  // namespace

quorio_image IO_LoadTIFImage(quorio_instance io, const char* fileName, int pageIndex) {
    return Load(io, FromFile(fileName, kTiffToLoad), TiffPageReader(pageIndex));
}

quorio_image IO_LoadTIFImageFromBuffer(quorio_instance io, const void* buffer, int size, int pageIndex) {
    return Load(io, FromBuffer(buffer, size, kTiffToLoad), TiffPageReader(pageIndex));
}

// A BMP load takes no page number, so the loader itself serves as the reader.
quorio_image IO_LoadBMPImage(quorio_instance io, const char* fileName) {
    return Load(io, FromFile(fileName, kBmpToLoad), LoadBMPFromStream);
}

quorio_image IO_LoadBMPImageFromBuffer(quorio_instance io, const void* buffer, int size) {
    return Load(io, FromBuffer(buffer, size, kBmpToLoad), LoadBMPFromStream);
}

quorio_image IO_LoadJPGImage(quorio_instance io, const char* fileName) {
    return Load(io, FromFile(fileName, kJpegToLoad), LoadJPEGFromStream);
}

quorio_image IO_LoadJPGImageFromBuffer(quorio_instance io, const void* buffer, int size) {
    return Load(io, FromBuffer(buffer, size, kJpegToLoad), LoadJPEGFromStream);
}

// By name, so that a page of a kept document is drawn without opening its file.
quorio_image IO_LoadPDFImage(quorio_instance io, const char* fileName, int pageIndex, int resolution) {
    return WithInstance(io, [&] {
        const std::string name = HostText(fileName);
        return AboutFile(kDocumentToLoad, name, [&] {
            TDIB image;
            // `Load` offers its reader only a stream, while this needs the name, so its steps are
            // repeated here in the same order: read, check, release.
            LoadFromFile(image, name, AnyPage(pageIndex, resolution));
            RequireImage(image, pageIndex);
            return image.ReleaseHandle();
        });
    });
}

quorio_image IO_LoadPDFImageFromBuffer(quorio_instance io, const void* buffer, int size, int pageIndex,
                                       int resolution) {
    return Load(io, FromBuffer(buffer, size, kDocumentToLoad), AnyPageReader(pageIndex, resolution));
}

int IO_CountTIFImages(quorio_instance io, const char* fileName) {
    return Count(io, FromFile(fileName, kDocumentToCount));
}

int IO_CountTIFImagesFromBuffer(quorio_instance io, const void* buffer, int size) {
    return Count(io, FromBuffer(buffer, size, kDocumentToCount));
}

int IO_CountPDFImages(quorio_instance io, const char* fileName) {
    return Count(io, FromFile(fileName, kDocumentToCount));
}

int IO_CountPDFImagesFromBuffer(quorio_instance io, const void* buffer, int size) {
    return Count(io, FromBuffer(buffer, size, kDocumentToCount));
}

void IO_SaveBMPImage(quorio_instance io, quorio_image image, const char* fileName) {
    SaveAs(io, image, fileName, "the BMP to write", SaveBMPToFile);
}

void IO_SaveJPGImage(quorio_instance io, quorio_image image, const char* fileName, int quality) {
    // Only the quality is left to the host; progressive encoding is always off.
    SaveAs(io, image, fileName, "the JPEG to write", [&](const TDIB& page, const std::string& name) {
        SaveJPEGToFile(page, name, /*progressive=*/false, static_cast<uint8_t>(quality));
    });
}

// Appending lets a host build a file of several pages: it calls this once for each page with the
// same file name.
void IO_SaveTIFImage(quorio_instance io, quorio_image image, const char* fileName, int compression) {
    SaveAs(io, image, fileName, "the TIFF to append to", [&](const TDIB& page, const std::string& name) {
        SaveTIFFToFile(page, name, SaveMode::Append,
                       {.Compression = TTiffCompression{static_cast<uint8_t>(compression)}, .Author = kLibraryAuthor});
    });
}

// Appends like the TIFF export, so repeated calls with one name collect pages in one document.
void IO_SavePDFImage(quorio_instance io, quorio_image image, const char* fileName, int jpegQuality) {
    SaveAs(io, image, fileName, "the PDF to append to", [&](const TDIB& page, const std::string& name) {
        PDFSaveToFile(name, page, SaveMode::Append, {.JPEGQFactor = jpegQuality});
    });
}
