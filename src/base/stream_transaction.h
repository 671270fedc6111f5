// Changes to a stream that are taken back unless they are committed.
//
// Adding a page to a long file must not cost a copy of the file, so it is done in place. The transaction passes writes
// straight on, but first keeps the old bytes that they cover; those and the old length are all it takes to go back.
//
// Each call moves the target's position as it reads or writes there, and passes on what the target throws; cutting to
// a negative size throws `EReadError` before the target is asked. The old bytes are kept in memory until the
// transaction ends.

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/stream.h"

namespace quorio {

class StreamTransaction final : public Stream {
public:
    /// Starts at the target's position. The target must outlive the transaction. `sync`, where given, puts what was
    /// written on the disk: going back, the old bytes are then on the disk before the new ones are cut off.
    explicit StreamTransaction(Stream& target, std::function<void()> sync = {});

    /// Unless committed, puts the old bytes back and leaves the target at its old position; then, if the length has
    /// changed, calls `sync` (when it put bytes back) and restores the old length. A failure meanwhile is swallowed,
    /// and leaves the rest undone.
    ~StreamTransaction() override;

    StreamTransaction(const StreamTransaction&) = delete;
    StreamTransaction& operator=(const StreamTransaction&) = delete;

    /// Lets the changes stay, and leaves the target at the transaction's position.
    void Commit();

    int64_t Size() const override { return FTarget.Size(); }
    void SetSize(int64_t size) override;

private:
    struct OldBytes {
        int64_t Position;
        std::string Data;
    };

    size_t ReadAt(int64_t position, MutableByteSpan buffer) override;
    void WriteAt(int64_t position, ByteSpan data) override;

    void KeepOldBytes(int64_t begin, int64_t end);
    void RollBack();

    Stream& FTarget;
    std::function<void()> FSync;
    int64_t FOldSize;
    int64_t FOldPosition;
    std::vector<OldBytes> FJournal;
    bool FCommitted = false;
};

}  // namespace quorio
