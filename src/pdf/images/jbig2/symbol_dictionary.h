// Symbol dictionaries (T.88 6.5): the bitmaps of the characters that text regions place.
//
// A dictionary takes over the symbols of those that it refers to, adds its own, and exports any choice of them all. New
// symbols come in classes of one height. Each is a generic bitmap, a refinement of an earlier symbol or a small text
// region of several; or, with Huffman coding, the whole class is one bitmap that is cut apart.
//
// The decoding steps fail, change their arguments and keep nothing as jbig2/budget.h says of them all.

#pragma once

#include <span>

#include "pdf/images/jbig2/text_region.h"

namespace quorio::pdf::jbig2 {

struct SymbolDictionary {
    Symbols Exported;

    /// The contexts as this dictionary left them, if it keeps them for a later one to go on with.
    TArithmeticDecoderStats GenericStats;
    TArithmeticDecoderStats RefinementStats;
};

using Dictionaries = std::span<const SymbolDictionary* const>;

/// The exported symbols of them all, in order. More than 2^22 of them throw `ELimitError`.
Symbols GatherSymbols(Dictionaries dictionaries, Budget& budget);

SymbolDictionary ReadSymbolDictionarySegment(TStreamReader& reader, Dictionaries referredTo, Budget& budget);

}  // namespace quorio::pdf::jbig2
