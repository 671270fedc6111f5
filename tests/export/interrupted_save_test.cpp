// A save is cut short at sizes all along the way, by a full disk or by the death of the process.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/files.h"
#include "quorio/quorio.h"
#include "support/failures.h"
#include "support/images.h"
#include "support/scratch_folder.h"

namespace quorio {
namespace {

using namespace testing;
using Pixels = std::vector<std::vector<int>>;

// One format under test: the name shown for it, the save, and the setting passed to that save.
struct Format {
    const char* Name;
    void (*Save)(quorio_instance io, quorio_image image, const char* fileName, int setting);
    int Setting;
};

// GoogleTest finds this by its name and uses it to print the parameter; otherwise it would print
// the raw bytes of the struct.
void PrintTo(const Format& format, std::ostream* out) {
    *out << format.Name;
}

// Gives the BMP save, which takes no setting, the signature that Format needs.
void SaveBMP(quorio_instance io, quorio_image image, const char* fileName, int /*setting*/) {
    IO_SaveBMPImage(io, image, fileName);
}

class InterruptedSave : public ::testing::TestWithParam<Format> {
protected:
    // Two saves give the formats that append an earlier page to lose. JPEG and BMP keep the second
    // image only.
    InterruptedSave() {
        Save(RandomImage(16, 16, pf24bit, 1));
        Save(RandomImage(16, 16, pf24bit, 2));
        oldContent = ReadFile(file);
    }
    ~InterruptedSave() override { IO_Done(io); }

    bool Save(const TDIB& image) const {
        GetParam().Save(io, image.Handle(), file.c_str(), GetParam().Setting);
        return *quorio_last_error() == '\0';
    }

    /// File sizes that the next save must pass, closer together towards its end, where a file's tables are.
    std::vector<size_t> SizesOnTheWay() const {
        // Measures an undisturbed save, then puts the old content back. EXPECT is used because
        // ASSERT cannot return from a function with a result.
        EXPECT_TRUE(Save(newPage));
        const size_t fullSize = ReadFile(file).size();
        ReplaceFile(file, oldContent);
        std::vector<size_t> sizes{0, oldContent.size(), oldContent.size() + 1};
        // For a full size of 1000 this gives 999, 998, 996 and so on down to 488.
        for (size_t missing = 1; missing < fullSize; missing *= 2) sizes.push_back(fullSize - missing);
        return sizes;
    }

    // The PDF calls serve for all four formats, as they also read the others.
    std::vector<Pixels> Pages() const {
        std::vector<Pixels> pages(IO_CountPDFImages(io, file.c_str()));
        for (int i = 0; i < std::ssize(pages); ++i) {
            TDIB page;
            page.SetHandle(IO_LoadPDFImage(io, file.c_str(), i, 0));
            pages[i] = ValuesOf(page);
        }
        return pages;
    }

    bool SavesWithRoomFor(size_t size) const {
        const FullDisk disk(size);
        return Save(newPage);
    }

    bool DiesSavingAt(size_t size) const {
        const pid_t child = fork();
        if (child == 0) {
            const FullDisk disk(size);
            // Set after FullDisk, so that it takes over the signal for passing the limit: the
            // child dies in the middle of the write, with no chance to clean up.
            std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
            Save(newPage);
            // A save that got through ends the child normally, which the parent counts as not
            // having died. _exit skips the exit handlers and buffers copied from the parent.
            _exit(0);
        }
        int status = 0;
        return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    quorio_instance io = IO_Init("", "");
    const ScratchFolder folder;
    const std::string file = folder.Path("document");
    const TDIB newPage = RandomImage(90, 90, pf24bit, 3);
    std::string oldContent;
};

TEST_P(InterruptedSave, AFullDiskChangesNothing) {
    for (const size_t size : SizesOnTheWay()) {
        EXPECT_FALSE(SavesWithRoomFor(size)) << size;
        EXPECT_TRUE(ReadFile(file) == oldContent) << size;
        // No temporary file may be left beside the document.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"document"}) << size;
    }
}

TEST_P(InterruptedSave, AKilledProcessLeavesTheEarlierPagesAndRoomForMore) {
    const auto oldPages = Pages();
    ASSERT_FALSE(oldPages.empty());
    ASSERT_TRUE(Save(newPage));
    // What an uninterrupted save gives, to compare with the save repeated after each death.
    const auto newPages = Pages();
    ReplaceFile(file, oldContent);

    for (const size_t size : SizesOnTheWay()) {
        // The round before ended with a complete save, so the old content has to be put back
        // first.
        ReplaceFile(file, oldContent);
        ASSERT_TRUE(DiesSavingAt(size)) << size;
        EXPECT_TRUE(Pages() == oldPages) << size;
        // Whatever the dead process left behind must not hinder the next save.
        EXPECT_TRUE(Save(newPage)) << size << quorio_last_error();
        EXPECT_TRUE(Pages() == newPages) << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, InterruptedSave,
                         ::testing::Values(Format{"TIFF", IO_SaveTIFImage, QUORIO_TIFF_LZW},
                                           Format{"JPEG", IO_SaveJPGImage, 80}, Format{"BMP", SaveBMP, 0},
                                           Format{"PDF", IO_SavePDFImage, 80}),
                         [](const auto& format) { return format.param.Name; });

}  // namespace
}  // namespace quorio
