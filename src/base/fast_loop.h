// QUORIO_FAST_LOOP, put before a function, compiles it twice: for every x86-64 processor, and for those with AVX2 and
// a bit-count instruction. The loader picks one. Use it on row loops where a benchmark shows that it pays; such a
// function must not throw.

#pragma once

// ThreadSanitizer is not yet running when the loader picks, and clang cannot clone templates.
#if defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define QUORIO_FAST_LOOP [[gnu::target_clones("avx2", "default"), gnu::flatten]]
#else
#define QUORIO_FAST_LOOP
#endif
