/*
 * Unpacks built-in CMaps and CID tables on demand and keeps the results in function statics.
 * Parsed CMaps share one map by name behind a mutex, while each CID table has a static of its own.
 * LoadPredefinedCMap goes past that cache and also supplies the text that fills it.
 */
#include "pdf/fonts/cmaps/predefined_cmaps.h"

#include <map>
#include <mutex>

#include "pdf/objects/builtin_data.h"

namespace quorio::pdf {
namespace {

std::vector<uint16_t> LoadCIDTable(int codePage) {
    const std::string data = LoadBuiltInData("cids/" + std::to_string(codePage));
    std::vector<uint16_t> table;
    for (ByteReader reader(data); !reader.AtEnd();) table.push_back(reader.U16LE());
    return table;
}

// Each instantiation has its own static, which the language initialises once even when several
// threads arrive together.
template <int CodePage>
std::span<const uint16_t> SharedCIDTable() {
    static const std::vector<uint16_t> table = LoadCIDTable(CodePage);
    return table;
}

}  // namespace

std::string LoadPredefinedCMap(std::string_view name) {
    return LoadBuiltInData("cmap/" + std::string(name));
}

std::shared_ptr<const TVavezuPDFLibraryCMap> GetPredefinedCMap(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const TVavezuPDFLibraryCMap>, std::less<>> parsed;
    // The lock is held through parsing, so a second thread that wants the same name waits and then
    // finds the finished CMap.
    const std::lock_guard lock(mutex);
    if (const auto found = parsed.find(name); found != parsed.end()) return found->second;
    const std::string text = LoadPredefinedCMap(name);
    // An unknown name is not remembered, so asking again looks again.
    if (text.empty()) return nullptr;
    return parsed.emplace(name, std::make_shared<TVavezuPDFLibraryCMap>(ParseCMapString(text))).first->second;
}

std::span<const uint16_t> GetCIDToUnicodeTable(int codePage) {
    switch (codePage) {
        case kSimplifiedChineseCodePage: return SharedCIDTable<kSimplifiedChineseCodePage>();
        case kKoreanCodePage: return SharedCIDTable<kKoreanCodePage>();
        case kTraditionalChineseCodePage: return SharedCIDTable<kTraditionalChineseCodePage>();
        default: return SharedCIDTable<kJapaneseCodePage>();
    }
}

}  // namespace quorio::pdf
