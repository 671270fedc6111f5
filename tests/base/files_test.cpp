#include "base/files.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "support/failures.h"
#include "support/scratch_folder.h"

namespace quorio {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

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
    EXPECT_THROW(ReplaceFile(folder.Path("new"), [](Stream&) { throw EReadError(); }), EReadError);
    EXPECT_THROW(ReplaceFile(folder.Path(), "new"), EOSError);
    EXPECT_THROW(ReplaceFile(folder.Path("missing/new"), "new"), EOSError);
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

    fs::create_symlink("missing", folder.Path("dangling"));
    ReplaceFile(folder.Path("dangling"), "made");
    EXPECT_TRUE(fs::is_symlink(folder.Path("dangling")));
    EXPECT_EQ(ReadFile(folder.Path("missing")), "made");
}

// Killed while it writes, a save leaves the old file, or none where there was none, and nothing else.
TEST(ReplaceFile, KilledWhileWritingLeavesNothingBehind) {
    const testing::ScratchFolder folder;
    for (const std::string& name : {folder.Write("page", "old"), folder.Path("new")}) {
        int written[2];
        ASSERT_EQ(pipe(written), 0);
        const pid_t child = fork();
        if (child == 0) {
            ReplaceFile(name, [&](Stream& file) {
                file.Write(std::string(1 << 20, 'x'));
                [[maybe_unused]] const ssize_t sent = write(written[1], "w", 1);
                pause();
            });
            _exit(0);
        }
        ASSERT_GT(child, 0);
        char ignored = 0;
        ASSERT_EQ(read(written[0], &ignored, 1), 1);
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        close(written[0]);
        close(written[1]);
        EXPECT_THAT(folder.Names(), ElementsAre("page")) << name;
    }
    EXPECT_EQ(ReadFile(folder.Path("page")), "old");
    ReplaceFile(folder.Path("new"), "new");
    EXPECT_THAT(folder.Names(), ElementsAre("new", "page"));
}

// A kill between naming a draft and putting it in place leaves the draft; the next save of that file clears it, and
// nothing else: not a draft that a live save holds, not another file's, not a name that also leads to a user's file.
TEST(ReplaceFile, ClearsOnlyTheDeadDraftsOfItsOwnFile) {
    const testing::ScratchFolder folder;
    const std::string page = folder.Write("page", "old");
    const std::string prefix = DraftPrefix(page);
    const std::string dead = folder.Write(prefix + "1", "dead");
    const std::string held = folder.Write(prefix + "2", "held");
    const std::string other = folder.Write(DraftPrefix(folder.Path("other")) + "3", "other");
    const std::string users = folder.Write("letter", "user's");
    ASSERT_EQ(link(users.c_str(), (folder.Path(prefix + "4")).c_str()), 0);
    const int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);

    ReplaceFile(page, "new");
    EXPECT_THAT(folder.Names(), UnorderedElementsAre(std::filesystem::path(other).filename(), prefix + "2",
                                                     prefix + "4", "letter", "page"));
    EXPECT_EQ(ReadFile(page), "new");
    close(holder);
}

// A save that replaces a file renames a new one over it, so whoever waited for the lock on the old one must see that.
// A failure names the file by its part in the call. That the file is empty is said only where its content was read:
// each reader refuses an empty file in words of its own, while a file that the system would not open, or a file that
// was to be written, failed for another reason.
TEST(AboutFile, SaysAFileIsEmptyOnlyWhereThatCanBeWhyItFailed) {
    const testing::ScratchFolder folder;
    const std::string empty = folder.Write("empty", "");
    const std::string full = folder.Write("full", "x");
    const auto refused = [] { throw EOSError("Cannot open file", EACCES); };
    const auto unread = [] { throw EReadError(); };
    const auto subject = [](const std::string& name) { return " (the page: \"" + name + "\")"; };
    const std::pair<std::string, std::string> cases[] = {
        {testing::ErrorOf([&] { AboutFile("the page", empty, unread); }),
         "Stream read error (the page: \"" + empty + "\", which is empty)"},
        {testing::ErrorOf([&] { AboutFile("the page", full, unread); }), "Stream read error" + subject(full)},
        {testing::ErrorOf([&] { AboutFile("the page", empty, refused); }),
         "Cannot open file: Permission denied" + subject(empty)},
        {testing::ErrorOf([&] { AboutTarget("the page", empty, unread); }), "Stream read error" + subject(empty)},
        {testing::ErrorOf([&] { AboutTarget("the page", empty, refused); }),
         "Cannot open file: Permission denied" + subject(empty)},
    };
    for (const auto& [error, expected] : cases) EXPECT_EQ(error, expected);
}

TEST(SaveLock, AWaitingSaveGoesOnWithTheFileThatTheFirstPutInPlace) {
    const testing::ScratchFolder folder;
    for (const std::string& name : {folder.Write("page", "old"), folder.Path("new")}) {
        auto first = std::make_optional<SaveLock>(name);
        std::string seen;
        std::thread second([&] {
            SaveLock lock(name, FileMode::Update);
            seen = lock.File()->ReadToEnd();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // for the second to wait
        ReplaceFile(*first, [](Stream& file) { file.Write("first"); });
        first.reset();
        second.join();
        EXPECT_EQ(seen, "first") << name;
    }
}

TEST(SaveLock, GivesUpAfterItsPatienceAndPutsNothingInPlaceOfAMissingFile) {
    constexpr std::chrono::milliseconds kPatience{50};
    const testing::ScratchFolder folder;
    const std::string page = folder.Write("page", "old");
    const std::string made = folder.Path("made");
    {
        const SaveLock pageLock(page);
        const SaveLock madeLock(made);
        EXPECT_FALSE(pageLock.IsNew());
        EXPECT_TRUE(madeLock.IsNew());
        EXPECT_THAT(folder.Names(), ElementsAre("page"));
        for (const std::string& name : {page, made}) {
            EXPECT_THAT(testing::ErrorOf([&] { SaveLock(name, FileMode::Update, kPatience); }),
                        HasSubstr("Cannot lock file \"" + name + "\""));
        }
    }
    EXPECT_EQ(ReadFile(page), "old");
    EXPECT_THAT(folder.Names(), ElementsAre("page"));

    ReplaceFile(SaveLock(made), [](Stream& file) { file.Write("saved"); });
    EXPECT_EQ(ReadFile(made), "saved");
}

std::vector<std::string>& ToldOfSaves() {
    static std::vector<std::string> told;
    return told;
}

void FirstObserver(const std::string& fileName) noexcept {
    ToldOfSaves().push_back("first " + fs::path(fileName).filename().string());
}

void SecondObserver(const std::string& fileName) noexcept {
    ToldOfSaves().push_back("second " + fs::path(fileName).filename().string());
}

template <int N>
void SpareObserver(const std::string&) noexcept {}

template <int... N>
void ObserveSpares(std::integer_sequence<int, N...>) {
    (ObserveSaves(SpareObserver<N>), ...);
}

// Kept documents and whatever else keeps a copy of a file each need to hear of its saves: none may silence another.
TEST(ObserveSaves, TellsEveryObserverOnceOfEachSaveDoneOrFailed) {
    const testing::ScratchFolder folder;
    ObserveSaves(FirstObserver);
    ObserveSaves(nullptr);
    ObserveSaves(SecondObserver);
    ObserveSaves(FirstObserver);

    ReplaceFile(folder.Path("done"), "saved");
    EXPECT_THROW(ReplaceFile(folder.Path("failed"), [](Stream&) { throw EReadError(); }), EReadError);
    EXPECT_THAT(ToldOfSaves(), ElementsAre("first done", "second done", "first failed", "second failed"));

    // The process's observers are never let go of, so this comes last: it fills every place that is left.
    ObserveSpares(std::make_integer_sequence<int, kMaxSaveObservers - 2>());
    ObserveSaves(SecondObserver);
    EXPECT_THROW(ObserveSaves(SpareObserver<kMaxSaveObservers>), ELimitError);
}

// A process that forks shares its open files with the child, and a child that lives on must not hold the lock on.
TEST(SaveLock, IsLetGoOfEvenWhereAForkedChildSharesTheFile) {
    const testing::ScratchFolder folder;
    const std::string name = folder.Write("page", "old");
    int childMayEnd[2];
    ASSERT_EQ(pipe(childMayEnd), 0);
    pid_t child = -1;
    {
        const SaveLock lock(name);
        child = fork();
        if (child == 0) {
            char ignored = 0;
            close(childMayEnd[1]);
            [[maybe_unused]] const ssize_t count = read(childMayEnd[0], &ignored, 1);
            _exit(0);
        }
        ASSERT_GT(child, 0);
    }
    close(childMayEnd[0]);
    std::optional<std::string> error;
    try {
        const SaveLock again(name, FileMode::Update, std::chrono::milliseconds(100));
    } catch (const EOSError& failure) {
        error = failure.what();
    }
    close(childMayEnd[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(error, std::nullopt);
}

}  // namespace
}  // namespace quorio
