/*
 * Searches the first kHeaderSearchSize bytes for the PDF mark, and only when that is absent for a
 * PostScript mark with an inner PDF mark close behind it. Either way the run of digits and points
 * after the mark goes to HeaderOf, which refuses an empty version or one with two points.
 */
#include "pdf/objects/file_header.h"

#include <algorithm>

namespace quorio::pdf {
namespace {

constexpr std::string_view kMark = "%PDF-";
constexpr std::string_view kPostScriptMark = "%!PS-Adobe-";
constexpr std::string_view kInnerMark = "PDF-";
constexpr size_t kPostScriptLineSize = 20;
constexpr size_t kMaxVersionSize = 10;

std::string_view LeadingVersion(std::string_view text) {
    text = text.substr(0, kMaxVersionSize);
    return text.substr(0, text.find_first_not_of("0123456789."));
}

std::optional<FileHeader> HeaderOf(std::string_view version, int position) {
    if (version.empty() || std::count(version.begin(), version.end(), '.') > 1) return std::nullopt;
    return FileHeader{std::string(version), position};
}

}  // namespace

std::optional<FileHeader> ParseFileHeader(std::string_view start) {
    start = start.substr(0, kHeaderSearchSize);
    if (const size_t mark = start.find(kMark); mark != std::string_view::npos) {
        std::string_view version = LeadingVersion(start.substr(mark + kMark.size()));
        // "1.7.3" has points at 1 and 3 and is cut to "1.7", since HeaderOf would refuse its
        // second point.
        const bool hasThirdNumber = version.size() > 3 && version[1] == '.' && version[3] == '.';
        return HeaderOf(hasThirdNumber ? version.substr(0, 3) : version, static_cast<int>(mark));
    }
    const size_t mark = start.find(kPostScriptMark);
    if (mark == std::string_view::npos) return std::nullopt;
    const std::string_view line = start.substr(mark + kPostScriptMark.size());
    // The inner mark must lie wholly within these 20 bytes, but its version may run on past them.
    const size_t innerMark = line.substr(0, kPostScriptLineSize).find(kInnerMark);
    if (innerMark == std::string_view::npos) return std::nullopt;
    return HeaderOf(LeadingVersion(line.substr(innerMark + kInnerMark.size())), -1);
}

}  // namespace quorio::pdf
