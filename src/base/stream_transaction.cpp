#include "base/stream_transaction.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace quorio {

StreamTransaction::StreamTransaction(Stream& target, std::function<void()> sync)
    : FTarget(target), FSync(std::move(sync)), FOldSize(target.Size()), FOldPosition(target.Position()) {
    Seek(FOldPosition);
}

StreamTransaction::~StreamTransaction() {
    try {
        if (!FCommitted) RollBack();
    } catch (const std::exception&) {
        // The failure that brought us here is already on its way to the caller, and nothing more can be done.
    }
}

void StreamTransaction::Commit() {
    FTarget.Seek(Position());
    FCommitted = true;
}

void StreamTransaction::SetSize(int64_t size) {
    KeepOldBytes(size, FOldSize);
    FTarget.SetSize(size);
}

size_t StreamTransaction::ReadAt(int64_t position, MutableByteSpan buffer) {
    FTarget.Seek(position);
    return FTarget.Read(buffer);
}

void StreamTransaction::WriteAt(int64_t position, ByteSpan data) {
    KeepOldBytes(position, position + std::ssize(data));
    FTarget.Seek(position);
    FTarget.Write(data);
}

void StreamTransaction::KeepOldBytes(int64_t begin, int64_t end) {
    if (begin >= FOldSize) return;
    FTarget.Seek(begin);
    FJournal.push_back({begin, FTarget.ReadUpTo(std::min(end, FOldSize) - begin)});
}

// The old bytes go back before the file is cut. They may have led to what was added, as a link to a new page does,
// and on the disk they must not lead past the end even for a moment. They lie within the old length, so putting them
// back needs no room on a full disk. Should that sync fail, the added bytes stay: a file that is longer than it was
// but reads as it did is better than a link into nothing.
void StreamTransaction::RollBack() {
    for (auto old = FJournal.rbegin(); old != FJournal.rend(); ++old) {
        FTarget.Seek(old->Position);
        FTarget.Write(old->Data);
    }
    FTarget.Seek(FOldPosition);
    if (FTarget.Size() == FOldSize) return;
    if (FSync && !FJournal.empty()) FSync();
    FTarget.SetSize(FOldSize);
}

}  // namespace quorio
