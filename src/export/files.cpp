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

// Where a load reads from. Opening may fail, so it is put off until the call is guarded.

auto FromFile(const char* fileName) {
    return [=] { return FileStream(HostText(fileName)); };
}

auto FromBuffer(const void* buffer, int size) {
    return [=] { return ViewStream(HostBuffer(buffer, size)); };
}

template <class Open, class Reader>
quorio_image Load(quorio_instance io, Open open, Reader read) {
    return WithInstance(io, [&] {
        auto stream = open();
        TDIB image;
        read(image, stream);
        return image.ReleaseHandle();
    });
}

template <class Open>
int Count(quorio_instance io, Open open) {
    return WithInstance(io, [&] {
        auto stream = open();
        return CountPagesFromStream(stream);
    });
}

auto TiffPageReader(int page) {
    return [=](TDIB& image, Stream& stream) { LoadTIFFFromStream(image, stream, page); };
}

auto AnyPageReader(int page, int resolution) {
    return [=](TDIB& image, Stream& stream) {
        LoadFromStream(image, stream, {.Page = page, .RenderingResolution = resolution, .AutoColorReduction = true});
        if (image.Handle() == 0) throw EQuorvaleException("PDF has no embedded image " + std::to_string(page));
    };
}

}  // namespace

quorio_image IO_LoadTIFImage(quorio_instance io, const char* fileName, int pageIndex) {
    return Load(io, FromFile(fileName), TiffPageReader(pageIndex));
}

quorio_image IO_LoadTIFImageFromBuffer(quorio_instance io, const void* buffer, int size, int pageIndex) {
    return Load(io, FromBuffer(buffer, size), TiffPageReader(pageIndex));
}

quorio_image IO_LoadBMPImage(quorio_instance io, const char* fileName) {
    return Load(io, FromFile(fileName), LoadBMPFromStream);
}

quorio_image IO_LoadBMPImageFromBuffer(quorio_instance io, const void* buffer, int size) {
    return Load(io, FromBuffer(buffer, size), LoadBMPFromStream);
}

quorio_image IO_LoadJPGImage(quorio_instance io, const char* fileName) {
    return Load(io, FromFile(fileName), LoadJPEGFromStream);
}

quorio_image IO_LoadJPGImageFromBuffer(quorio_instance io, const void* buffer, int size) {
    return Load(io, FromBuffer(buffer, size), LoadJPEGFromStream);
}

quorio_image IO_LoadPDFImage(quorio_instance io, const char* fileName, int pageIndex, int resolution) {
    return Load(io, FromFile(fileName), AnyPageReader(pageIndex, resolution));
}

quorio_image IO_LoadPDFImageFromBuffer(quorio_instance io, const void* buffer, int size, int pageIndex,
                                       int resolution) {
    return Load(io, FromBuffer(buffer, size), AnyPageReader(pageIndex, resolution));
}

int IO_CountTIFImages(quorio_instance io, const char* fileName) {
    return Count(io, FromFile(fileName));
}

int IO_CountTIFImagesFromBuffer(quorio_instance io, const void* buffer, int size) {
    return Count(io, FromBuffer(buffer, size));
}

int IO_CountPDFImages(quorio_instance io, const char* fileName) {
    return Count(io, FromFile(fileName));
}

int IO_CountPDFImagesFromBuffer(quorio_instance io, const void* buffer, int size) {
    return Count(io, FromBuffer(buffer, size));
}

void IO_SaveBMPImage(quorio_instance io, quorio_image image, const char* fileName) {
    WithImage(io, image, [&](const TDIB& page) { SaveBMPToFile(page, HostText(fileName)); });
}

void IO_SaveJPGImage(quorio_instance io, quorio_image image, const char* fileName, int quality) {
    WithImage(io, image, [&](const TDIB& page) {
        SaveJPEGToFile(page, HostText(fileName), /*progressive=*/false, static_cast<uint8_t>(quality));
    });
}

void IO_SaveTIFImage(quorio_instance io, quorio_image image, const char* fileName, int compression) {
    WithImage(io, image, [&](const TDIB& page) {
        SaveTIFFToFile(page, HostText(fileName), SaveMode::Append,
                       {.Compression = TTiffCompression{static_cast<uint8_t>(compression)}, .Author = kLibraryAuthor});
    });
}

void IO_SavePDFImage(quorio_instance io, quorio_image image, const char* fileName, int jpegQuality) {
    WithImage(io, image, [&](const TDIB& page) {
        PDFSaveToFile(HostText(fileName), page, SaveMode::Append, {.JPEGQFactor = jpegQuality});
    });
}
