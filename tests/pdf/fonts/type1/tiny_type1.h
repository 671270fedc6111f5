// Builds Type 1 programs of a few glyphs, written as text, in the ways that fonts store them.

#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/text.h"
#include "pdf/fonts/type1/charstring_text.h"

namespace quorio::testing {

// The key for the next byte comes from the cipher byte just written, which is what a decoder has
// at hand too. The unsigned factor matters: the product can reach about 3.48 billion, too much for
// a signed 32-bit int.
inline std::string Encrypt(std::string_view plain, uint16_t key) {
    std::string cipher;
    for (const uint8_t byte : AsBytes(plain)) {
        AppendU8(cipher, byte ^ key >> 8);
        key = static_cast<uint16_t>((static_cast<uint8_t>(cipher.back()) + key) * 52845U + 22719);
    }
    return cipher;
}

// `Stored` packs one charstring, `Encrypted` sets them all into the private portion, and `PFB`
// wraps that in segments. Glyphs are written in the order of their names, which decides their
// "GID:" numbers.
struct TinyType1 {
    std::map<std::string, std::string> Glyphs = {{"A", "30 500 hsbw 10 20 rmoveto 5 hlineto closepath endchar"}};
    std::vector<std::string> Subrs;
    std::string Entries;
    std::string ReadName = "RD";
    // Counts the filler bytes before a charstring; a negative value leaves charstrings
    // unencrypted, while 0 still encrypts them.
    int LenIV = 4;
    bool Hexadecimal = false;
    /// The room that "/CharStrings N dict" makes; as many as there are glyphs where it is not given.
    std::optional<size_t> Room;

    std::string Stored(const std::string& text) const {
        const std::string code = LenIV < 0 ? Assemble(text) : Encrypt(std::string(LenIV, 'x') + Assemble(text), 4330);
        return " " + std::to_string(code.size()) + " " + ReadName + " " + code;
    }

    std::string Encrypted() const {
        // The four leading bytes are filler that a reader drops after decryption.
        std::string text = "xxxxdup /Private 8 dict dup begin /" + ReadName +
                           "{string currentfile exch readstring pop}executeonly def /lenIV " + std::to_string(LenIV) +
                           " def /Subrs " + std::to_string(Subrs.size()) + " array\n";
        for (size_t i = 0; i < Subrs.size(); ++i) text += "dup " + std::to_string(i) + Stored(Subrs[i]) + " NP\n";
        text += "ND 2 index /CharStrings " + std::to_string(Room.value_or(Glyphs.size())) + " dict dup begin\n";
        for (const auto& [name, code] : Glyphs) text += "/" + name + Stored(code) + " ND\n";
        const std::string binary = Encrypt(text + "end end", 55665);
        std::string digits;
        // The size is taken before the two digits are added, so a line breaks after 64 digits.
        for (const uint8_t byte : AsBytes(binary)) digits += IntToHex(byte, 2) + (digits.size() % 65 == 62 ? "\n" : "");
        return Hexadecimal ? digits : binary;
    }

    std::string PFB() const {
        // The notice holds an escaped parenthesis and a false "/Encoding", which a reader must
        // skip as part of the string.
        const std::string clear =
            "%!PS-AdobeFont\n9 dict begin /Notice (a \\) /Encoding 1) def " + Entries + " currentfile eexec\n";
        std::string file;
        for (const std::string& segment : {clear, Encrypted(), std::string("cleartomark")}) {
            AppendU16BE(file, file.empty() || segment == "cleartomark" ? 0x8001 : 0x8002);
            AppendU32LE(file, segment.size());
            file += segment;
        }
        return file + "\x80\x03";
    }
};

}  // namespace quorio::testing
