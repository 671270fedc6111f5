// What a soft-mask dictionary says besides its group: whether the group's opacity or its brightness makes the mask,
// the backdrop behind it, and a curve that the mask's values go through.

#pragma once

#include <memory>

#include "pdf/colour/function.h"

namespace quorio::pdf {

enum class TEngineSoftmaskType { ptAlpha, ptLuminosity };

class TEngineSoftmask {
public:
    /// What is missing or damaged gives an alpha mask without backdrop or curve. Forgets what was read before, and
    /// keeps nothing of `source`; following its references passes on what the lookup throws (see object.h).
    void Populate(const TPDFDictionary* source);

    TEngineSoftmaskType SoftmaskType() const { return FSoftmaskType; }

    /// The components of the backdrop, which only a luminosity mask has; 0 outside them.
    int GetBCLength() const { return static_cast<int>(FBCArray.size()); }
    double GetBCArray(int index) const { return index >= 0 && index < GetBCLength() ? FBCArray[index] : 0; }

    /// The input itself without a curve. Throws as TPDFFunction::RunFunction does.
    double GetFunctionValue(double input);

private:
    TEngineSoftmaskType FSoftmaskType = TEngineSoftmaskType::ptAlpha;
    TPDFDoubleArray FBCArray;
    std::unique_ptr<TPDFFunction> FPDFFunction;
    TPDFDoubleArray FOutputs;
};

}  // namespace quorio::pdf
