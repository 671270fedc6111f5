/*
 * Runs the same reads and searches over the kinds of source a TEngineBuffer takes, then tests the
 * limits of position and length. Reads share one position, so the order of the calls in the loop
 * matters.
 */
#include "pdf/objects/engine_buffer.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/files.h"
#include "support/scratch_folder.h"

namespace quorio::pdf {
namespace {

TEST(EngineBuffer, ReadsAndSearchesEveryKindOfSourceAlike) {
    const std::string data = "\x01\x02\xFE\xFF\xFF\xFF" + std::string(5000, ' ') + "abc";
    const testing::ScratchFolder folder;
    MemoryStream stream(data);
    TEngineBuffer buffer;
    using enum TEngineBufferSource;
    const std::pair<std::function<void()>, TEngineBufferSource> sources[] = {
        {[&] { buffer.SetAnsiStringSource(data); }, bsAnsiString},
        {[&] { buffer.SetByteArraySource(AsBytes(data)); }, bsByteArray},
        {[&] { buffer.SetPointerSource(data.data(), data.size()); }, bsPointer},
        {[&] { buffer.SetStreamSource(stream); }, bsStream},
        {[&] { buffer.SetFileSource(folder.Write("data", data)); }, bsStream},
    };
    for (const auto& [setSource, type] : sources) {
        // Going back to a short string first shows that each source replaces the type, length and
        // position left by another.
        buffer.SetAnsiStringSource("x");
        setSource();
        EXPECT_EQ(buffer.SourceType(), type);
        EXPECT_EQ(buffer.BufferLength(), std::ssize(data));
        // The low byte comes first, so 01 02 gives 0x0201 and FE FF FF FF gives -2. The distances
        // then count from position 6 without moving it: 5000 spaces, then a, b and c.
        EXPECT_EQ(buffer.ReadWord(), 0x0201);
        EXPECT_EQ(buffer.ReadInteger(), -2);
        EXPECT_EQ(buffer.DistanceToByte('b'), 5001);
        EXPECT_EQ(buffer.DistanceToOtherByte(' '), 5000);
        EXPECT_EQ(buffer.DistanceToAnyByte(AsBytes("xc")), 5002);
        EXPECT_EQ(buffer.DistanceToOtherBytes(AsBytes(" abc")), -1);
        EXPECT_EQ(buffer.ReadAnsiString(-5), "");
        EXPECT_EQ(buffer.ReadByteArray(5000), TEngineByteArray(5000, ' '));
        // Three bytes are left, too few for this read. It gives 0 and uses them up, since the next
        // byte is 0 and not 'a'.
        EXPECT_EQ(buffer.ReadCardinal(), 0u);
        EXPECT_EQ(buffer.ReadByte(), 0);
        EXPECT_EQ(buffer.Position(), std::ssize(data));
    }
}

TEST(EngineBuffer, StaysInsideItsSource) {
    TEngineBuffer buffer;
    buffer.SetPointerSource("abc", 3);
    buffer.SetPosition(4);
    EXPECT_EQ(buffer.Position(), 0);
    buffer.SetBufferLength(2);
    EXPECT_EQ(buffer.DistanceToByte('c'), -1);
    // A pointer source grows back to the three bytes it was given and no further, whereas the
    // string source below really becomes longer.
    buffer.SetBufferLength(200);
    EXPECT_EQ(buffer.BufferLength(), 3);
    buffer.SetBufferLength(-1);
    EXPECT_EQ(buffer.BufferLength(), 3);
    EXPECT_EQ(buffer.ReadAnsiString(200), "abc");

    buffer.SetAnsiStringSource("abc");
    buffer.SetBufferLength(5);
    EXPECT_EQ(buffer.BufferLength(), 5);
    EXPECT_EQ(buffer.ReadAnsiString(200).size(), 5u);
    TEngineBuffer empty;
    EXPECT_EQ(empty.SourceType(), TEngineBufferSource::bsByteArray);
    EXPECT_EQ(empty.BufferLength(), 0);

    // A file that is only read is never cut.
    const testing::ScratchFolder folder;
    const std::string fileName = folder.Write("data", "abc");
    buffer.SetFileSource(fileName);
    EXPECT_THROW(buffer.SetBufferLength(1), EOSError);
    EXPECT_EQ(buffer.BufferLength(), 3);
    EXPECT_EQ(ReadFile(fileName), "abc");
}

}  // namespace
}  // namespace quorio::pdf
