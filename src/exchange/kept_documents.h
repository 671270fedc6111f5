// A host that loads page after page of one PDF file would parse it, and load its fonts, once for every page. So the
// documents that were rendered last are kept, with their fonts and as many of their decoded images as a budget of
// bytes allows, for the next call on the same file in the same state.
//
// A document is read whole into memory when it is opened, so one that is kept holds no file open. It is taken out
// while it is used, so that no two threads ever share it, and put back when the page is done. One whose rendering
// failed is not put back.
//
// The state of the file is the whole key: no password is part of it. So only a document that was opened without a
// password may be kept, or a caller who has none would be handed a document that another had decrypted.

#pragma once

#include <memory>
#include <string>

#include "base/files.h"
#include "pdf/document/facade.h"

namespace quorio {

/// The document kept for this state of the file, which is no longer kept; null if there is none.
std::unique_ptr<pdf::TVavezUZO> TakeKeptDocument(const FileIdentity& file);

/// Keeps the document for the next call on the same state of the file, and lets the oldest go. Never fails the call
/// that made the document: without the memory to keep it, it is let go.
void KeepDocument(const FileIdentity& file, const std::string& fileName, std::unique_ptr<pdf::TVavezUZO> document);

/// Lets every kept document go.
void ForgetKeptDocuments();

}  // namespace quorio
