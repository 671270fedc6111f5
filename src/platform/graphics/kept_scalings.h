// The rows of pictures already scaled to the device, kept from one drawing of a page to the next.
//
// A host that shows a document draws the same pages again and again at one resolution, and once a scan is decoded,
// scaling it to the device is most of what drawing its page costs. So the samples that scaling gave for a picture, in
// one place on the device and cut to one window, are kept and given again when the same picture is scaled to the same
// place and window. Anything that differs, down to a pixel of the window, is scaled afresh: a kept result is exactly
// what scaling would give.
//
// A picture is known by its owner, which must keep it unchanged while it lives, and by what enters its scaling: the
// bitmap, the colours that replace its palette, its colour key, its placement on both axes and the window. A picture
// without an owner is never kept, nor a window so small that scaling it again costs no more than finding it. The rows
// are kept on the second scaling with the same key, so that pictures scaled once, as most are, cost only a note. The
// notes stand for no more rows than the budget holds, so that a page whose windows all fit is kept whole on its second
// drawing, rather than each note going just before it is wanted.
//
// The rows are bounded by their bytes: when they hold more than the budget, those used longest ago go first. An owner
// that lets its picture go is never matched again, since the note of it holds its identity, and its rows are let go
// when rows are next kept. Those given out stay valid for as long as they are held. One thread at a time uses it.

#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/rect.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/resampler.h"

namespace quorio::platform {

class KeptScalings {
public:
    /// What a kept picture costs besides its rows, so that a great many small ones are bounded too.
    static constexpr size_t kEntryBytes = 256;

    /// The pictures noted as scaled once, of which the oldest notes are dropped. A page at a fine resolution scales a
    /// window for each band of each picture, so this is well above the windows of one page; a note costs a few hundred
    /// bytes.
    static constexpr size_t kMostNotes = 1024;

    /// A window of fewer pixels is scaled again about as fast as its rows are looked up, so none is kept.
    static constexpr int64_t kSmallestWindow = int64_t{1} << 14;

    struct Key {
        std::weak_ptr<const void> Owner;
        const TBitmap* Source = nullptr;
        std::vector<Argb> Palette;
        std::optional<ColourKey> Colours;
        AxisPlacement Across;
        AxisPlacement Down;
        TRect Window;

        /// The same owner, and all else equal.
        bool operator==(const Key& other) const;
    };

    /// The samples of the window's rows one after another, each row as wide as the window.
    using Rows = std::shared_ptr<const std::vector<uint8_t>>;

    explicit KeptScalings(size_t budgetBytes) : FBudgetBytes(budgetBytes) {}

    /// The rows kept for the key, which become the ones used last; null when none are.
    Rows Find(const Key& key);

    /// Whether rows scaled for the key, of `bytes`, should be kept: yes if it was noted before. Otherwise it is noted
    /// now.
    bool Wants(const Key& key, size_t bytes);

    /// Lets go of the rows used longest ago until these fit too; rows larger than the whole budget are not kept.
    void Keep(const Key& key, std::vector<uint8_t> rows);

    /// Lets go of the rows used longest ago until the rest fit.
    void SetBudget(size_t budgetBytes);

    size_t Count() const { return FRecent.size(); }
    size_t Bytes() const { return FBytes; }

private:
    struct KeyHash {
        size_t operator()(const Key& key) const noexcept;
    };

    struct Entry {
        Key Identity;
        Rows Kept;
        size_t Bytes;
    };

    struct Note {
        Key Identity;
        size_t Bytes;  ///< of the rows it would keep
    };

    using Recent = std::list<Entry>;  ///< the one used last first
    using Notes = std::list<Note>;    ///< the one noted last first

    void Drop(Recent::iterator entry);
    void DropNote(Notes::iterator note);
    void DropAbandoned();
    void Trim(size_t room);

    size_t FBudgetBytes;
    size_t FBytes = 0;
    Recent FRecent;
    std::unordered_map<Key, Recent::iterator, KeyHash> FByKey;
    Notes FNotes;
    size_t FNotedBytes = 0;
    std::unordered_map<Key, Notes::iterator, KeyHash> FNoteOf;
};

}  // namespace quorio::platform
