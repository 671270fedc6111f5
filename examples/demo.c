/* A small host of the library. */
#include <quorio/quorio.h>
#include <stdio.h>

int main(void) {
    quorio_instance io = IO_Init("", "");
    IO_Done(io);
    IO_Done(io);
    printf("Freeing an instance twice is an error, not a crash: %s\n", quorio_last_error());
    return 0;
}
