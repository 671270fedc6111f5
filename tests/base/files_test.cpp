#include "base/files.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "base/errors.h"
#include "support/failures.h"
#include "support/scratch_folder.h"

namespace quorio {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(Streams, MemoryAndFilesBehaveAlike) {
    MemoryStream memory;
    FileStream file = FileStream::Scratch();
    for (Stream* stream : std::initializer_list<Stream*>{&memory, &file}) {
        stream->Write("abcd");
        stream->Seek(6);
        stream->Write("gh");
        stream->Seek(1);
        stream->Write("X");
        stream->Seek(0);
        EXPECT_EQ(stream->ReadToEnd(), std::string("aXcd\0\0gh", 8));
        stream->SetSize(3);
        EXPECT_EQ(stream->ReadUpTo(5), "");
        stream->Seek(1);
        uint8_t three[3];
        EXPECT_THROW(stream->ReadExactly(three), EReadError);
    }
}

TEST(ReplaceFile, AFailureLeavesTheOldFileAndNoLitter) {
    const testing::ScratchFolder folder;
    const std::string name = folder.Write("page", "old");
    {
        const testing::FullDisk fullDisk(10);
        EXPECT_THAT(testing::ErrorOf([&] { ReplaceFile(name, std::string(100, 'x')); }), HasSubstr(name));
    }
    EXPECT_THROW(ReplaceFile(name, [](Stream&) { throw EReadError(); }), EReadError);
    EXPECT_THROW(ReplaceFile(folder.Path(), "new"), EOSError);
    EXPECT_EQ(ReadFile(name), "old");
    EXPECT_THAT(folder.Names(), ElementsAre("page"));
}

TEST(ReplaceFile, KeepsPermissionsAndFollowsLinks) {
    const testing::ScratchFolder folder;
    const std::string name = folder.Write("page", "old");
    const fs::perms permissions = fs::perms::owner_all | fs::perms::group_read;
    fs::permissions(name, permissions);
    fs::create_symlink("page", folder.Path("link"));

    ReplaceFile(folder.Path("link"), "new");

    EXPECT_TRUE(fs::is_symlink(folder.Path("link")));
    EXPECT_EQ(ReadFile(name), "new");
    EXPECT_EQ(fs::status(name).permissions(), permissions);
}

}  // namespace
}  // namespace quorio
