#include "pdf/colour/soft_mask.h"

#include "pdf/objects/structure.h"

namespace quorio::pdf {

void TEngineSoftmask::Populate(const TPDFDictionary* source) {
    *this = {};
    if (!source) return;
    if (source->NameValue("S") == "Luminosity") {
        FSoftmaskType = TEngineSoftmaskType::ptLuminosity;
        if (const auto* backdrop = source->Get<TPDFArray>("BC")) FBCArray = backdrop->Numbers();
    }
    FPDFFunction = TPDFFunction::FunctionFactory(source->Get("TR"));
    if (FPDFFunction && (FPDFFunction->InputValueCount() != 1 || FPDFFunction->OutputValueCount() != 1))
        FPDFFunction.reset();
}

double TEngineSoftmask::GetFunctionValue(double input) {
    if (FPDFFunction) FPDFFunction->RunFunction({&input, 1}, FOutputs);
    return FOutputs.empty() ? input : FOutputs.front();
}

}  // namespace quorio::pdf
