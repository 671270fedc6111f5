/*
 * Calls the exported functions from plain C and checks the last error text after each tested call;
 * the number of mismatches becomes the exit code, so zero means success.
 */
#include <quorio/host.h>
#include <quorio/quorio.h>
#include <stdio.h>
#include <string.h>

static int failures = 0;

static void expect_error(const char* call, const char* expected) {
    const char* error = quorio_last_error();
    /* The empty text needs a case of its own: strstr finds "" in every string, so any error would
       pass. */
    if (*expected ? strstr(error, expected) != NULL : *error == '\0') return;
    printf("%s gave \"%s\", not \"%s\"\n", call, error, expected);
    ++failures;
}

/* The comma operator completes the call before expect_error reads its error text. */
#define EXPECT_ERROR(call, expected) ((void)(call), expect_error(#call, expected))

int main(void) {
    quorio_instance first = IO_Init(NULL, NULL);
    quorio_instance second = IO_Init("a", "b");
    quorio_block block = quorio_block_alloc(16);

    EXPECT_ERROR(IO_Done(first), "");
    EXPECT_ERROR(IO_Done(first), "Invalid instance handle");
    EXPECT_ERROR(IO_Done(NULL), "");
    EXPECT_ERROR(IO_Done((quorio_instance)&failures), "Invalid instance handle");
    /* NOLINTNEXTLINE(performance-no-int-to-ptr): a block id posing as an instance */
    EXPECT_ERROR(IO_Done((quorio_instance)(intptr_t)block), "Invalid instance handle");

    EXPECT_ERROR(memset(quorio_block_lock(block), 1, quorio_block_size(block)), "");
    EXPECT_ERROR(quorio_block_free(block), "");
    EXPECT_ERROR(quorio_block_lock(block), "Invalid image or memory handle");
    EXPECT_ERROR(quorio_block_size(0), "Invalid image or memory handle");

    /* Closing the first instance and the rejected handles must leave this one valid. */
    EXPECT_ERROR(IO_Done(second), "");
    return failures;
}
