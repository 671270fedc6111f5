// Several callers that save a page to one file at once: threads with instances of their own, or processes. Each
// save waits for the others, and the file ends up with every page.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <latch>
#include <random>
#include <thread>

#include "base/files.h"
#include "quorio/quorio.h"
#include "support/images.h"
#include "support/scratch_folder.h"
#include "support/soak.h"

namespace quorio {
namespace {

using namespace testing;
using Pixels = std::vector<std::vector<int>>;

constexpr int kCallers = 8;

struct SharedFile {
    const char* Kind;
    void (*Save)(quorio_instance io, quorio_image image, const char* fileName, int setting);
    int Setting;
    bool Exists;  ///< with a page of its own; else the first save makes it
};

// One bit a pixel, so that both kinds keep the pixels exactly.
constexpr SharedFile kSharedFiles[] = {
    {"new TIFF", IO_SaveTIFImage, QUORIO_TIFF_LZW, false},
    {"TIFF", IO_SaveTIFImage, QUORIO_TIFF_LZW, true},
    {"new PDF", IO_SavePDFImage, 80, false},
    {"PDF", IO_SavePDFImage, 80, true},
};

TDIB PageOf(int caller) {
    return RandomImage(24, 16, pf1bit, caller + 1);
}

/// Saves the page of `caller` with an instance of its own; gives the error text.
std::string SaveFrom(int caller, const SharedFile& shared, const std::string& file) {
    const quorio_instance io = IO_Init("", "");
    const TDIB page = PageOf(caller);
    shared.Save(io, page.Handle(), file.c_str(), shared.Setting);
    std::string error = quorio_last_error();
    IO_Done(io);
    return error;
}

std::vector<std::string> SaveFromThreads(const SharedFile& shared, const std::string& file) {
    std::vector<std::string> errors(kCallers);
    std::latch start(kCallers);
    std::vector<std::jthread> threads;
    for (int caller = 0; caller < kCallers; ++caller) {
        threads.emplace_back([&, caller] {
            start.arrive_and_wait();
            errors[caller] = SaveFrom(caller, shared, file);
        });
    }
    threads.clear();
    return errors;
}

/// The children wait until the last of them has been started, then each saves and sends its error text back.
std::vector<std::string> SaveFromProcesses(const SharedFile& shared, const std::string& file) {
    int start[2];
    EXPECT_EQ(pipe(start), 0);
    std::vector<std::pair<pid_t, int>> children;
    for (int caller = 0; caller < kCallers; ++caller) {
        int answer[2];
        EXPECT_EQ(pipe(answer), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(start[1]);
            char ignored = 0;
            [[maybe_unused]] const ssize_t closed = read(start[0], &ignored, 1);
            const std::string error = SaveFrom(caller, shared, file);
            [[maybe_unused]] const ssize_t sent = write(answer[1], error.data(), error.size());
            _exit(0);
        }
        close(answer[1]);
        children.emplace_back(child, answer[0]);
    }
    close(start[0]);
    close(start[1]);
    std::vector<std::string> errors;
    for (const auto& [child, answer] : children) {
        std::string error;
        char buffer[256];
        for (ssize_t count; (count = read(answer, buffer, sizeof buffer)) > 0;) error.append(buffer, count);
        close(answer);
        int status = -1;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(status, 0);
        errors.push_back(error);
    }
    return errors;
}

/// The pages of the file, sorted.
std::vector<Pixels> PagesOf(const std::string& file) {
    const quorio_instance io = IO_Init("", "");
    std::vector<Pixels> pages(std::max(IO_CountPDFImages(io, file.c_str()), 0));
    for (int i = 0; i < std::ssize(pages); ++i) {
        TDIB page;
        page.SetHandle(IO_LoadPDFImage(io, file.c_str(), i, 0));
        pages[i] = ValuesOf(page);
    }
    IO_Done(io);
    std::sort(pages.begin(), pages.end());
    return pages;
}

void ExpectEveryPage(const std::function<std::vector<std::string>(const SharedFile&, const std::string&)>& saveAtOnce) {
    for (const SharedFile& shared : kSharedFiles) {
        const ScratchFolder folder;
        const std::string file = folder.Path("pages");
        std::vector<Pixels> expected;
        if (shared.Exists) {
            ASSERT_EQ(SaveFrom(kCallers, shared, file), "");
            expected.push_back(ValuesOf(PageOf(kCallers)));
        }
        for (int caller = 0; caller < kCallers; ++caller) expected.push_back(ValuesOf(PageOf(caller)));
        std::sort(expected.begin(), expected.end());

        EXPECT_EQ(saveAtOnce(shared, file), std::vector<std::string>(kCallers)) << shared.Kind;
        EXPECT_TRUE(PagesOf(file) == expected) << shared.Kind << ": " << PagesOf(file).size() << " pages";
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"pages"}) << shared.Kind;
    }
}

TEST(Threads, SavingToOneFileAtOnceKeepsEveryPage) {
    const Soak soak;
    for (int round = 0; soak.GoesOn(round); ++round) ExpectEveryPage(SaveFromThreads);
}

TEST(Processes, SavingToOneFileAtOnceKeepsEveryPage) {
    ExpectEveryPage(SaveFromProcesses);
}

// A save killed at any moment leaves the file as some save left it, with every page, and no empty file under its name.
// Its draft has no name while it is written; only a kill in the instant between naming the finished draft and renaming
// it over the file can leave one, and the next save of the file takes that away.
TEST(Processes, ASaveKilledAtAnyMomentLeavesTheLastWholeFileAndNothingElse) {
    constexpr int kKills = 10;
    std::mt19937 random(38);
    for (const SharedFile& shared : {kSharedFiles[2], kSharedFiles[3]}) {
        const ScratchFolder folder;
        const std::string file = folder.Path("pages");
        if (shared.Exists) {
            ASSERT_EQ(SaveFrom(kCallers, shared, file), "");
        }
        int leastPages = shared.Exists ? 1 : 0;
        int leftBehind = 0;
        for (int kill = 0; kill < kKills; ++kill) {
            const pid_t child = fork();
            if (child == 0) {
                for (int caller = 0;; ++caller) SaveFrom(caller % kCallers, shared, file);
            }
            ASSERT_GT(child, 0);
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 200'000));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);

            const std::vector<std::string> names = folder.Names();
            leftBehind += std::ssize(names) - (std::count(names.begin(), names.end(), "pages"));
            if (leastPages > 0 || std::count(names.begin(), names.end(), "pages")) {
                const std::vector<Pixels> pages = PagesOf(file);
                EXPECT_GE(std::ssize(pages), std::max(leastPages, 1)) << shared.Kind << ", kill " << kill;
                for (const Pixels& page : pages) EXPECT_FALSE(page.empty()) << shared.Kind << ", kill " << kill;
                leastPages = std::max<int>(leastPages, std::ssize(pages));
            }
            ASSERT_EQ(SaveFrom(kCallers, shared, file), "");
            ++leastPages;
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"pages"}) << shared.Kind << ", kill " << kill;
        }
        EXPECT_LE(leftBehind, kKills / 2) << shared.Kind;
        RecordProperty(std::string(shared.Kind) + " drafts left by kills", leftBehind);
    }
}

}  // namespace
}  // namespace quorio
