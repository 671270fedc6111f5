// Lets tests write charstrings as text.

#pragma once

#include <map>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/text.h"

namespace quorio::testing {

/// Assembles operator names and integers up to 1131, for either type of charstring. "#FF" is that byte itself.
inline std::string Assemble(std::string_view text) {
    // Operators of two bytes start with the escape byte 12. Adding the second byte to 12 << 8
    // gives the value to write, so "flex1" is 0x0C25.
    constexpr int kEscape = 12 << 8;
    // One table serves both types, as the names that belong to just one of them, such as "hsbw" or
    // "hintmask", have codes that do not clash here. The keys are views of literals, so they stay
    // valid for as long as the static map does.
    static const std::map<std::string_view, int> kOperators = {{"hstem", 1},
                                                               {"vmoveto", 4},
                                                               {"rlineto", 5},
                                                               {"hlineto", 6},
                                                               {"vlineto", 7},
                                                               {"rrcurveto", 8},
                                                               {"closepath", 9},
                                                               {"callsubr", 10},
                                                               {"return", 11},
                                                               {"hsbw", 13},
                                                               {"endchar", 14},
                                                               {"hintmask", 19},
                                                               {"rmoveto", 21},
                                                               {"hmoveto", 22},
                                                               {"callgsubr", 29},
                                                               {"and", kEscape + 3},
                                                               {"or", kEscape + 4},
                                                               {"not", kEscape + 5},
                                                               {"seac", kEscape + 6},
                                                               {"sbw", kEscape + 7},
                                                               {"abs", kEscape + 9},
                                                               {"add", kEscape + 10},
                                                               {"sub", kEscape + 11},
                                                               {"div", kEscape + 12},
                                                               {"neg", kEscape + 14},
                                                               {"eq", kEscape + 15},
                                                               {"callothersubr", kEscape + 16},
                                                               {"pop", kEscape + 17},
                                                               {"drop", kEscape + 18},
                                                               {"put", kEscape + 20},
                                                               {"get", kEscape + 21},
                                                               {"ifelse", kEscape + 22},
                                                               {"mul", kEscape + 24},
                                                               {"sqrt", kEscape + 26},
                                                               {"dup", kEscape + 27},
                                                               {"exch", kEscape + 28},
                                                               {"index", kEscape + 29},
                                                               {"roll", kEscape + 30},
                                                               {"setcurrentpoint", kEscape + 33},
                                                               {"hflex", kEscape + 34},
                                                               {"flex", kEscape + 35},
                                                               {"hflex1", kEscape + 36},
                                                               {"flex1", kEscape + 37}};
    std::string code;
    for (const std::string_view word : Split(text, ' ')) {
        // Words that are not decimal numbers are raw bytes or operator names. Numbers are tried
        // first, so no operator may be named like one.
        if (const auto number = ParseInt(word); !number) {
            // Raw bytes are how tests write what has no name here: hint masks, longer number
            // forms, and programs that end within a number. An unknown name throws from `at`, so a
            // misspelt operator stops the test instead of assembling to something else.
            const int op = word.starts_with('#') ? ParseInt(word.substr(1), 16).value() : kOperators.at(word);
            // The size follows from the value: anything from 12 << 8 upwards needs both bytes, and
            // big-endian order puts the escape first.
            AppendBE(code, op, op >= kEscape ? 2 : 1);
        } else if (std::abs(*number) <= 107) {
            // One byte holds -107 to 107, as the values 32 to 246.
            AppendU8(code, *number + 139);
        } else {
            // Two bytes hold the sizes from 108 to 1131, with the sign in the prefix: 500 becomes
            // 0xF700 + 392 = 0xF888 and -200 becomes 0xFB00 + 92 = 0xFB5C. Beyond 1131 the sum
            // runs into the next prefix: 1132 would give 0xFB00, which reads as -108, so larger
            // numbers must be spelt out as bytes.
            AppendU16BE(code, (*number > 0 ? 0xF700 : 0xFB00) + std::abs(*number) - 108);
        }
    }
    return code;
}

}  // namespace quorio::testing
