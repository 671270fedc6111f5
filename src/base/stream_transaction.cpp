#include "base/stream_transaction.h"

#include <algorithm>
#include <exception>

namespace quorio {

StreamTransaction::StreamTransaction(Stream& target)
    : FTarget(target), FOldSize(target.Size()), FOldPosition(target.Position()) {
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

// Cutting comes first, because on a full disk it makes room for the rest.
void StreamTransaction::RollBack() {
    if (FTarget.Size() != FOldSize) FTarget.SetSize(FOldSize);
    for (auto old = FJournal.rbegin(); old != FJournal.rend(); ++old) {
        FTarget.Seek(old->Position);
        FTarget.Write(old->Data);
    }
    FTarget.Seek(FOldPosition);
}

}  // namespace quorio
