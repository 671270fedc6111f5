// Writes small PDF files by hand, so that a test can say exactly what is in them, faults included.

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorio::testing {

/// The text of a stream object with its /Length and any further `entries`.
std::string StreamText(std::string_view data, std::string_view entries = "");

/// One line of a cross-reference table.
std::string XRefLine(size_t offset, int generation = 0, char type = 'n');

/// The end of a file whose newest cross-reference section is at `position`.
std::string FileEnding(size_t position);

/// The file with `text` put in at `position`. The offsets in its tables and after "startxref" that are `moveFrom` or
/// more move along with what follows them, so that a table stays sound or leads where the test wants it to.
std::string WithInserted(std::string_view file, size_t position, std::string_view text, size_t moveFrom);

/// A whole file with a cross-reference table. The objects are numbered from 1, and the first is the catalogue.
std::string PDFText(const std::vector<std::string>& objects, std::string_view trailerEntries = "");

}  // namespace quorio::testing
