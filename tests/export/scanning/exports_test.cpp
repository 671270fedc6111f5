// Drives the exports against the virtual scanner that comes with SANE. Its feeder holds ten sheets.

#include <gmock/gmock.h>
#include <pthread.h>

#include <cstdlib>
#include <future>

#include "image/core/dib.h"
#include "image/core/pixel_color.h"
#include "quorio/host.h"
#include "support/scratch_folder.h"

// The virtual scanner cancels its own reader thread at any instruction, now and then one inside malloc, and then hangs
// on the lock that the thread held. With this in place of the C library's function, it is cancelled at a safe point.
extern "C" QUORIO_API int pthread_setcanceltype(int /*type*/, int* oldType) {
    if (oldType) *oldType = PTHREAD_CANCEL_DEFERRED;
    return 0;
}

// The cancelled thread also loses its buffer. To excuse that leak and no other, LeakSanitizer needs the driver's name,
// so the driver must still be loaded when the process ends.
extern "C" QUORIO_API int dlclose(void* /*library*/) noexcept {
    return 0;
}

// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" QUORIO_API const char* __lsan_default_suppressions() {
    return "leak:libsane-test";
}

namespace quorio {
namespace {

using ::testing::HasSubstr;

constexpr int kSheets = 10;

TDIB Owned(quorio_image handle) {
    TDIB image;
    image.SetHandle(handle);
    return image;
}

/// One for all tests: SANE looks for its folder once in a process.
const testing::ScratchFolder& ConfigFolder() {
    static const testing::ScratchFolder folder;
    return folder;
}

class Scanning : public ::testing::Test {
protected:
    Scanning() {
        folder.Write("dll.conf", "test\n");
        Configure("");
        setenv("SANE_CONFIG_DIR", folder.Path().c_str(), 1);
        pagesReceived = 0;
    }
    ~Scanning() override { IO_Done(io); }

    void Configure(const std::string& lines) const {
        folder.Write("test.conf",
                     "number_of_devices 2\nmode Gray\ndepth 8\nresolution 50.0\ntest-picture \"Solid white\"\n"
                     "hand-scanner false\nthree-pass false\nppl-loss 0\nread-status-code \"Default\"\n" +
                         lines);
    }

    int StartFeeder() const { return IO_ScanImageAsyncWithParameters(io, 8, 50, 0, 0, 1, 1, 1, 0); }

    int PollAll() const {
        int pages = 0;
        while (!Owned(IO_GetNextAsyncScannedImage(io)).IsEmpty()) ++pages;
        EXPECT_STREQ(quorio_last_error(), "");
        return pages;
    }

    static void Receive(quorio_image page) {
        pagesReceived += !Owned(page).IsEmpty();
        throw std::runtime_error("This must not stop the scan");
    }

    static inline int pagesReceived;
    const testing::ScratchFolder& folder = ConfigFolder();
    quorio_instance io = IO_Init("", "");
};

TEST_F(Scanning, TheGlassGivesThePageThatWasAskedFor) {
    for (const int bits : {1, 8, 24}) {
        const TDIB page = Owned(IO_ScanImageWithParameters(io, bits, 100, 0, 0, 5, 2.5, 0, 0));
        ASSERT_EQ(page.BitCount(), bits) << quorio_last_error();
        EXPECT_NEAR(page.Width(), 500, 4);  // the device rounds to whole millimetres
        EXPECT_NEAR(page.Height(), 250, 4);
        EXPECT_EQ(page.YResolution(), 100);
        EXPECT_EQ(GetPixelRGB(page, page.Width() - 1, 0), kWhite);
        EXPECT_EQ(IO_GetScannerStatus(io), 1);
    }
}

TEST_F(Scanning, OddScannersGiveOrdinaryPages) {
    for (const char* oddity : {"three-pass true\n", "depth 16\n", "hand-scanner true\n", "ppl-loss 7\n"}) {
        Configure(std::string("mode Color\n") + oddity);
        const TDIB page = Owned(IO_ScanImage(io, 0));
        ASSERT_EQ(page.BitCount(), 24) << oddity << quorio_last_error();
        EXPECT_EQ(GetPixelRGB(page, page.Width() - 1, page.Height() - 1), kWhite) << oddity;
    }
}

TEST_F(Scanning, TheCallbackGetsEveryPage) {
    IO_SetScannerCallback(io, Receive);
    EXPECT_EQ(IO_ScanImageTSPRaw(io, "Feeder\n4098,B,1"), 0);
    EXPECT_STREQ(quorio_last_error(), "");
    EXPECT_EQ(pagesReceived, kSheets);

    IO_ScanImageAsync(io, 0);
    while (quorio_process_scanner_events(io, 1000)) {
    }
    EXPECT_EQ(pagesReceived, kSheets + 1);

    EXPECT_EQ(IO_ScanImageAsyncTSPRaw(io, "Two sheets\n4098,B,1\n1,I,2"), 0);
    while (quorio_process_scanner_events(io, 1000)) {
    }
    EXPECT_STREQ(quorio_last_error(), "");
    EXPECT_EQ(pagesReceived, kSheets + 3);
}

TEST_F(Scanning, PagesCanBePolledForFromAnyThread) {
    EXPECT_EQ(PollAll(), 0);
    StartFeeder();
    EXPECT_GT(IO_GetScannerStatus(io), 1);
    EXPECT_EQ(IO_ScanImage(io, 0), 0);
    EXPECT_STREQ(quorio_last_error(), "The scanner is busy");
    EXPECT_EQ(PollAll(), kSheets);

    IO_ScanImageAsyncTSPFile(io, folder.Write("three.tsp", "Three sheets\n4098,B,1\n1,I,3\n").c_str());
    std::future<int> polled = std::async(std::launch::async, [&] { return PollAll(); });
    while (quorio_process_scanner_events(io, 10)) {
    }
    EXPECT_EQ(polled.get(), 3);
}

TEST_F(Scanning, TheOperatorIsAsked) {
    std::string asked;
    quorio_set_input_hook(
        [](void* context, const char* /*caption*/, const char* prompt, const char* defaultAnswer) {
            *static_cast<std::string*>(context) = std::string(prompt) + "=" + defaultAnswer;
            return "75";
        },
        &asked);
    EXPECT_EQ(Owned(IO_ScanImageTSPRaw(io, "Ask\n4376,F,?")).XResolution(), 75);
    EXPECT_EQ(asked, "4376=50");
    quorio_set_input_hook(nullptr, nullptr);

    int offered = 0;
    quorio_set_scanner_choice_hook([](void* context, const char* const* /*names*/, int count,
                                      int /*current*/) { return (*static_cast<int*>(context) = count) - 1; },
                                   &offered);
    IO_SelectScanner(io, 0);
    quorio_set_scanner_choice_hook(nullptr, nullptr);
    EXPECT_EQ(offered, 2);
    std::string name(IO_GetScannerName(io, nullptr), '?');
    IO_GetScannerName(io, name.data());
    EXPECT_EQ(name, "Noname frontend-tester");
}

TEST_F(Scanning, FailuresEndTheScanWithAReason) {
    Configure("read-status-code \"SANE_STATUS_JAMMED\"\n");
    EXPECT_EQ(IO_ScanImage(io, 0), 0);
    EXPECT_THAT(quorio_last_error(), HasSubstr("jammed"));

    Configure("read-status-code \"SANE_STATUS_NO_DOCS\"\n");
    StartFeeder();
    EXPECT_EQ(IO_GetNextAsyncScannedImage(io), 0);
    EXPECT_STREQ(quorio_last_error(), "The document feeder is empty");

    EXPECT_EQ(IO_ScanImageTSPFile(io, folder.Path("missing").c_str()), 0);
    EXPECT_THAT(quorio_last_error(), HasSubstr("missing"));

    folder.Write("dll.conf", "");
    EXPECT_EQ(IO_ScanImage(io, 0), 0);
    EXPECT_STREQ(quorio_last_error(), "No scanner was found");
}

TEST_F(Scanning, AnInstanceCanBeFreedInMidScan) {
    for (const int pagesTaken : {0, 2}) {
        StartFeeder();
        for (int i = 0; i < pagesTaken; ++i) EXPECT_FALSE(Owned(IO_GetNextAsyncScannedImage(io)).IsEmpty());
        IO_Done(std::exchange(io, IO_Init("", "")));
        EXPECT_STREQ(quorio_last_error(), "");
    }
}

}  // namespace
}  // namespace quorio
