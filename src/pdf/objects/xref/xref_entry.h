// One line of a file's cross-reference data: where an indirect object is to be found.

#pragma once

#include <cstdint>
#include <functional>

namespace quorio::pdf {

/// The highest object number that the format allows.
inline constexpr int kMaxObjectNumber = 8'388'607;

/// The generation of object 0, the head of the list of free objects.
inline constexpr int kFreeListGeneration = 65535;

/// The types of entry. A damaged table may hold any other letter.
inline constexpr char kXRefInUse = 'n';       ///< N is the offset in the file, G the generation
inline constexpr char kXRefFree = 'f';        ///< N is the next free object number, G the generation
inline constexpr char kXRefCompressed = 'c';  ///< N is the number of the object stream, G the index inside it
inline constexpr char kXRefUnknown = ' ';     ///< N and G are 0

struct XRefEntry {
    int64_t N = 0;
    int G = 0;
    char T = '\0';
};

/// Receives the entry of one object. The number is as the file gives it, and may be anything.
using TPDFXRefItemEvent = std::function<void(int objNum, const XRefEntry& entry)>;

}  // namespace quorio::pdf
