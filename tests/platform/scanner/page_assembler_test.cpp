/*
 * Checks that AssemblePage turns raw scanner frames into bitmap rows, stored bottom row first with
 * padding to four bytes, and that it refuses frames that make no page.
 */
#include "platform/scanner/page_assembler.h"

#include <gtest/gtest.h>

#include "base/bytes.h"
#include "base/errors.h"

namespace quorio::platform {
namespace {

using enum FrameKind;
using namespace std::string_literals;

/// The last `size` bytes of the bitmap: its rows, bottom row first.
std::string RowsOf(const std::vector<RawFrame>& frames, size_t size) {
    const ScannedPage page = AssemblePage(frames, 300, 300);
    return std::string(AsText(ByteSpan(page->Data(), page->Size()).last(size)));
}

TEST(PageAssembler, TakesEveryLayout) {
    // A frame gives kind, bits, width and bytes per line; '-' marks bytes that must not reach the
    // page. In the first case the bits are inverted, 0xF0 becoming 0x0F. An unfinished last line,
    // the "e", is dropped.
    const std::pair<std::vector<RawFrame>, std::string> cases[] = {
        {{{Gray, 1, 8, 2, "\xF0-\x01-"}}, "\xFE\0\0\0\x0F\0\0\0"s},
        {{{Gray, 8, 2, 3, "ab-cd-e"}}, "cd\0\0ab\0\0"s},
        {{{Gray, 16, 2, 4, "-a-b"}}, "ab\0\0"s},
        {{{Colour, 16, 1, 6, "-r-g-b"}}, "bgr\0"s},
        {{{Colour, 1, 1, 3, "\x80\x7F\x80"}}, "\xFF\0\xFF\0"s},
        {{{Green, 8, 1, 1, "gG"}, {Blue, 8, 1, 1, "bB"}, {Red, 8, 1, 1, "rRx"}}, "BGR\0bgr\0"s},
    };
    for (const auto& [frames, rows] : cases) EXPECT_EQ(RowsOf(frames, rows.size()), rows);
}

TEST(PageAssembler, RefusesFramesThatMakeNoPage) {
    // In turn: lines too short for the width, an unsupported depth, less than one line, red
    // without green and blue, and no frames.
    const std::vector<RawFrame> cases[] = {
        {{Gray, 8, 4, 3, "abcdef"}}, {{Gray, 12, 1, 2, "ab"}}, {{Gray, 8, 4, 4, "abc"}}, {{Red, 8, 1, 1, "r"}}, {}};
    for (const std::vector<RawFrame>& frames : cases) EXPECT_THROW(AssemblePage(frames, 0, 0), Exception);
}

}  // namespace
}  // namespace quorio::platform
