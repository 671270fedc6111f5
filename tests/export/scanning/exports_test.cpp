// Drives the exports against the virtual scanner that comes with SANE. Its feeder holds ten sheets.

#include <gmock/gmock.h>
#include <pthread.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <future>
#include <iostream>
#include <vector>

#include "image/core/dib.h"
#include "image/core/pixel_color.h"
#include "platform/scanner/sane_device.h"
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

/// Four devices that give white pages at once, unless told otherwise. The driver keeps what it was told last for
/// whatever a later configuration leaves out.
void Configure(const std::string& lines = "") {
    const testing::ScratchFolder& folder = ConfigFolder();
    folder.Write("dll.conf", "test\n");
    folder.Write("test.conf",
                 "number_of_devices 4\nmode Gray\ndepth 8\nresolution 50.0\ntest-picture \"Solid white\"\n"
                 "hand-scanner false\nthree-pass false\nppl-loss 0\nread-status-code \"Default\"\n"
                 "read-delay false\nselect-fd false\n" +
                     lines);
    setenv("SANE_CONFIG_DIR", folder.Path().c_str(), 1);
}

int StartFeeder(quorio_instance io) {
    return IO_ScanImageAsyncWithParameters(io, 8, 50, 0, 0, 1, 1, 1, 0);
}

int PollAll(quorio_instance io) {
    int pages = 0;
    while (!Owned(IO_GetNextAsyncScannedImage(io)).IsEmpty()) ++pages;
    EXPECT_STREQ(quorio_last_error(), "");
    return pages;
}

class Scanning : public ::testing::Test {
protected:
    Scanning() {
        Configure();
        pagesReceived = 0;
    }
    ~Scanning() override {
        IO_Done(io);
        platform::SetSilenceLimit(platform::kSilenceLimit);
    }

    int StartFeeder() const { return quorio::StartFeeder(io); }
    int PollAll() const { return quorio::PollAll(io); }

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
    EXPECT_EQ(offered, 4);
    std::string name(IO_GetScannerName(io, nullptr), '?');
    IO_GetScannerName(io, name.data());
    EXPECT_EQ(name, "Noname frontend-tester");
}

TEST_F(Scanning, FailuresEndTheScanWithAReason) {
    const quorio_instance first = IO_Init("", "");
    quorio::StartFeeder(first);
    EXPECT_FALSE(Owned(IO_GetNextAsyncScannedImage(first)).IsEmpty());
    EXPECT_EQ(IO_ScanImage(io, 0), 0);
    EXPECT_THAT(quorio_last_error(), HasSubstr("Device busy"));
    IO_Done(first);

    Configure("read-status-code \"SANE_STATUS_JAMMED\"\n");
    EXPECT_EQ(IO_ScanImage(io, 0), 0);
    EXPECT_THAT(quorio_last_error(), HasSubstr("jammed"));

    Configure("read-status-code \"SANE_STATUS_NO_DOCS\"\n");
    StartFeeder();
    EXPECT_EQ(IO_GetNextAsyncScannedImage(io), 0);
    EXPECT_STREQ(quorio_last_error(), "The document feeder is empty");

    EXPECT_EQ(IO_ScanImageTSPFile(io, folder.Path("missing").c_str()), 0);
    EXPECT_THAT(quorio_last_error(), HasSubstr("missing"));
    const std::string hexadecimal = folder.Write("hexadecimal.tsp", "Hexadecimal\n0x1118,F,75\n");
    EXPECT_EQ(IO_ScanImageTSPFile(io, hexadecimal.c_str()), 0);
    EXPECT_EQ(quorio_last_error(),
              "Invalid scan parameter on line 2: \"0x1118,F,75\" (a capability number is a decimal "
              "integer) (the scan parameters: \"" +
                  hexadecimal + "\")");
    EXPECT_EQ(IO_ScanImageAsyncTSPRaw(io, "Hexadecimal\n4376,F,0x4B"), 0);
    EXPECT_THAT(quorio_last_error(), HasSubstr("a value of type F is a number"));
    EXPECT_EQ(IO_GetScannerStatus(io), 1) << "no scan was started";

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

TEST_F(Scanning, OnlyAScannerThatFallsSilentIsGivenUp) {
    // The page comes in buffers of 64 KiB, with a pause after each.
    const auto pausing = [](int microseconds) {
        return "read-delay true\nread-delay-duration " + std::to_string(microseconds) + "\n";
    };
    const auto scanPage = [&] { return Owned(IO_ScanImageWithParameters(io, 8, 100, 0, 0, 7, 7, 0, 0)); };
    for (const std::string waiting : {"", "select-fd true\n"}) {
        Configure(waiting + pausing(200'000));
        platform::SetSilenceLimit(std::chrono::milliseconds(50));
        EXPECT_TRUE(scanPage().IsEmpty()) << waiting;
        EXPECT_THAT(quorio_last_error(), HasSubstr("the scanner stopped answering")) << waiting;
        EXPECT_EQ(IO_GetScannerStatus(io), 1);

        IO_ScanImageAsyncWithParameters(io, 8, 100, 0, 0, 7, 7, 0, 0);
        EXPECT_EQ(IO_GetNextAsyncScannedImage(io), 0) << waiting;
        EXPECT_THAT(quorio_last_error(), HasSubstr("the scanner stopped answering")) << waiting;
        EXPECT_EQ(IO_GetScannerStatus(io), 1);

        // Seven pauses take longer than the limit, but none of them does.
        Configure(waiting + pausing(100'000));
        platform::SetSilenceLimit(std::chrono::milliseconds(500));
        const TDIB page = scanPage();
        EXPECT_EQ(page.Height(), 700) << waiting << quorio_last_error();
    }
}

TEST_F(Scanning, DriversLeaveTheHostsSignalsAlone) {
    // The virtual scanner's driver ignores SIGPIPE while it reads, and then sets it to the default, which ends the
    // process on a write to a closed pipe.
    for (const auto action : {SIG_IGN, SIG_DFL}) {
        struct sigaction hosts {};
        hosts.sa_handler = action;
        sigaction(SIGPIPE, &hosts, nullptr);
        StartFeeder();
        EXPECT_EQ(PollAll(), kSheets);
        EXPECT_FALSE(Owned(IO_ScanImage(io, 0)).IsEmpty());
        struct sigaction after {};
        sigaction(SIGPIPE, nullptr, &after);
        EXPECT_EQ(after.sa_handler, action);
    }
}

TEST_F(Scanning, AnUnrulyDriverCannotHarmTheHost) {
    // Ours breaks a pipe in every call, on whichever thread makes it, while a write to a closed pipe ends the process.
    const std::string libraryPath = std::getenv("LD_LIBRARY_PATH") ? std::getenv("LD_LIBRARY_PATH") : "";
    setenv("LD_LIBRARY_PATH", QUORIO_TEST_DRIVERS, 1);
    folder.Write("dll.conf", "unruly\n");
    struct sigaction hosts {};
    hosts.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &hosts, nullptr);

    platform::SetSilenceLimit(std::chrono::milliseconds(50));
    constexpr std::pair<int, std::string_view> kFailures[] = {
        {0, ""}, {1, "The scanner sent data of an impossible size"}, {2, "the scanner stopped answering"}};
    for (auto [device, failure] : kFailures) {
        quorio_set_scanner_choice_hook([](void* context, const char* const* /*names*/, int /*count*/,
                                          int /*current*/) { return *static_cast<int*>(context); },
                                       &device);
        IO_SelectScanner(io, 0);
        quorio_set_scanner_choice_hook(nullptr, nullptr);
        const TDIB page = Owned(IO_ScanImageWithParameters(io, 8, 50, 0, 0, 1, 1, 0, 0));
        EXPECT_EQ(page.Width(), failure.empty() ? 8 : 0) << device;
        EXPECT_THAT(quorio_last_error(), HasSubstr(failure)) << device;
    }
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    EXPECT_EQ(sigismember(&mask, SIGPIPE), 0);
    setenv("LD_LIBRARY_PATH", libraryPath.c_str(), 1);
}

/// The device that a host thread chooses when it selects a scanner.
thread_local int chosenDevice = 0;

/// How long the threads go on scanning: one round, unless a longer run is asked for.
std::chrono::seconds SoakTime() {
    const char* seconds = std::getenv("QUORIO_SCAN_SOAK_SECONDS");
    return std::chrono::seconds(seconds ? std::atoi(seconds) : 0);
}

quorio_instance OpenInstance() {
    const quorio_instance io = IO_Init("", "");
    IO_SelectScanner(io, 0);
    return io;
}

/// What a host does on a thread of its own, with a device of its own: pages from the glass in a size and depth that
/// no other thread asks for, the feeder polled for from a second thread, and an instance freed in mid-scan.
/// Gives the number of rounds.
int ScanLikeAHost(int device, std::chrono::steady_clock::time_point end) {
    constexpr int kDepths[] = {1, 8, 24};
    chosenDevice = device;
    quorio_instance io = OpenInstance();
    int rounds = 0;
    do {
        const int bits = kDepths[(device + rounds) % 3];
        const double width = 1 + device * 0.5;
        const double height = 2 - device * 0.25 + rounds % 2;
        const TDIB page = Owned(IO_ScanImageWithParameters(io, bits, 50, 0, 0, width, height, 0, 0));
        EXPECT_EQ(page.BitCount(), bits) << device << ": " << quorio_last_error();
        EXPECT_NEAR(page.Width(), width * 50, 2) << device;
        EXPECT_NEAR(page.Height(), height * 50, 2) << device;

        StartFeeder(io);
        EXPECT_EQ(std::async(std::launch::async, [&] { return PollAll(io); }).get(), kSheets) << device;

        StartFeeder(io);
        EXPECT_FALSE(Owned(IO_GetNextAsyncScannedImage(io)).IsEmpty()) << device << ": " << quorio_last_error();
        IO_Done(std::exchange(io, OpenInstance()));
        ++rounds;
    } while (std::chrono::steady_clock::now() < end);
    IO_Done(io);
    return rounds;
}

/// Runs the hosts at once and tells how many rounds they made in all.
int ScanAtOnce(int instances) {
    Configure();
    quorio_set_scanner_choice_hook(
        [](void* /*context*/, const char* const* /*names*/, int /*count*/, int /*current*/) { return chosenDevice; },
        nullptr);
    const auto end = std::chrono::steady_clock::now() + SoakTime();
    std::vector<std::future<int>> hosts;
    for (int device = 0; device < instances; ++device) {
        hosts.push_back(std::async(std::launch::async, ScanLikeAHost, device, end));
    }
    int rounds = 0;
    for (std::future<int>& host : hosts) rounds += host.get();
    quorio_set_scanner_choice_hook(nullptr, nullptr);
    return rounds;
}

TEST(Threads, EachInstanceScansItsOwnPages) {
    for (const int instances : {1, 4}) {
        const auto start = std::chrono::steady_clock::now();
        const int rounds = ScanAtOnce(instances);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (SoakTime().count() > 0) {
            std::cout << instances << " at once: " << rounds << " rounds in " << took.count() << " s\n";
        }
    }
}

}  // namespace
}  // namespace quorio
