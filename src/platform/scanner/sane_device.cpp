#include "platform/scanner/sane_device.h"

#include <poll.h>
#include <pthread.h>
#include <sane/sane.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>

#include "base/bytes.h"
#include "base/errors.h"
#include "base/limits.h"
#include "base/numbers.h"
#include "base/scope_exit.h"

namespace quorio::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kReadSize = 1 << 16;
constexpr size_t kMostFramesOfAPage = 3;
constexpr double kFixedOne = 1 << SANE_FIXED_SCALE_SHIFT;

/// How often a scan that waits for data looks whether it is to end.
constexpr std::chrono::milliseconds kCancelCheck{50};

constexpr std::string_view kStoppedAnswering = "The scan was cancelled: the scanner stopped answering";

std::mutex backendMutex;
int saneSessions = 0;
std::atomic<std::chrono::milliseconds> silenceLimit{kSilenceLimit};

sigset_t BrokenPipe() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    return signals;
}

/// A write to a closed pipe during a driver's call leaves its signal waiting on the thread, which must not see it.
void DiscardBrokenPipeSignal() {
    sigset_t pending;
    if (sigpending(&pending) != 0 || sigismember(&pending, SIGPIPE) != 1) return;
    const sigset_t brokenPipe = BrokenPipe();
    const timespec atOnce{};
    sigtimedwait(&brokenPipe, nullptr, &atOnce);
}

void Check(SANE_Status status, std::string_view action) {
    if (status != SANE_STATUS_GOOD) throw Exception(std::string(action) + ": " + sane_strstatus(status));
}

/// The descriptor that turns readable when the driver has data, if it offers one.
std::optional<int> DataSignalOf(SANE_Handle handle) {
    SANE_Int descriptor = -1;
    if (sane_get_select_fd(handle, &descriptor) != SANE_STATUS_GOOD || descriptor < 0) return std::nullopt;
    return descriptor;
}

/// Waits until the driver signals data, or the scan is to end. Throws when the silence limit passes first.
bool AwaitData(int signal, const std::atomic<bool>& cancelled) {
    const Clock::time_point giveUp = Clock::now() + silenceLimit.load();
    pollfd data{.fd = signal, .events = POLLIN, .revents = 0};
    while (!cancelled) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(giveUp - Clock::now());
        if (left.count() <= 0) throw Exception(std::string(kStoppedAnswering));
        const int ready = poll(&data, 1, static_cast<int>(std::min(left, kCancelCheck).count()));
        if (ready > 0 || (ready < 0 && errno != EINTR)) return true;  // the read tells what went wrong
    }
    return false;
}

FrameKind KindOf(SANE_Frame format) {
    switch (format) {
        case SANE_FRAME_GRAY: return FrameKind::Gray;
        case SANE_FRAME_RGB: return FrameKind::Colour;
        case SANE_FRAME_RED: return FrameKind::Red;
        case SANE_FRAME_GREEN: return FrameKind::Green;
        case SANE_FRAME_BLUE: return FrameKind::Blue;
        default: throw Exception("The scanner sent an image of an unknown format");
    }
}

}  // namespace

/// The process-wide lock, SIGPIPE blocked on the calling thread, and what the process does on SIGPIPE put back as it
/// was if the driver changed it.
class BackendCall {
public:
    BackendCall() : FLock(backendMutex) {
        const sigset_t brokenPipe = BrokenPipe();
        pthread_sigmask(SIG_BLOCK, &brokenPipe, &FMask);
        sigaction(SIGPIPE, nullptr, &FAction);
    }

    ~BackendCall() {
        struct sigaction now {};
        sigaction(SIGPIPE, nullptr, &now);
        if (now.sa_handler != FAction.sa_handler || now.sa_flags != FAction.sa_flags) {
            sigaction(SIGPIPE, &FAction, nullptr);
        }
        if (sigismember(&FMask, SIGPIPE) == 1) return;
        DiscardBrokenPipeSignal();
        pthread_sigmask(SIG_SETMASK, &FMask, nullptr);
    }

    BackendCall(const BackendCall&) = delete;
    BackendCall& operator=(const BackendCall&) = delete;

private:
    std::lock_guard<std::mutex> FLock;
    sigset_t FMask{};
    struct sigaction FAction {};
};

void SetSilenceLimit(std::chrono::milliseconds limit) {
    silenceLimit = limit;
}

void BlockBrokenPipeSignal() {
    const sigset_t brokenPipe = BrokenPipe();
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
}

/// Cancels a read that has waited too long for a driver that cannot signal data. `sane_cancel` is the one call that
/// SANE lets a frontend make at any moment, even while another call on the device runs, so it is made without the lock
/// that the waiting read holds.
class SaneDevice::ReadWatchdog {
public:
    explicit ReadWatchdog(SANE_Handle handle) : FHandle(handle), FThread([this] { Watch(); }) {}

    ~ReadWatchdog() {
        {
            const std::lock_guard lock(FMutex);
            FStopping = true;
        }
        FChanged.notify_all();
        FThread.join();
    }

    ReadWatchdog(const ReadWatchdog&) = delete;
    ReadWatchdog& operator=(const ReadWatchdog&) = delete;

    /// False when the read had to be cancelled. The device is not used again before the cancel has returned.
    template <class Read>
    bool Run(Read read) {
        {
            const std::lock_guard lock(FMutex);
            FDeadline = Clock::now() + silenceLimit.load();
        }
        FChanged.notify_all();
        read();
        std::unique_lock lock(FMutex);
        FDeadline.reset();
        FChanged.wait(lock, [&] { return !FCancelling; });
        return !std::exchange(FFired, false);
    }

private:
    void Watch() {
        BlockBrokenPipeSignal();
        std::unique_lock lock(FMutex);
        while (!FStopping) {
            if (!FDeadline) {
                FChanged.wait(lock);
            } else if (Clock::now() < *FDeadline) {
                FChanged.wait_until(lock, *FDeadline);
            } else {
                FDeadline.reset();
                FFired = FCancelling = true;
                lock.unlock();
                sane_cancel(FHandle);
                lock.lock();
                FCancelling = false;
                FChanged.notify_all();
            }
        }
    }

    SANE_Handle FHandle;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::optional<Clock::time_point> FDeadline;
    bool FFired = false;
    bool FCancelling = false;
    bool FStopping = false;
    std::thread FThread;  // last, so that it starts with the others in place
};

SaneSession::SaneSession() {
    const BackendCall call;
    if (saneSessions == 0) Check(sane_init(nullptr, nullptr), "Cannot start the scanner drivers");
    ++saneSessions;
}

SaneSession::~SaneSession() {
    const BackendCall call;
    if (--saneSessions == 0) sane_exit();
}

std::vector<ScannerInfo> SaneSession::Scanners() const {
    const BackendCall call;
    const SANE_Device** devices = nullptr;
    Check(sane_get_devices(&devices, SANE_FALSE), "Cannot list the scanners");
    std::vector<ScannerInfo> scanners;
    for (; *devices; ++devices) {
        const SANE_Device& device = **devices;
        scanners.push_back({device.name, std::string(device.vendor) + " " + device.model});
    }
    return scanners;
}

ScannerInfo SaneSession::DefaultScanner() const {
    const std::vector<ScannerInfo> scanners = Scanners();
    if (scanners.empty()) throw Exception("No scanner was found");
    const char* preferred = secure_getenv("SANE_DEFAULT_DEVICE");
    for (const ScannerInfo& scanner : scanners) {
        if (preferred && scanner.Id == preferred) return scanner;
    }
    return scanners.front();
}

struct SaneDevice::Option {
    SANE_Int Index;
    const SANE_Option_Descriptor& Descriptor;

    bool IsText() const { return Descriptor.type == SANE_TYPE_STRING && Descriptor.size > 0; }
    bool IsNumber() const { return Descriptor.type <= SANE_TYPE_FIXED && Descriptor.size == sizeof(SANE_Word); }

    /// The word that stands for the number 1.
    double Unit() const { return Descriptor.type == SANE_TYPE_FIXED ? kFixedOne : 1; }

    std::span<const SANE_Word> ListedWords() const {
        if (Descriptor.constraint_type != SANE_CONSTRAINT_WORD_LIST) return {};
        const SANE_Word* counted = Descriptor.constraint.word_list;
        return {counted + 1, static_cast<size_t>(counted[0])};
    }

    SANE_Word NearestWord(double value) const {
        const double wanted = value * Unit();
        if (Descriptor.type == SANE_TYPE_BOOL) return value != 0;
        if (Descriptor.constraint_type == SANE_CONSTRAINT_RANGE) {
            const SANE_Range& range = *Descriptor.constraint.range;
            return std::max(range.min, std::min(RoundSaturated(wanted), range.max));
        }
        const std::span<const SANE_Word> words = ListedWords();
        const auto nearest = std::min_element(words.begin(), words.end(), [&](SANE_Word a, SANE_Word b) {
            return std::abs(a - wanted) < std::abs(b - wanted);
        });
        return nearest == words.end() ? RoundSaturated(wanted) : *nearest;
    }

    bool Control(SANE_Handle handle, SANE_Action action, void* value) const {
        return sane_control_option(handle, Index, action, value, nullptr) == SANE_STATUS_GOOD;
    }
};

SaneDevice::SaneDevice(const std::string& id) {
    const BackendCall call;
    Check(sane_open(id.c_str(), &FHandle), "Cannot open the scanner");
}

SaneDevice::~SaneDevice() {
    FWatchdog.reset();
    const BackendCall call;
    sane_cancel(FHandle);  // also the proper end of a batch that went well
    sane_close(FHandle);
}

// Setting one option may change or hide others, so nothing is remembered.
std::optional<SaneDevice::Option> SaneDevice::Find(std::string_view name) const {
    for (SANE_Int index = 0; const SANE_Option_Descriptor* descriptor = sane_get_option_descriptor(FHandle, index);
         ++index) {
        if (descriptor->type == SANE_TYPE_GROUP || !SANE_OPTION_IS_ACTIVE(descriptor->cap)) continue;
        if (descriptor->name && descriptor->name == name) return Option{index, *descriptor};
    }
    return std::nullopt;
}

std::optional<double> SaneDevice::Number(std::string_view option) const {
    const BackendCall call;
    const std::optional<Option> found = Find(option);
    SANE_Word word = 0;
    if (!found || !found->IsNumber() || !found->Control(FHandle, SANE_ACTION_GET_VALUE, &word)) return std::nullopt;
    return word / found->Unit();
}

std::optional<SaneDevice::Range> SaneDevice::RangeOf(std::string_view option) const {
    const BackendCall call;
    const std::optional<Option> found = Find(option);
    if (!found || !found->IsNumber() || found->Descriptor.constraint_type == SANE_CONSTRAINT_NONE) return std::nullopt;
    constexpr double kBeyondAnyWord = 0x1p32;
    return Range{found->NearestWord(-kBeyondAnyWord) / found->Unit(),
                 found->NearestWord(kBeyondAnyWord) / found->Unit()};
}

bool SaneDevice::IsInMillimetres(std::string_view option) const {
    const BackendCall call;
    const std::optional<Option> found = Find(option);
    return found && found->Descriptor.unit == SANE_UNIT_MM;
}

bool SaneDevice::SetNumber(std::string_view option, double value) {
    const BackendCall call;
    const std::optional<Option> found = Find(option);
    if (!found || !found->IsNumber()) return false;
    SANE_Word word = found->NearestWord(value);
    return found->Control(FHandle, SANE_ACTION_SET_VALUE, &word);
}

std::optional<std::string> SaneDevice::Text(std::string_view option) const {
    const BackendCall call;
    const std::optional<Option> found = Find(option);
    if (!found || !found->IsText()) return std::nullopt;
    std::string buffer(found->Descriptor.size, '\0');
    if (!found->Control(FHandle, SANE_ACTION_GET_VALUE, buffer.data())) return std::nullopt;
    return buffer.substr(0, buffer.find('\0'));
}

std::vector<std::string> SaneDevice::ChoicesOf(std::string_view option) const {
    const BackendCall call;
    const std::optional<Option> found = Find(option);
    if (!found || found->Descriptor.constraint_type != SANE_CONSTRAINT_STRING_LIST) return {};
    std::vector<std::string> choices;
    for (const SANE_String_Const* choice = found->Descriptor.constraint.string_list; *choice; ++choice) {
        choices.emplace_back(*choice);
    }
    return choices;
}

bool SaneDevice::SetText(std::string_view option, std::string value) {
    const BackendCall call;
    const std::optional<Option> found = Find(option);
    if (!found || !found->IsText() || std::ssize(value) >= found->Descriptor.size) return false;
    value.resize(found->Descriptor.size);  // a driver may read or write the option's whole size
    return found->Control(FHandle, SANE_ACTION_SET_VALUE, value.data());
}

std::vector<RawFrame> SaneDevice::ReadPage(const std::atomic<bool>& cancelled) {
    std::vector<RawFrame> frames;
    SANE_Parameters parameters{};
    while (!parameters.last_frame && frames.size() < kMostFramesOfAPage) {
        // A driver may hand its reading thread the device through a place that the next start overwrites, and the
        // thread may look there only after the start has returned. Its first data shows that it has looked; a frame
        // that ends before is cancelled, which stops the thread, before the lock is let go.
        std::optional<BackendCall> starting(std::in_place);
        const ScopeExit stopThread([&] {
            if (starting) sane_cancel(FHandle);
        });
        const SANE_Status started = sane_start(FHandle);
        if (started == SANE_STATUS_NO_DOCS) return {};
        Check(started, "Cannot start the scan");
        Check(sane_get_parameters(FHandle, &parameters), "Cannot start the scan");
        frames.push_back(
            {KindOf(parameters.format), parameters.depth, parameters.pixels_per_line, parameters.bytes_per_line});
        if (!ReadFrameData(frames.back(), starting, cancelled)) return {};
    }
    return frames;
}

// A driver that signals data is waited for without the lock, once its frame is under way. Any other is read at once,
// and a watchdog cancels the read that brings nothing.
bool SaneDevice::ReadFrameData(RawFrame& frame, std::optional<BackendCall>& starting,
                               const std::atomic<bool>& cancelled) {
    const std::optional<int> dataSignal = DataSignalOf(FHandle);
    if (!dataSignal && !FWatchdog) {
        try {
            FWatchdog = std::make_unique<ReadWatchdog>(FHandle);
        } catch (const std::system_error& error) {
            throw EOSError("Cannot watch the scanner", error.code().value());
        }
    }

    std::vector<uint8_t> buffer(kReadSize);
    // Silence counts from the last data, since a driver may answer every read at once with nothing.
    Clock::time_point lastData = Clock::now();
    while (!cancelled) {
        if (dataSignal && !AwaitData(*dataSignal, cancelled)) return false;
        SANE_Int size = 0;
        SANE_Status status = SANE_STATUS_GOOD;
        const auto read = [&] {
            std::optional<BackendCall> call;
            if (!starting) call.emplace();
            status = sane_read(FHandle, buffer.data(), kReadSize, &size);
        };
        if (dataSignal) {
            read();
        } else if (!FWatchdog->Run(read)) {
            throw Exception(std::string(kStoppedAnswering));
        }
        if (size > 0) starting.reset();
        // Some feeders notice only now that there was no sheet.
        if (status == SANE_STATUS_NO_DOCS && frame.Data.empty()) return false;
        if (status == SANE_STATUS_EOF) return true;
        Check(status, "The scan failed");
        if (size < 0 || size > SANE_Int{kReadSize}) throw Exception("The scanner sent data of an impossible size");
        if (size > 0) {
            lastData = Clock::now();
        } else if (Clock::now() - lastData >= silenceLimit.load()) {
            throw Exception(std::string(kStoppedAnswering));
        }
        frame.Data += AsText(ByteSpan(buffer).first(size));
        if (std::ssize(frame.Data) > kMaxImageBytes) throw ELimitError("The scanned page is too large");
    }
    return false;
}

}  // namespace quorio::platform
