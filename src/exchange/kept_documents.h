// A host that loads page after page of one PDF file would parse it, and load its fonts, once for every page. So the
// documents that were rendered last are kept, with their fonts and as many of their decoded images as a budget of
// bytes allows, for the next call on the same file in the same state.
//
// A document is read whole into memory when it is opened, so one that is kept holds no file open. It is taken out
// while it is used, so that no two threads ever share it, and put back when the page is done. One whose rendering
// failed is not put back.
//
// The file's device, inode, size and time stamps tell its state only when they are older than what they can tell
// apart: a file system may keep whole seconds, or two. So a document that was read while its file's stamps were that
// recent is also known by a digest of its bytes, and is served only to a call that reads the same bytes again. One
// read later than that is known by its stamps alone, so that a call on a file kept long ago reads none of its bytes,
// and a call by its name need not even open it: any change written through a file descriptor moves them.
//
// Two changes keep all of that state, and a kept document cannot notice them; it is then served for bytes that are no
// longer its. One is a write through a shared mapping: the stamps move, if at all, only when a page of the mapping is
// first written since it was last written out, so further changes to a page written before the document was read go
// unseen for as long as the page waits to be written out, which may be minutes. The other is a disk image swapped on
// the same loop device for one whose file has the same inode, size and stamps. A host that changes files in either
// way moves the file's stamps after each change, loads the file from a buffer, which no kept document serves, or frees
// every instance, which lets all kept documents go, and starts a new one.
//
// The state of the file is the whole key: no password is part of it. So only a document that was opened without a
// password may be kept, or a caller who has none would be handed a document that another had decrypted.
//
// The table is the process's, guarded by a lock, and lets all its documents go when memory runs short. The first
// `KeepDocument` makes it an observer of saves (base/files.h), so that a save of a file lets go of the documents
// kept for it.

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/files.h"
#include "pdf/document/facade.h"

namespace quorio {

/// The state of a file, taken before its bytes are read.
struct FileState {
    FileIdentity Identity;
    int64_t SeenNs = 0;         ///< the time at which it was taken, after the identity and before any byte
    int64_t ClockOffsetNs = 0;  ///< the wall clock less a clock that is never set, which moves when the first is set
};

/// Throws `EOSError` when the file's identity cannot be taken.
FileState StateOf(const FileStream& file);

/// The state of the regular file that the name leads to, taken without opening it; none if there is no such file.
std::optional<FileState> StateOf(const std::string& fileName);

/// The document kept for this state of the file, which is no longer kept; null if there is none, or if the file's
/// bytes, which are read when the stamps alone prove nothing, are no longer those of the document. The file is read
/// from its start and left where it was.
std::unique_ptr<pdf::TVavezUZO> TakeKeptDocument(FileStream& file, const FileState& state);

/// The document kept for this state of the file when the stamps alone prove it the file's, which is no longer kept;
/// null otherwise. It reads nothing: a document that only the file's bytes can prove stays kept, for a call that reads
/// them.
std::unique_ptr<pdf::TVavezUZO> TakeProvenDocument(const FileState& state);

/// Keeps the document for the next call on the same state of the file, and lets the oldest go. Never fails the call
/// that made the document: without the memory to keep it, it is let go.
void KeepDocument(const FileState& state, const std::string& fileName, std::unique_ptr<pdf::TVavezUZO> document);

/// Lets every kept document go.
void ForgetKeptDocuments();

}  // namespace quorio
