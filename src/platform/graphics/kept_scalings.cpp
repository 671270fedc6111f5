/*
 * Holds scaled rows, and notes of keys asked for once, in two lists with the newest at the front,
 * each with a hash map from the key to its place in the list. The calls go in turn: `Find`, on a
 * miss `Wants`, and `Keep` once that says yes. The byte totals must match what the lists hold, so
 * bytes are added after both the list and the map have the entry.
 */
#include "platform/graphics/kept_scalings.h"

#include <functional>
#include <new>

namespace quorio::platform {
namespace {

size_t Mixed(size_t seed, size_t value) {
    return seed ^ (value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2));
}

// Compares the owners' control blocks, not addresses, so owners are still told apart after one has
// expired and its memory is used again. Two empty pointers count as the same.
bool IsSameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

bool KeptScalings::Key::operator==(const Key& other) const {
    return Source == other.Source && Window == other.Window && Across == other.Across && Down == other.Down &&
           Palette == other.Palette && Colours == other.Colours && IsSameOwner(Owner, other.Owner);
}

// Leaves out the palette, the colour key and the owner: keys that differ only there share a hash,
// and `operator==` tells them apart.
size_t KeptScalings::KeyHash::operator()(const Key& key) const noexcept {
    size_t hash = std::hash<const void*>()(key.Source);
    for (const int side : {key.Window.Left, key.Window.Top, key.Window.Right, key.Window.Bottom}) {
        hash = Mixed(hash, std::hash<int>()(side));
    }
    for (const double value : {key.Across.Start, key.Across.Extent, key.Down.Start, key.Down.Extent}) {
        hash = Mixed(hash, std::hash<double>()(value));
    }
    return hash;
}

KeptScalings::Rows KeptScalings::Find(const Key& key) {
    const auto found = FByKey.find(key);
    if (found == FByKey.end()) return nullptr;
    // Splicing moves the node itself, so the iterator in `FByKey` stays valid.
    FRecent.splice(FRecent.begin(), FRecent, found->second);
    return found->second->Kept;
}

bool KeptScalings::Wants(const Key& key, size_t bytes) {
    if (const auto noted = FNoteOf.find(key); noted != FNoteOf.end()) {
        DropNote(noted->second);
        return true;
    }
    FNotes.push_front({key, bytes});
    try {
        FNoteOf.emplace(key, FNotes.begin());
    } catch (const std::bad_alloc&) {
        FNotes.pop_front();
        return false;
    }
    FNotedBytes += bytes;
    while (!FNotes.empty() && (FNotes.size() > kMostNotes || FNotedBytes > FBudgetBytes)) {
        DropNote(std::prev(FNotes.end()));
    }
    return false;
}

void KeptScalings::Keep(const Key& key, std::vector<uint8_t> rows) {
    DropAbandoned();
    if (const auto known = FByKey.find(key); known != FByKey.end()) Drop(known->second);
    const size_t bytes = rows.size() + key.Palette.size() * sizeof(Argb) + kEntryBytes;
    if (bytes > FBudgetBytes) return;
    // The check above keeps this difference from wrapping below zero.
    Trim(FBudgetBytes - bytes);
    // If the list's allocation fails, the front is an older entry; if the map's fails, it is the
    // new one. The key tells which, since an earlier entry with it was dropped above.
    try {
        FRecent.push_front({key, std::make_shared<const std::vector<uint8_t>>(std::move(rows)), bytes});
        FByKey.emplace(key, FRecent.begin());
    } catch (const std::bad_alloc&) {
        // The picture is scaled again when it is next drawn.
        if (!FRecent.empty() && FRecent.front().Identity == key) FRecent.pop_front();
        return;
    }
    FBytes += bytes;
}

void KeptScalings::SetBudget(size_t budgetBytes) {
    FBudgetBytes = budgetBytes;
    Trim(FBudgetBytes);
}

void KeptScalings::Drop(Recent::iterator entry) {
    FBytes -= entry->Bytes;
    // The key lives in the list's node, so the map has to let go of it first.
    FByKey.erase(entry->Identity);
    FRecent.erase(entry);
}

void KeptScalings::DropNote(Notes::iterator note) {
    FNotedBytes -= note->Bytes;
    FNoteOf.erase(note->Identity);
    FNotes.erase(note);
}

void KeptScalings::DropAbandoned() {
    for (auto entry = FRecent.begin(); entry != FRecent.end();) {
        const auto next = std::next(entry);
        if (entry->Identity.Owner.expired()) Drop(entry);
        entry = next;
    }
    for (auto note = FNotes.begin(); note != FNotes.end();) {
        const auto next = std::next(note);
        if (note->Identity.Owner.expired()) DropNote(note);
        note = next;
    }
}

void KeptScalings::Trim(size_t room) {
    while (FBytes > room) Drop(std::prev(FRecent.end()));
}

}  // namespace quorio::platform
