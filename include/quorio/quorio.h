/*
 * quorio: load, scan, save and convert the pages of documents.
 *
 * Instances   Every call takes an instance from IO_Init. Separate instances may work on separate threads at once.
 * Images      An image is a handle; 0 is none. Each one that a function returns is yours until IO_FreeImage.
 *             Images belong to the process, not to the instance that made them: any instance may use or free one.
 *             x = 0 is the left column, y = 0 the top row, and pages count from 0.
 * Loading     IO_LoadPDFImage reads a page of any file, whatever its format: TIFF, PDF, JPEG, BMP, PNG, GIF or
 *             JPEG 2000. IO_CountPDFImages counts the pages of any of them (1 for a format of one image); the four
 *             counters are one and the same. The TIF, BMP and JPG loaders read their own format only.
 * Errors      A call that fails returns 0, or nothing, and quorio_last_error() says why. Check it after each save.
 *             A text about a file names it and what it was for, as in (the TIFF to append to: "scan.tif").
 *             A handle that names no live image or instance is an error and not a crash.
 * Files       Names and texts are UTF-8, and a null text is an empty one. A failed save leaves the old file as it was.
 *             A name's bytes that are not UTF-8 reach the file system as they are, and appear in a text as \xFF.
 *
 * quorio/host.h reaches the memory behind an image, device contexts, scanner events and dialogs.
 */
#ifndef QUORIO_QUORIO_H
#define QUORIO_QUORIO_H

#include <stdint.h>

#define QUORIO_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef struct quorio_opaque_instance* quorio_instance;
typedef int32_t quorio_image;
typedef int32_t quorio_dc;      /* a device context: something to draw on */
typedef int32_t quorio_bitmap;  /* a device-dependent bitmap */
typedef int32_t quorio_palette; /* the colours of such a bitmap */

/* Why this thread's latest call failed; "" if it succeeded. The text lasts until the thread's next call. */
QUORIO_API const char* quorio_last_error(void);

/* ---- Instances ---- */

/* A new instance. The two texts are kept, and mean nothing to any operation. */
QUORIO_API quorio_instance IO_Init(const char* text1, const char* text2);

/* Frees an instance and ends its scan, if one is running. Its images stay yours. Null is ignored. The last instance
 * done also frees the documents that are kept between loads of their pages. */
QUORIO_API void IO_Done(quorio_instance io);

/* ---- Loading. A buffer is only read, and only during the call. ---- */

/* One page of a TIFF file. */
QUORIO_API quorio_image IO_LoadTIFImage(quorio_instance io, const char* file_name, int page_index);
QUORIO_API quorio_image IO_LoadTIFImageFromBuffer(quorio_instance io, const void* buffer, int size, int page_index);

/* An uncompressed BMP file. */
QUORIO_API quorio_image IO_LoadBMPImage(quorio_instance io, const char* file_name);
QUORIO_API quorio_image IO_LoadBMPImageFromBuffer(quorio_instance io, const void* buffer, int size);

/* A JPEG file, as 8-bit grey or 24-bit colour. A CMYK or truncated one is refused. */
QUORIO_API quorio_image IO_LoadJPGImage(quorio_instance io, const char* file_name);
QUORIO_API quorio_image IO_LoadJPGImageFromBuffer(quorio_instance io, const void* buffer, int size);

/*
 * One page of a PDF, TIFF, BMP, JPEG, PNG, GIF or JPEG 2000 file, told apart by content.
 * A PDF page is rendered at `resolution` dots per inch, and reduced to grey or to black and white if that is all it
 * holds. With a resolution of 0 or less nothing is rendered: `page_index` then counts the images embedded in the
 * whole document, which for a scanned one are its pages. Of the other formats only TIFF heeds `page_index`.
 */
QUORIO_API quorio_image IO_LoadPDFImage(quorio_instance io, const char* file_name, int page_index, int resolution);
QUORIO_API quorio_image IO_LoadPDFImageFromBuffer(quorio_instance io, const void* buffer, int size, int page_index,
                                                  int resolution);

/* The number of pages. The TIF and PDF forms are the same: each counts any format that IO_LoadPDFImage reads. */
QUORIO_API int IO_CountTIFImages(quorio_instance io, const char* file_name);
QUORIO_API int IO_CountTIFImagesFromBuffer(quorio_instance io, const void* buffer, int size);
QUORIO_API int IO_CountPDFImages(quorio_instance io, const char* file_name);
QUORIO_API int IO_CountPDFImagesFromBuffer(quorio_instance io, const void* buffer, int size);

/*
 * For checking how a buffer arrives: shows its size and its first and last bytes in message boxes, saves it as
 * "dump.dat" in the temporary folder, and returns its size.
 */
QUORIO_API int IO_DebugBuffer(quorio_instance io, const void* buffer, int size);

/* ---- Saving. The image is not changed. ---- */

enum quorio_tiff_compression {
    QUORIO_TIFF_DEFAULT = 0, /* Group 4 for 1 bit, PackBits for 4, JPEG (which is lossy) for 8 to 24, none for 32 */
    QUORIO_TIFF_NONE = 1,
    QUORIO_TIFF_PACKBITS = 2,
    QUORIO_TIFF_GROUP3_1D = 3, /* the three fax codes take 1-bit images only */
    QUORIO_TIFF_GROUP3_2D = 4,
    QUORIO_TIFF_GROUP4 = 5,
    QUORIO_TIFF_ZLIB = 6,
    QUORIO_TIFF_JPEG = 7, /* 8 bits and more only */
    QUORIO_TIFF_LZW = 8,
    QUORIO_TIFF_JPEG2000 = 9 /* written uncompressed, as is any unknown code */
};

/*
 * These two replace an existing file. JPEG takes 8- and 24-bit images only, and writes an 8-bit image as its colour
 * table shows it: as greys for a table of greys (an inverted one gives inverted levels), in colour for any other. Of
 * `quality` only the low 8 bits count (300 is 44), and from 1 to 100 they are the JPEG quality: 0 is taken as 1, and
 * 101 to 255 as 100.
 */
QUORIO_API void IO_SaveBMPImage(quorio_instance io, quorio_image image, const char* file_name);
QUORIO_API void IO_SaveJPGImage(quorio_instance io, quorio_image image, const char* file_name, int quality);

/*
 * These two add a page to the file, which is created if need be. In a TIFF, an image with a table of colours or of more
 * than 8 bits becomes 24-bit colour. In a PDF, 1- and 4-bit images are kept exactly, and 8- and 24-bit ones as JPEG
 * at `jpeg_quality`, which is read as IO_SaveJPGImage reads its quality; other depths are refused.
 */
QUORIO_API void IO_SaveTIFImage(quorio_instance io, quorio_image image, const char* file_name, int compression);
QUORIO_API void IO_SavePDFImage(quorio_instance io, quorio_image image, const char* file_name, int jpeg_quality);

/*
 * Writes the pages of an image file as a PDF, with the recognised words of an XML file as invisible text over them.
 * An existing PDF receives the new pages. `info` holds up to six lines: title, author, subject, keywords, creator,
 * and "1" to ask for PDF/A.
 */
QUORIO_API void IO_MakeSearchablePDF(quorio_instance io, const char* image_file, const char* words_file,
                                     const char* pdf_file, const char* info);

/* ---- Images ---- */

/* 0 is ignored. */
QUORIO_API void IO_FreeImage(quorio_instance io, quorio_image image);

/* The size in pixels, the resolution in dots per inch, and the bits per pixel. Pass null for what you do not need. */
QUORIO_API void IO_GetImageInfo(quorio_instance io, quorio_image image, int* width, int* height, int* x_resolution,
                                int* y_resolution, int* bits);

/*
 * A pixel's value: its index in the colour table up to 8 bits, 0xBBGGRR for 24 bits, and the stored word for 16 and 32
 * bits. A point outside the image is an error.
 */
QUORIO_API int IO_GetPixel(quorio_instance io, quorio_image image, int x, int y);
QUORIO_API void IO_SetPixel(quorio_instance io, quorio_image image, int x, int y, int value);

/* These four change the image under its own handle. */

/* Inverts every pixel value and leaves the colour table: the negative, unless that table is no ramp of greys. */
QUORIO_API void IO_Invert(quorio_instance io, quorio_image image);

/* Turns clockwise by 90, 180 or 270 degrees; any other angle does nothing. */
QUORIO_API void IO_Rotate(quorio_instance io, quorio_image image, int angle);

/* Exchanges top and bottom. */
QUORIO_API void IO_Flip(quorio_instance io, quorio_image image);

/* Exchanges left and right, at every depth: 15-, 16- and 32-bit images are mirrored too. */
QUORIO_API void IO_Mirror(quorio_instance io, quorio_image image);

/* These three return a new image. */

QUORIO_API quorio_image IO_Duplicate(quorio_instance io, quorio_image image);

/* The rectangle includes all four edges, and is cut to the image. It is an error if nothing is left of it. */
QUORIO_API quorio_image IO_GetSubImage(quorio_instance io, quorio_image image, int left, int top, int right,
                                       int bottom);

/*
 * A 1-bit image reduced to `percent` (1 to 100) of its size, in 8-bit greys that keep small text readable; a percent
 * below 1 is taken as 1, and one above 100 as 100. Each side becomes its length times `percent` / 100, rounded to
 * the nearest pixel and a half to even, so a short side can become 0: the result is then an image without pixels,
 * which only the BMP save takes. The resolution is not scaled with it.
 */
QUORIO_API quorio_image IO_GetScaleToGrayImage(quorio_instance io, quorio_image image, int percent);

/* ---- Display ---- */

/* Draws the image with its top left corner at (x, y): as it is, or scaled to a size. */
QUORIO_API void IO_ShowImage(quorio_instance io, quorio_image image, quorio_dc dc, int x, int y);
QUORIO_API void IO_ShowStretchedImage(quorio_instance io, quorio_image image, quorio_dc dc, int x, int y, int width,
                                      int height);

/*
 * Lends a device context with a copy of the image; what you draw on it reaches the image at IO_ReleaseDC. Do not free
 * or turn the image meanwhile. At most 15 are lent at a time in a process; beyond that the result is 0.
 */
QUORIO_API quorio_dc IO_AcquireDC(quorio_instance io, quorio_image image);
QUORIO_API void IO_ReleaseDC(quorio_instance io, quorio_image image);

/* The image as a 24-bit bitmap, with a palette if it has up to 8 bits (else 0). Both are yours to delete. */
QUORIO_API void IO_ExportDDB(quorio_instance io, quorio_image image, quorio_bitmap* bitmap, quorio_palette* palette);

/* A new image, at 96 dpi, with the content of a bitmap. The palette may be 0; a bitmap of 0 gives 0. */
QUORIO_API quorio_image IO_ImportDDB(quorio_instance io, quorio_bitmap bitmap, quorio_palette palette);

/* ---- Scanning. No function uses its `window`. ---- */

/* Receives one scanned page, and owns it. */
typedef void (*quorio_scanner_callback)(quorio_image page);

/* Lets the user choose among the scanners, through the hook of quorio/host.h. */
QUORIO_API void IO_SelectScanner(quorio_instance io, uintptr_t window);

/* While a callback is set, scans take all pages and hand each to it. Null removes it. */
QUORIO_API void IO_SetScannerCallback(quorio_instance io, quorio_scanner_callback callback);

/* The length of the current scanner's name. A buffer that is not null receives the name and a closing zero. */
QUORIO_API int IO_GetScannerName(quorio_instance io, char* buffer);

/* The TWAIN state of the acquisition, from 1 (idle) to 7 (transferring). */
QUORIO_API int IO_GetScannerStatus(quorio_instance io);

/*
 * The next four return when the scan is over: with one page, or with 0 when a callback took the pages.
 * IO_ScanImage uses the scanner's current settings. An instance runs one scan at a time. A feeder that is empty from
 * the start is an error; one that runs out later is not.
 */
QUORIO_API quorio_image IO_ScanImage(quorio_instance io, uintptr_t window);

/*
 * `bits` is 8 for grey, 24 for colour, and anything else for black and white. Contrast and brightness run from -1000
 * to 1000; the size is in inches. `feeder` and `duplex` are on for 1.
 */
QUORIO_API quorio_image IO_ScanImageWithParameters(quorio_instance io, int bits, int resolution, int contrast,
                                                   int brightness, double width, double height, int feeder, int duplex);

/*
 * Settings from a parameter text, in a file or given directly. Its first line is a title; each further line is
 * "capability,type,value": a TWAIN capability number in decimal (4376, not 0x1118), one of B (Boolean), F (fraction),
 * I (integer) and S (text), and the value, in decimal, or "?" to ask the user. A text with a line that cannot be read
 * fails before the scan starts, and says which line; a setting that the scanner lacks or refuses is skipped.
 */
QUORIO_API quorio_image IO_ScanImageTSPFile(quorio_instance io, const char* file_name);
QUORIO_API quorio_image IO_ScanImageTSPRaw(quorio_instance io, const char* text);

/*
 * The same four, which return 0 at once and scan all pages. Collect them with IO_GetNextAsyncScannedImage, or set a
 * callback and process the scanner's events (quorio/host.h).
 */
QUORIO_API int IO_ScanImageAsync(quorio_instance io, uintptr_t window);
QUORIO_API int IO_ScanImageAsyncWithParameters(quorio_instance io, int bits, int resolution, int contrast,
                                               int brightness, double width, double height, int feeder, int duplex);
QUORIO_API int IO_ScanImageAsyncTSPFile(quorio_instance io, const char* file_name);
QUORIO_API int IO_ScanImageAsyncTSPRaw(quorio_instance io, const char* text);

/*
 * Waits, on any thread, for the next page of an asynchronous scan; 0 when the scan is over, and
 * quorio_last_error() then tells whether it failed.
 */
QUORIO_API quorio_image IO_GetNextAsyncScannedImage(quorio_instance io);

#ifdef __cplusplus
}
#endif

#endif
