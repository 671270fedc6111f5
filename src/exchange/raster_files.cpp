/*
 * Passes the stream to the one reader that the caller's format names, without looking at the
 * content, and reports that format back with what is known of the storage. An exception from a
 * reader passes through, so a result means that the image was loaded.
 */
#include "exchange/raster_files.h"

#include "base/errors.h"
#include "image/formats/bmp.h"
#include "image/formats/gif.h"
#include "image/formats/jpeg.h"
#include "image/formats/jpeg2000.h"
#include "image/formats/png.h"

namespace quorio {

LoadResult LoadRasterFromStream(TDIB& image, Stream& stream, FileFormat format, int page) {
    LoadResult result{format};
    switch (format) {
        case FileFormat::BMP: LoadBMPFromStream(image, stream); break;
        // Only TIFF takes `page`; the other readers ignore it.
        case FileFormat::TIFF: result.Storage = LoadTIFFFromStream(image, stream, page); break;
        case FileFormat::PNG: LoadPNGFromStream(image, stream); break;
        case FileFormat::GIF: LoadGIFFromStream(image, stream); break;
        case FileFormat::JPEG:
            LoadJPEGFromStream(image, stream);
            result.Storage.Compression = tcJPEG;
            break;
        case FileFormat::JPEG2000:
            LoadJPEG2000FromStream(image, stream);
            result.Storage.Compression = tcJPEG2000;
            break;
        case FileFormat::PDF: throw EQuorvaleException("Invalid file format !");
    }
    return result;
}

}  // namespace quorio
