// The data that is built into the library: glyph lists, character sets, CMaps and the sRGB profile.
//
// scripts/make_builtin_data.py packs it into one archive at build time, and describes the items. Each is compressed
// by itself, so a process pays only for what it uses.

#pragma once

#include <string>
#include <string_view>

#include "base/byte_reader.h"

namespace quorio::pdf {

/// The inflated item, or an empty string when there is none of that name. Nothing is cached.
std::string LoadBuiltInData(std::string_view name);

/// Reads a name as the items store them: one byte of length, then the characters. The view is borrowed from the
/// reader's data; throws `EReadError` when that ends within the name.
inline std::string_view TakeBuiltInName(ByteReader& reader) {
    return reader.Take(reader.U8());
}

/// The bytes of the sRGB ICC profile, inflated on first use and kept until the process ends.
const std::string& BuiltInSRGBProfile();

}  // namespace quorio::pdf
