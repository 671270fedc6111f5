// A host that loads page after page of one PDF file would parse it, and load its fonts, once for every page. So the
// documents that were rendered last are kept, with their fonts, for the next call on the same file in the same state.
//
// A document is read whole into memory when it is opened, so one that is kept holds no file open. It is taken out
// while it is used, so that no two threads ever share it, and put back when the page is done. One whose rendering
// failed is not put back.

#pragma once

#include <memory>
#include <string>

#include "base/files.h"
#include "pdf/document/facade.h"

namespace quorio {

/// The document kept for this state of the file, which is no longer kept; null if there is none.
std::unique_ptr<pdf::TVavezUZO> TakeKeptDocument(const FileIdentity& file);

/// Keeps the document for the next call on the same state of the file, and lets the oldest go.
void KeepDocument(const FileIdentity& file, const std::string& fileName, std::unique_ptr<pdf::TVavezUZO> document);

/// Lets every kept document go.
void ForgetKeptDocuments();

}  // namespace quorio
