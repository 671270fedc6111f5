/*
 * Finds objects and trailers by their keywords alone. Headers are searched forwards and read
 * backwards from "obj"; trailers are searched from the end, and `store` decodes the dictionary
 * behind each keyword. Bytes inside a stream or string that look like a header are reported too.
 */
#include "pdf/document/raw_analyser.h"

#include <algorithm>

#include "base/text.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

constexpr size_t kNotFound = std::string_view::npos;

template <class Predicate>
std::string_view TakeFromEnd(std::string_view& text, Predicate matches) {
    // Counts the characters in front of the matching tail: for white space at the end of "12 0 "
    // it is 4.
    const size_t kept = text.rend() - std::find_if_not(text.rbegin(), text.rend(), matches);
    const std::string_view taken = text.substr(kept);
    text = text.substr(0, kept);
    return taken;
}

/// Takes a number and the white space behind it off the end of the text.
std::optional<int> TakeLastNumber(std::string_view& text) {
    if (TakeFromEnd(text, IsPDFWhiteSpace).empty()) return std::nullopt;
    return ParseInt(TakeFromEnd(text, IsDigit));
}

/// The header whose keyword "obj" follows `text`.
std::optional<TPDFXRefEntry> HeaderAtEnd(std::string_view text) {
    // In "12 0 obj" the generation stands nearest to the keyword, so it comes off first. "endobj"
    // fails here, having no white space before "obj".
    const std::optional<int> genNum = TakeLastNumber(text);
    const std::optional<int> objNum = genNum ? TakeLastNumber(text) : std::nullopt;
    if (!objNum || text.empty() || !IsPDFWhiteSpace(text.back())) return std::nullopt;
    // Only the text before the first digit is left, so its length is the offset of the header.
    return TPDFXRefEntry{.ObjNum = *objNum, .GenNum = *genNum, .ObjPos = std::ssize(text)};
}

}  // namespace

std::vector<TPDFXRefEntry> TEngineRawAnalyser::Objects() const {
    std::vector<TPDFXRefEntry> headers;
    VisitObjects([&](const TPDFXRefEntry& header) { headers.push_back(header); });
    std::reverse(headers.begin(), headers.end());
    return headers;
}

void TEngineRawAnalyser::VisitObjects(const std::function<void(const TPDFXRefEntry&)>& visit) const {
    constexpr std::string_view kKeyword = "obj";
    for (size_t at = FFile.find(kKeyword); at != kNotFound; at = FFile.find(kKeyword, at + 1)) {
        if (const auto header = HeaderAtEnd(FFile.substr(0, at))) visit(*header);
    }
}

std::vector<TScannedTrailer> TEngineRawAnalyser::Trailers(TPDFStructure& store) const {
    constexpr std::string_view kKeyword = "trailer";
    std::vector<TScannedTrailer> trailers;
    std::string_view text = FFile;
    for (size_t at = text.rfind(kKeyword); at != kNotFound; at = text.rfind(kKeyword)) {
        if (const size_t start = text.find("<<", at); start != kNotFound) {
            const TPDFDecoded decoded = store.DecodeWithLength(text.substr(start));
            if (auto* trailer = As<TPDFDictionary>(decoded.Object)) {
                // The decoded length shows where the dictionary stopped; without ">>" there, it
                // was cut short.
                trailers.push_back({trailer, text.substr(start, decoded.Length).ends_with(">>")});
            }
        }
        // Cutting before this keyword makes the next search find an earlier one, and keeps its
        // "<<" from being sought in later trailers.
        text = text.substr(0, at);
    }
    return trailers;
}

}  // namespace quorio::pdf
