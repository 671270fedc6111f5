/*
 * Turns a dictionary's filter entries into a list of steps, and undoes one step at a time by its
 * name. ReadFilterChain pairs names and parameters by their index, and UndoFilter passes the
 * parameters on to the two decoders that use them, Flate and LZW.
 */
#include "pdf/objects/filter_chain.h"

#include "pdf/objects/filters.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

/// /Filter and /DecodeParms each hold one value, or an array of them.
std::vector<TPDFObject*> ValueOrItems(TPDFObject* value) {
    const auto* array = As<TPDFArray>(value);
    return array != nullptr ? array->Items() : std::vector{value};
}

std::string DecodeFlate(std::string_view data, const TPDFDictionary* decodeParms) {
    const TPDFFlateParms parms = ReadPredictorParms(decodeParms);
    return parms.Predictor > kNoPredictor ? FlateDecodeWithPredictor(data, parms) : FlateDecode(data);
}

std::string DecodeLZW(std::string_view data, const TPDFDictionary* decodeParms) {
    // The decompressor's own default is false, so the 1 that holds for a missing entry has to be
    // set here.
    const bool earlyChange = decodeParms == nullptr || decodeParms->IntValue("EarlyChange", 1) == 1;
    return TPDFLZWDecompressor{.EarlyChange = earlyChange}.Decompress(data, ReadPredictorParms(decodeParms));
}

}  // namespace

std::vector<FilterStep> ReadFilterChain(const TPDFDictionary& dictionary, const TPDFFindObjectEvent& lookup) {
    std::vector<FilterStep> chain;
    for (TPDFObject* filter : ValueOrItems(Resolve(dictionary.GetRaw("Filter"), lookup))) {
        if (const auto* name = ResolveAs<TPDFName>(filter, lookup)) chain.push_back({name->Name()});
    }
    if (chain.empty()) return chain;

    TPDFObject* decodeParms = dictionary.Get("DecodeParms");
    const auto parms = ValueOrItems(decodeParms != nullptr ? decodeParms : dictionary.Get("DP"));
    // The shorter list ends the pairing: a step without parameters keeps its null, and surplus
    // parameters are ignored.
    for (size_t i = 0; i < chain.size() && i < parms.size(); ++i) chain[i].Parms = ResolveAs<TPDFDictionary>(parms[i]);
    return chain;
}

std::optional<std::string> UndoFilter(const FilterStep& step, std::string_view data) {
    if (step.Name == "FlateDecode" || step.Name == "Fl") return DecodeFlate(data, step.Parms);
    if (step.Name == "RunLengthDecode" || step.Name == "RL") return RunLengthDecode(data);
    if (step.Name == "ASCII85Decode" || step.Name == "A85") return ASCII85Decode(data);
    if (step.Name == "ASCIIHexDecode") return ASCIIHexDecode(data);
    if (step.Name == "LZWDecode") return DecodeLZW(data, step.Parms);
    // Differs from an empty string, which is the result of a known filter that decoded no bytes.
    return std::nullopt;
}

}  // namespace quorio::pdf
