/*
 * What a host needs around the IO_ functions: the memory behind an image, things to draw on, scanner events and
 * dialogs. These calls take no instance. They report failures as the IO_ functions do, through quorio_last_error().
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

#ifdef __cplusplus
}
#endif

#endif
