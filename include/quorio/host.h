/*
 * What a host needs around the IO_ functions: the memory behind an image, things to draw on, scanner events and
 * dialogs. They report failures as the IO_ functions do, through quorio_last_error().
 */
#ifndef QUORIO_HOST_H
#define QUORIO_HOST_H

#include <stddef.h>

#include "quorio/quorio.h"

#ifdef __cplusplus
extern "C" {
#endif

/*
 * ---- Memory blocks ----
 *
 * An image handle is the handle of a block that holds a packed bitmap: the header below; for 1, 4 and 8 bits a colour
 * table of 2^bits entries (blue, green, red, 0); then the rows, bottom row first, each padded to a multiple of 4 bytes.
 * Fill a new block that way and its handle is an image.
 */

typedef int32_t quorio_block;

typedef struct quorio_bitmap_header {
    uint32_t size; /* of this header: 40 */
    int32_t width;
    int32_t height;
    uint16_t planes;      /* 1 */
    uint16_t bits;        /* 1, 4, 8, 16, 24 or 32 */
    uint32_t compression; /* 0 */
    uint32_t rows_size;
    int32_t x_pixels_per_meter;
    int32_t y_pixels_per_meter;
    uint32_t colors_used;
    uint32_t colors_important;
} quorio_bitmap_header;

/* A new block, filled with zeros. */
QUORIO_API quorio_block quorio_block_alloc(size_t size);

/* The block's address. It holds until the block is freed or an IO_ function changes the image; nothing to unlock. */
QUORIO_API void* quorio_block_lock(quorio_block block);

QUORIO_API size_t quorio_block_size(quorio_block block);

/* 0 is ignored. */
QUORIO_API void quorio_block_free(quorio_block block);

/*
 * ---- Bitmaps, palettes and device contexts ----
 *
 * A bitmap is a surface in memory, and a device context draws on one. To see an image, make a bitmap and a device
 * context, call IO_ShowImage, and read the rows. A color that a bitmap cannot hold becomes the nearest that it can.
 */

typedef uint32_t quorio_color; /* 0xRRGGBB */

QUORIO_API quorio_palette quorio_palette_create(const quorio_color* colors, int count);

/* The number of colors in the palette. The first `capacity` of them are copied. */
QUORIO_API int quorio_palette_read(quorio_palette palette, quorio_color* colors, int capacity);

/* All pixel values are 0. `bits` is 1, 4, 8, 16, 24 or 32; up to 8, the colors are the palette's, or black and white.
 */
QUORIO_API quorio_bitmap quorio_bitmap_create(int width, int height, int bits, quorio_palette palette);

/* A device context that draws on the bitmap, and keeps it alive. */
QUORIO_API quorio_dc quorio_dc_create(quorio_bitmap bitmap);

/* The size and depth of what the device context draws on. Pass null for what you do not need. */
QUORIO_API void quorio_dc_info(quorio_dc dc, int* width, int* height, int* bits);

/* The rectangle is cut to the bitmap. */
QUORIO_API void quorio_dc_fill(quorio_dc dc, int x, int y, int width, int height, quorio_color color);

/* `count` pixels of row y, from column x on. They must lie inside the bitmap. */
QUORIO_API void quorio_dc_read(quorio_dc dc, int x, int y, quorio_color* colors, int count);
QUORIO_API void quorio_dc_write(quorio_dc dc, int x, int y, const quorio_color* colors, int count);

/* Deletes a bitmap, a palette or a device context; 0 is ignored. One from IO_AcquireDC goes to IO_ReleaseDC instead. */
QUORIO_API void quorio_object_delete(int32_t object);

/*
 * ---- Scanner events ----
 *
 * A scan runs on a thread of its own, but its settings are applied and its callback is called on one of yours: inside a
 * synchronous scan, inside IO_GetNextAsyncScannedImage, or here. After starting an asynchronous scan with a callback,
 * call this until it returns 0; quorio_last_error() then tells whether the scan failed.
 */

/* Waits up to `timeout_ms` for one event and handles it. Returns 1 while the scan goes on. */
QUORIO_API int quorio_process_scanner_events(quorio_instance io, int timeout_ms);

/*
 * ---- Dialogs ----
 *
 * The library has no windows. Without a hook, a message goes to stderr and a question takes its default answer.
 * A hook serves the whole process, runs on the thread that asks, and receives its `context` back. Null removes it.
 */

typedef void (*quorio_message_hook)(void* context, const char* text);

/* Returns the answer, which is copied at once, or null to cancel. */
typedef const char* (*quorio_input_hook)(void* context, const char* caption, const char* prompt,
                                         const char* default_answer);

/*
 * `names` are the scanners' makers and models, in the order that SANE lists them, so two scanners of one model bear the
 * same name. Returns the index of the chosen scanner, or -1 to keep the current one.
 */
typedef int (*quorio_scanner_choice_hook)(void* context, const char* const* names, int count, int current);

QUORIO_API void quorio_set_message_hook(quorio_message_hook hook, void* context);
QUORIO_API void quorio_set_input_hook(quorio_input_hook hook, void* context);
QUORIO_API void quorio_set_scanner_choice_hook(quorio_scanner_choice_hook hook, void* context);

#ifdef __cplusplus
}
#endif

#endif
