// The last resort for a file whose cross-reference data is damaged: a search of all its bytes for the headers of
// objects, "12 0 obj", and for trailers. Nothing here throws.

#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "pdf/document/object_table.h"

namespace quorio::pdf {

/// A trailer dictionary found by the scan; one that is not whole was cut short with the file.
struct TScannedTrailer {
    TPDFDictionary* Dictionary = nullptr;
    bool IsWhole = false;
};

class TEngineRawAnalyser {
public:
    /// The file must outlive the analyser.
    explicit TEngineRawAnalyser(std::string_view file) : FFile(file) {}

    /// Every object header, the last of the file first: a number that occurs twice belongs to several revisions.
    std::vector<TPDFXRefEntry> Objects() const;
    /// Shows every object header to `visit`, in the order of the file, without keeping them all.
    void VisitObjects(const std::function<void(const TPDFXRefEntry&)>& visit) const;
    /// Every trailer dictionary, made in `store`, the last of the file first. In a linearized file the last is not the
    /// newest.
    std::vector<TScannedTrailer> Trailers(TPDFStructure& store) const;

private:
    std::string_view FFile;
};

}  // namespace quorio::pdf
