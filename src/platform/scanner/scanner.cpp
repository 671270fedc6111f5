/*
 * Runs a scan on a worker thread and hands its events to whichever thread calls `ProcessEvents`.
 * The worker puts an event into FPending and sleeps in `RaiseAndWait`; `ProcessEvents` takes it
 * out, runs the handler without the lock and wakes the worker. FMutex guards the state, the
 * pending event and the failure, and FChanged announces changes to them. FRequest is read without
 * the lock, which holds because `Acquire` replaces it only when the state is idle and the old
 * thread has been joined.
 */
#include "platform/scanner/scanner.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/index_of.h"
#include "base/scope_exit.h"
#include "platform/dialogs/dialogs.h"
#include "platform/scanner/sane_source.h"

namespace quorio::platform {

Scanner::~Scanner() {
    Shutdown();
    if (FThread.joinable()) FThread.join();
}

void Scanner::SelectSource() {
    const SaneSession session;
    const std::string currentId = CurrentScanner().Id;
    const std::vector<ScannerInfo> scanners = session.Scanners();
    if (scanners.empty()) throw Exception("No scanner was found");

    std::vector<std::string> names;
    names.reserve(scanners.size());
    for (const ScannerInfo& scanner : scanners) names.push_back(scanner.ProductName);
    const int current = IndexWhere(scanners, [&](const ScannerInfo& scanner) { return scanner.Id == currentId; });
    const size_t chosen = ChooseScanner(names, std::max(current, 0));

    const std::lock_guard lock(FMutex);
    FChosen = scanners.at(chosen);
}

ScannerInfo Scanner::CurrentScanner() const {
    // The lock ends with this statement, so SANE is asked for its default without holding FMutex.
    if (const std::lock_guard lock(FMutex); FChosen) return *FChosen;
    return SaneSession().DefaultScanner();
}

ScannerState Scanner::State() const {
    const std::lock_guard lock(FMutex);
    return FState;
}

void Scanner::Acquire(ScanRequest request) {
    const std::lock_guard lock(FMutex);
    if (FState != ScannerState::Idle || FShutDown) throw Exception("The scanner is busy");
    // A finished thread is still joinable, and assigning over it would terminate the program. Once
    // it has set the idle state it needs FMutex no more, so joining under the lock cannot
    // deadlock.
    if (FThread.joinable()) FThread.join();
    FRequest = std::move(request);
    FFailure = nullptr;
    try {
        FThread = std::thread(&Scanner::Run, this);
    } catch (const std::system_error& error) {
        throw EOSError("Cannot start the scan", error.code().value());
    }
    // The new thread's first `Enter` waits for the lock held here, so this cannot overwrite a
    // later state.
    FState = ScannerState::ManagerLoaded;
}

bool Scanner::ProcessEvents(const PageHandler& onImageReady, Timeout timeout) {
    std::unique_lock lock(FMutex);
    if (FHandlingThread == std::this_thread::get_id()) throw Exception("A scanner event cannot wait for the next one");
    const auto isOver = [&] { return FState == ScannerState::Idle || FShutDown; };
    const auto hasNews = [&] { return isOver() || FPending.Negotiation || (FPending.Page && onImageReady); };
    if (!timeout) {
        FChanged.wait(lock, hasNews);
    } else if (!FChanged.wait_for(lock, *timeout, hasNews)) {
        return true;
    }
    if (isOver()) {
        if (FFailure) std::rethrow_exception(std::exchange(FFailure, nullptr));
        return false;
    }

    Event event = std::exchange(FPending, {});
    // Set under the same lock that empties FPending, or the worker could see neither event nor
    // handler and close the source too early.
    FHandlingThread = std::this_thread::get_id();
    lock.unlock();
    const ScopeExit resume([&] {
        lock.lock();
        FHandlingThread.reset();
        FChanged.notify_all();
    });
    if (event.Negotiation) {
        FRequest.OnNegotiation(*event.Negotiation);
    } else {
        onImageReady(std::move(event.Page));
    }
    return true;
}

void Scanner::Shutdown() {
    const std::lock_guard lock(FMutex);
    FShutDown = true;
    FChanged.notify_all();
}

void Scanner::Run() noexcept {
    BlockBrokenPipeSignal();
    try {
        Scan();
    } catch (const std::exception&) {
        const std::lock_guard lock(FMutex);
        // Stored before the state turns idle, so that whoever sees the end also finds the failure.
        FFailure = std::current_exception();
    }
    Enter(ScannerState::Idle);
}

void Scanner::Scan() {
    const SaneSession session;
    Enter(ScannerState::ManagerOpen);
    SaneSource source(CurrentScanner().Id, FRequest.NumImagesToScan);
    Enter(ScannerState::SourceOpen);
    if (FRequest.OnNegotiation) RaiseAndWait({.Negotiation = &source});

    Enter(ScannerState::SourceEnabled);
    source.ScanPages(FShutDown, [&](ScannedPage page) {
        Enter(ScannerState::Transferring);
        RaiseAndWait({.Page = std::move(page)});
        Enter(ScannerState::TransferReady);
    });
}

void Scanner::Enter(ScannerState state) {
    const std::lock_guard lock(FMutex);
    FState = state;
    FChanged.notify_all();
}

// A handler that has begun is waited for even when shutting down: it may be using the source.
void Scanner::RaiseAndWait(Event event) {
    std::unique_lock lock(FMutex);
    FPending = std::move(event);
    FChanged.notify_all();
    FChanged.wait(lock, [&] { return !FHandlingThread && (FShutDown || (!FPending.Negotiation && !FPending.Page)); });
    // After a shutdown an untaken event is dropped here, as its source is about to go.
    FPending = {};
}

}  // namespace quorio::platform
