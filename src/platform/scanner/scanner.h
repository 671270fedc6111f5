// One acquisition at a time from the current scanner.
//
// The scanner is driven on a thread of its own, so that starting a scan returns at once. That thread never calls its
// user. It raises an *event* (the source is open for negotiation; a page is ready) and waits until some thread has
// handled it in `ProcessEvents`. So handlers run on the user's threads, at most one page waits in memory, and the
// state returns to idle only when the last page has been taken. All operations may be called from any thread.

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/scanner/sane_device.h"
#include "platform/scanner/source.h"

namespace quorio::platform {

/// The states of the TWAIN standard.
enum class ScannerState {
    Idle = 1,
    ManagerLoaded,
    ManagerOpen,
    SourceOpen,
    SourceEnabled,
    TransferReady,
    Transferring
};

struct ScanRequest {
    int NumImagesToScan = 1;  ///< or `kAllPages`
    /// May be empty. The source that it is given is valid only during the call.
    std::function<void(ScannerSource&)> OnNegotiation;
};

class Scanner {
public:
    using PageHandler = std::function<void(ScannedPage)>;
    using Timeout = std::optional<std::chrono::milliseconds>;

    Scanner() = default;
    ~Scanner();

    /// Lets the user choose the current scanner. Throws `Exception` "No scanner was found" when SANE lists none, and
    /// as `SaneSession` does; passes on what the hook of the choice throws.
    void SelectSource();

    /// That of the current scanner. Throws `Exception` "No scanner was found" when there is none, and as
    /// `SaneSession` does.
    std::string ProductName() const { return CurrentScanner().ProductName; }

    ScannerState State() const;

    /// Starts an acquisition; the state is above idle on return. Throws `Exception` "The scanner is busy" while another
    /// is running and after `Shutdown`, and `EOSError` "Cannot start the scan: ..." when no thread can be started. The
    /// request, and what its handler holds, is kept until the next acquisition.
    void Acquire(ScanRequest request);

    /// Waits for one event and handles it. Without a page handler, a page stays for a call that has one.
    /// False once the acquisition is over; if it failed, the first call to find that throws the failure instead, as
    /// opening, reading or assembling a page threw it. A handler's failure passes to its caller. Called from inside a
    /// handler, it throws `Exception` "A scanner event cannot wait for the next one".
    bool ProcessEvents(const PageHandler& onImageReady, Timeout timeout = std::nullopt);

    /// Ends the acquisition as soon as the driver allows, and every wait for it at once. No other can be started.
    void Shutdown();

private:
    /// One of the two is set while an event waits for a thread to handle it.
    struct Event {
        ScannerSource* Negotiation = nullptr;
        ScannedPage Page;
    };

    ScannerInfo CurrentScanner() const;
    void Run() noexcept;
    void Scan();
    void Enter(ScannerState state);
    void RaiseAndWait(Event event);

    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    std::optional<ScannerInfo> FChosen;
    ScannerState FState = ScannerState::Idle;
    ScanRequest FRequest;
    Event FPending;
    std::optional<std::thread::id> FHandlingThread;
    std::exception_ptr FFailure;
    std::atomic<bool> FShutDown = false;
    std::thread FThread;
};

}  // namespace quorio::platform
