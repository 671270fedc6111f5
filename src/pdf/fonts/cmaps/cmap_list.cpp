#include "pdf/fonts/cmaps/cmap_list.h"

#include "base/byte_reader.h"
#include "pdf/fonts/cmaps/predefined_cmaps.h"

namespace quorio::pdf {
namespace {

/// The predefined CMaps add to one or two others.
constexpr int kDeepestChain = 16;

}  // namespace

TVavezUZOCodeList SplitIntoBytePairs(std::string_view text) {
    TVavezUZOCodeList codes(text.size() / sizeof(uint16_t));
    ByteReader reader(text);
    for (ShownCode& code : codes) code.Value = reader.U16BE();
    return codes;
}

// Each code is looked for through the CMaps that one adds to, and every font of a file could bring one that adds to the
// one before. The chain is cut where it grows longer than sound CMaps have, so that a code costs a few steps.
int CMapList::Add(const std::string& name, std::shared_ptr<const TVavezuPDFLibraryCMap> cmap) {
    int parent = cmap->UseCMapName().empty() ? kNoCMap : GetCMAP(cmap->UseCMapName());
    if (IsLoaded(parent) && FSlots[parent].Depth >= kDeepestChain) parent = kNoCMap;
    const int depth = IsLoaded(parent) ? FSlots[parent].Depth + 1 : 0;
    const bool singleByte = cmap->SingleByteCMap() || IsSingleByte(parent);
    FSlots.push_back({std::move(cmap), parent, depth, singleByte});
    return FIdsByName[name] = static_cast<int>(FSlots.size()) - 1;
}

int CMapList::GetCMAP(const std::string& name) {
    if (const auto found = FIdsByName.find(name); found != FIdsByName.end()) return found->second;
    auto cmap = GetPredefinedCMap(name);
    return cmap ? Add(name, std::move(cmap)) : kNoCMap;
}

int CMapList::ResourcesAddCMapFromString(const std::string& name, const std::string& text) {
    // Not by name: the subset fonts of one document often bring different CMaps of the same name.
    if (const auto found = FIdsByText.find(text); found != FIdsByText.end()) return FIdsByName[name] = found->second;
    return FIdsByText[text] = Add(name, std::make_shared<TVavezuPDFLibraryCMap>(ParseCMapString(text)));
}

int CMapList::ResourcesAddCMapFromStream(const std::string& name, Stream& text) {
    return ResourcesAddCMapFromString(name, text.ReadToEnd());
}

int CMapList::ResourceCMapGetValue(int id, ShownCode code) const {
    for (CMapValue value; IsLoaded(id); id = FSlots[id].Parent) {
        const TVavezuPDFLibraryCMap& cmap = *FSlots[id].CMap;
        const int count = code.IsSingleByte ? cmap.GetSingleByteValue(static_cast<uint8_t>(code.Value), value)
                                            : cmap.GetValue(code.Value, value);
        if (count > 0) return value[0];
    }
    return -1;
}

const TVavezuPDFLibraryCMap* CMapList::WithLongCodes(int id) const {
    for (; IsLoaded(id); id = FSlots[id].Parent) {
        if (FSlots[id].CMap->HasLongCodes()) return FSlots[id].CMap.get();
    }
    return nullptr;
}

TVavezUZOCodeList CMapList::ResourceCMapCodeSplit(int id, std::string_view text) const {
    if (!IsLoaded(id)) return {};
    if (const TVavezuPDFLibraryCMap* cmap = WithLongCodes(id)) {
        TVavezUZOCodeList codes;
        for (ByteReader reader(text); !reader.AtEnd();) {
            const size_t length = std::max<size_t>(cmap->CodeLengthAt(text.substr(reader.Position())), 1);
            codes.push_back({static_cast<uint32_t>(reader.UIntBE(length)), length == 1});
        }
        return codes;
    }
    if (!IsSingleByte(id)) return SplitIntoBytePairs(text);
    TVavezUZOCodeList codes;
    for (ByteReader reader(text); !reader.AtEnd();) {
        const bool isAlone = reader.Remaining() == 1 || ResourceCMapGetValue(id, {reader.PeekU8(), true}) >= 0;
        codes.push_back(isAlone ? ShownCode{reader.U8(), true} : ShownCode{reader.U16BE()});
    }
    return codes;
}

}  // namespace quorio::pdf
