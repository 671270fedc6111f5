/*
 * A small host of the library. It draws a "scan" and notes where its words are, as a scanner and OCR would, makes a
 * searchable PDF of the two, and renders that PDF back into an image.
 */
#include <quorio/host.h>
#include <quorio/quorio.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { WIDTH = 1200, HEIGHT = 400, DPI = 200 };
enum { DOT = 10, LETTER_ROWS = 5, LETTER_COLUMNS = 4 };

/* Each letter is four dots wide, the gap after it included. */
static const char LETTERS[] = "ACDFHNPRSE";
static const char* const SHAPES[LETTER_ROWS] = {
    ".#.. .##. ##.. ###. #.#. ###. ##.. ##.. .##. ###.", /**/
    "#.#. #... #.#. #... #.#. #.#. #.#. #.#. #... #...", /**/
    "###. #... #.#. ##.. ###. #.#. ##.. ##.. .#.. ##..", /**/
    "#.#. #... #.#. #... #.#. #.#. #... #.#. ..#. #...", /**/
    "#.#. .##. ##.. #... #.#. #.#. #... #.#. ##.. ###.",
};

/* Every call leaves the reason for its failure, or an empty text. */
static void check(const char* step) {
    if (*quorio_last_error() == '\0') return;
    fprintf(stderr, "%s: %s\n", step, quorio_last_error());
    exit(EXIT_FAILURE);
}

/* An image is a block that holds a header, a colour table and the rows. Here 0 is black and 1 is white. */
static quorio_image white_page(void) {
    const size_t table_size = 2 * 4;
    const size_t rows_size = (WIDTH + 31) / 32 * 4 * HEIGHT;
    const int32_t pixels_per_meter = DPI * 10000 / 254;
    const quorio_bitmap_header header = {.size = sizeof header,
                                         .width = WIDTH,
                                         .height = HEIGHT,
                                         .planes = 1,
                                         .bits = 1,
                                         .x_pixels_per_meter = pixels_per_meter,
                                         .y_pixels_per_meter = pixels_per_meter};
    const quorio_block block = quorio_block_alloc(sizeof header + table_size + rows_size);
    check("Allocating the page");
    unsigned char* bytes = quorio_block_lock(block);
    memcpy(bytes, &header, sizeof header);
    memset(bytes + sizeof header + 4, 0xFF, 3);
    memset(bytes + sizeof header + table_size, 0xFF, rows_size);
    return block;
}

static void draw_word(quorio_instance io, quorio_image page, FILE* boxes, int left, int top, const char* word) {
    const int width = (int)strlen(word) * LETTER_COLUMNS * DOT;
    const int height = LETTER_ROWS * DOT;
    for (int x = 0; x < width; ++x) {
        const char* letter = strchr(LETTERS, word[x / DOT / LETTER_COLUMNS]);
        const int column = (int)(letter - LETTERS) * (LETTER_COLUMNS + 1) + x / DOT % LETTER_COLUMNS;
        for (int y = 0; y < height; ++y) {
            if (SHAPES[y / DOT][column] == '#') IO_SetPixel(io, page, left + x, top + y, 0);
        }
    }
    fprintf(boxes, "  <word x='%d' y='%d' w='%d' h='%d'>%s</word>\n", left, top, width, height, word);
}

static void make_scan(quorio_instance io) {
    const quorio_image page = white_page();
    FILE* boxes = fopen("words.xml", "w");
    if (boxes == NULL) {
        perror("words.xml");
        exit(EXIT_FAILURE);
    }
    fputs("<page>\n", boxes);
    draw_word(io, page, boxes, 100, 100, "SCANNED");
    draw_word(io, page, boxes, 430, 100, "PAPER");
    draw_word(io, page, boxes, 100, 220, "SEARCHED");
    draw_word(io, page, boxes, 470, 220, "AS");
    draw_word(io, page, boxes, 600, 220, "PDF");
    fputs("</page>\n", boxes);
    fclose(boxes);

    IO_SaveTIFImage(io, page, "scan.tif", QUORIO_TIFF_GROUP4);
    check("Saving the scan");
    IO_FreeImage(io, page);
}

int main(void) {
    const quorio_instance io = IO_Init("", "");
    make_scan(io);
    puts("scan.tif, words.xml: a page and the boxes of its words");

    IO_MakeSearchablePDF(io, "scan.tif", "words.xml", "searchable.pdf", "A little scan\nThe quorio demo");
    check("Making the PDF");
    printf("searchable.pdf: %d page(s); open it and search for \"paper\"\n", IO_CountPDFImages(io, "searchable.pdf"));

    const quorio_image rendered = IO_LoadPDFImage(io, "searchable.pdf", 0, DPI);
    check("Rendering the PDF");
    IO_SaveBMPImage(io, rendered, "rendered.bmp");
    check("Saving the rendered page");
    puts("rendered.bmp: its first page, rendered");

    IO_FreeImage(io, rendered);
    IO_Done(io);
    return EXIT_SUCCESS;
}
