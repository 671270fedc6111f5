// QUORIO_FAST_LOOP, put before a function, compiles it twice: for every x86-64 processor, and for those with AVX2 and
// a bit-count instruction. The loader picks one. Use it on row loops where a benchmark shows that it pays; such a
// function must not throw.
//
// QUORIO_X86_VECTORS tells whether loops written by hand with x86 vector instructions are built; each has a plain
// twin beside it for other processors.
//
// The build option QUORIO_PLAIN_LOOPS takes the plain twin of every vector path: no second copy for AVX2, and none
// of the loops written with vector instructions. The sanitizer build sets it, so that the tests run those twins too,
// which a processor with AVX2 never takes in a release build.

#pragma once

#if defined(__x86_64__) && !defined(QUORIO_PLAIN_LOOPS)
#define QUORIO_X86_VECTORS 1
#include <immintrin.h>
#else
#define QUORIO_X86_VECTORS 0
#endif

// ThreadSanitizer is not yet running when the loader picks, and clang cannot clone templates.
#if QUORIO_X86_VECTORS && !defined(__clang__) && !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define QUORIO_FAST_LOOP [[gnu::target_clones("avx2", "default"), gnu::flatten]]
#else
#define QUORIO_FAST_LOOP
#endif
