/*
 * Puts PDF files together as plain text, counting byte offsets as it goes so that the
 * cross-reference table matches the objects. PDFText builds a whole file from object bodies, and
 * WithInserted changes a finished one and rewrites its offsets.
 */
#include "support/pdf_text.h"

#include <array>
#include <cstdio>
#include <regex>

namespace quorio::testing {

std::string StreamText(std::string_view data, std::string_view entries) {
    return "<< /Length " + std::to_string(data.size()) + " " + std::string(entries) + " >>\nstream\n" +
           std::string(data) + "\nendstream";
}

std::string XRefLine(size_t offset, int generation, char type) {
    std::array<char, 64> line;
    // Each entry comes to exactly 20 bytes, the blank before the line feed included, as readers
    // find entries by multiplying.
    std::snprintf(line.data(), line.size(), "%010zu %05d %c \n", offset, generation, type);
    return line.data();
}

std::string FileEnding(size_t position) {
    return "\nstartxref\n" + std::to_string(position) + "\n%%EOF\n";
}

std::string WithInserted(std::string_view file, size_t position, std::string_view text, size_t moveFrom) {
    // Groups 1 to 3 match an entry in use, 4 and 5 the number after "startxref"; free entries stay
    // as they are.
    const std::regex offset(R"((\n)(\d{10})( \d{5} n)|(startxref\s+)(\d+))");
    const std::string source =
        std::string(file.substr(0, position)) + std::string(text) + std::string(file.substr(position));
    std::string moved;
    auto rest = source.cbegin();
    for (std::sregex_iterator match(source.begin(), source.end(), offset), end; match != end; ++match) {
        const bool isEntry = (*match)[2].matched;
        const size_t value = std::stoull((*match)[isEntry ? 2 : 5]);
        // With 30 bytes inserted and moveFrom at 100, an offset of 100 becomes 130 and 99 stays.
        // Offsets within the inserted text are shifted by the same rule.
        const size_t shifted = value >= moveFrom ? value + text.size() : value;
        std::array<char, 32> digits;
        std::snprintf(digits.data(), digits.size(), isEntry ? "%010zu" : "%zu", shifted);
        moved.append(rest, (*match)[0].first).append((*match)[isEntry ? 1 : 4]).append(digits.data());
        if (isEntry) moved.append((*match)[3]);
        rest = (*match)[0].second;
    }
    return moved.append(rest, source.cend());
}

std::string PDFText(const std::vector<std::string>& objects, std::string_view trailerEntries) {
    // One more than the objects, for the free entry 0.
    const std::string size = std::to_string(objects.size() + 1);
    std::string file = "%PDF-1.7\n";
    std::string table = "xref\n0 " + size + "\n" + XRefLine(0, 65535, 'f');
    for (size_t i = 0; i < objects.size(); ++i) {
        // The offset must be taken before the object is appended.
        table += XRefLine(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    return file + table + "trailer\n<< /Size " + size + " /Root 1 0 R " + std::string(trailerEntries) + " >>" +
           FileEnding(file.size());
}

}  // namespace quorio::testing
