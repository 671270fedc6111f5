// The encoding CMaps of a document's composite fonts, each known by an id and linked to the CMap that it adds to.
// They cut a shown string into codes, and turn each code into a CID.
//
// An id stays valid for the life of the list. The predefined CMaps are shared with the whole process, and the list
// holds a share of each that it has used. Reading a damaged CMap throws nothing: what it does not understand is
// passed over.

#pragma once

#include <map>
#include <memory>
#include <vector>

#include "pdf/fonts/cmaps/cmap.h"

namespace quorio::pdf {

inline constexpr int kNoCMap = -1;

/// A character code. Its length is part of it: a CMap may give <20> and <0020> different glyphs.
struct ShownCode {
    uint32_t Value = 0;
    bool IsSingleByte = false;

    bool operator==(const ShownCode&) const = default;
};

/// The character codes of one shown string.
using TVavezUZOCodeList = std::vector<ShownCode>;

/// Cuts a string into codes of two bytes; an odd last byte is dropped.
TVavezUZOCodeList SplitIntoBytePairs(std::string_view text);

class CMapList {
public:
    /// The id of the CMap that was last loaded under this name, else of the predefined one, else `kNoCMap`. A
    /// predefined CMap, and the ones that it adds to, join the list when they are first asked for.
    int GetCMAP(const std::string& name);

    /// The id of a CMap that a document brings along. The same text is parsed only once. The name now stands for it.
    int ResourcesAddCMapFromString(const std::string& name, const std::string& text);
    /// Reads `text` from its position to its end, and passes on what it throws.
    int ResourcesAddCMapFromStream(const std::string& name, Stream& text);

    /// The CID of a code, from the CMap or the ones that it adds to; -1 for an unmapped code or an unknown id.
    int ResourceCMapGetValue(int id, ShownCode code) const;

    /// Whether some of its codes are one byte long.
    bool IsSingleByte(int id) const { return IsLoaded(id) && FSlots[id].SingleByte; }

    /// A CMap with codes of three bytes or more cuts by its code-space ranges, and a byte that none holds is a code
    /// by itself. In others a byte is a code by itself where the CMap maps it so, and all other codes take two. No
    /// CMap gives no codes.
    TVavezUZOCodeList ResourceCMapCodeSplit(int id, std::string_view text) const;

private:
    struct Slot {
        std::shared_ptr<const TVavezuPDFLibraryCMap> CMap;
        int Parent;  ///< always an earlier slot, so there are no cycles
        int Depth;   ///< of the CMaps that it adds to, one within another
        bool SingleByte;
    };

    bool IsLoaded(int id) const { return id >= 0 && id < std::ssize(FSlots); }
    /// The CMap, of those that `id` adds to, that has codes of three bytes or more; null when none has.
    const TVavezuPDFLibraryCMap* WithLongCodes(int id) const;
    int Add(const std::string& name, std::shared_ptr<const TVavezuPDFLibraryCMap> cmap);

    std::vector<Slot> FSlots;
    std::map<std::string, int> FIdsByName;
    std::map<std::string, int> FIdsByText;
};

}  // namespace quorio::pdf
