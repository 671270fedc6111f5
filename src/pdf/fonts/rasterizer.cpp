/*
 * Reads the numbers in glyph names, and finds, builds and draws outlines. `GetGlyph` tries a small
 * table of recent glyphs, then the map, and calls `BuildGlyph` only when both miss;
 * `RenderToCanvas` draws what it returns.
 */
#include "pdf/fonts/rasterizer.h"

#include <cstdint>

#include "base/text.h"

namespace quorio::pdf {

std::optional<int> NumberInGlyphName(std::string_view charName, std::string_view prefix, int base) {
    if (!charName.starts_with(prefix)) return std::nullopt;
    return ParseInt(charName.substr(prefix.size()), base);
}

std::optional<char32_t> UnicodeInGlyphName(std::string_view charName) {
    constexpr size_t kFewestDigits = 4;
    constexpr size_t kMostDigits = 6;
    const auto value = NumberInGlyphName(charName, kUnicodePrefix, 16);
    if (!value || *value < 0) return std::nullopt;
    const size_t digits = charName.size() - kUnicodePrefix.size();
    if (digits < kFewestDigits || digits > kMostDigits) return std::nullopt;
    return static_cast<char32_t>(*value);
}

const GlyphOutline& OutlineRasterizer::GetGlyph(std::string_view charName) {
    uint64_t letters = 0;
    for (const char letter : charName) letters = letters * 31 + static_cast<uint8_t>(letter);
    // The multiplication spreads names that differ in one letter, and its upper bits pick the
    // slot. `recent` is a reference to that slot, so assigning to it below replaces the entry.
    const CharShapes::value_type*& recent = FRecent[(letters * 0x9E3779B97F4A7C15 >> 32) % FRecent.size()];
    // Two names can share a slot, so the name itself must match.
    if (recent && recent->first == charName) return recent->second;
    auto cached = FCharShapes.find(charName);
    if (cached == FCharShapes.end()) cached = FCharShapes.emplace(charName, BuildGlyph(charName)).first;
    // The map's elements stay where they are when it grows, so this pointer remains valid.
    recent = &*cached;
    return cached->second;
}

bool OutlineRasterizer::RenderToCanvas(PointF origin, TPDFGenericCanvas& canvas, const TPDFXForm& matrix,
                                       std::string_view charName) {
    const GlyphOutline& glyph = GetGlyph(charName);
    // Drawn whether or not the glyph is served.
    canvas.DrawShape(glyph.Shape, Translation(origin.X, origin.Y) * matrix);
    return glyph.Served;
}

}  // namespace quorio::pdf
