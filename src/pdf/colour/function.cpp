#include "pdf/colour/function.h"

#include <algorithm>
#include <cmath>

#include "base/bit_reader.h"
#include "base/numbers.h"
#include "base/walk_guard.h"
#include "pdf/colour/calculator_function.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

constexpr int kMaxStitchingDepth = 16;

/// Sub-functions may be shared, so a few objects can describe a tree of any size.
constexpr int kMostFunctionsInATree = 20'000;
constexpr size_t kMostStreamBytesInATree = size_t{256} << 20;

/// Interpolating takes up to 2^m samples.
constexpr int kMostSampledInputs = 16;
constexpr int kMostBitsPerSample = 32;

class TPDFType0Function final : public TPDFFunction {
public:
    TPDFType0Function(const TPDFDictionary& dictionary, std::string samples)
        : TPDFFunction(dictionary),
          FSamples(std::move(samples)),
          FBitsPerSample(dictionary.IntValue("BitsPerSample")),
          FSize(Numbers(dictionary, "Size")),
          FEncode(Numbers(dictionary, "Encode")),
          FDecode(Numbers(dictionary, "Decode", FRange)),
          FCells(InputValueCount()) {
        Require(FBitsPerSample > 0 && FBitsPerSample <= kMostBitsPerSample && InputValueCount() <= kMostSampledInputs);
        Require(!FCells.empty() && FSize.size() >= FCells.size() && std::ssize(FDecode) >= 2 * FOutputValueCount);
        if (FEncode.empty()) {
            for (const double size : FSize) FEncode.insert(FEncode.end(), {0, size - 1});
        }
        Require(FEncode.size() >= 2 * FCells.size());
        FSteps = RoundSaturated(FSize[0]);
    }

    void RunFunction(std::span<const double> inputs, TPDFDoubleArray& outputs) override {
        double stride = FOutputValueCount;
        for (size_t i = 0; i < FCells.size(); stride *= FSize[i++]) {
            const double encoded =
                Encoded(Limited(InputAt(inputs, i), FDomain, i), FDomain[2 * i], FDomain[2 * i + 1], FEncode, i);
            const double place = encoded > 0 ? std::max(std::min(encoded, FSize[i] - 1), 0.0) : 0;
            FCells[i] = {std::trunc(std::floor(place) * stride), std::trunc(std::ceil(place) * stride),
                         place - std::floor(place)};
        }
        const double highest = std::ldexp(1, FBitsPerSample) - 1;
        outputs.resize(FOutputValueCount);
        for (int k = 0; k < FOutputValueCount; ++k) {
            outputs[k] = Limited(Encoded(Interpolate(FCells.size(), k), 0, highest, FDecode, k), FRange, k);
        }
    }

private:
    /// Where an input lies: between two offsets into the samples.
    struct Cell {
        double Low;
        double High;
        double Fraction;
    };

    double Interpolate(size_t dimensions, double offset) const {
        if (dimensions == 0) return SampleAt(offset);
        const Cell& cell = FCells[dimensions - 1];
        const double low = Interpolate(dimensions - 1, offset + cell.Low);
        return cell.Fraction == 0 ? low : low + (Interpolate(dimensions - 1, offset + cell.High) - low) * cell.Fraction;
    }

    double SampleAt(double index) const {
        if (!(index >= 0 && index < 8.0 * static_cast<double>(FSamples.size()))) return 0;
        BitReader bits(FSamples);
        bits.SeekBit(static_cast<size_t>(index) * FBitsPerSample);
        return bits.Peek(FBitsPerSample);
    }

    std::string FSamples;
    int FBitsPerSample;
    TPDFDoubleArray FSize;
    TPDFDoubleArray FEncode;
    TPDFDoubleArray FDecode;
    std::vector<Cell> FCells;
};

class TPDFType2Function final : public TPDFFunction {
public:
    explicit TPDFType2Function(const TPDFDictionary& dictionary)
        : TPDFFunction(dictionary),
          FC0(Numbers(dictionary, "C0", {0})),
          FC1(Numbers(dictionary, "C1", {1})),
          FN(dictionary.NumberValue("N", 1)) {
        if (FRange.empty()) FOutputValueCount = static_cast<int>(FC0.size());
        Require(std::ssize(FC0) >= FOutputValueCount && std::ssize(FC1) >= FOutputValueCount);
    }

    void RunFunction(std::span<const double> inputs, TPDFDoubleArray& outputs) override {
        const double power = FN == 1 ? InputAt(inputs, 0) : std::pow(InputAt(inputs, 0), FN);
        outputs.resize(FOutputValueCount);
        for (int i = 0; i < FOutputValueCount; ++i) outputs[i] = FC0[i] + power * (FC1[i] - FC0[i]);
    }

private:
    TPDFDoubleArray FC0;
    TPDFDoubleArray FC1;
    double FN;
};

class TPDFType3Function final : public TPDFFunction {
public:
    TPDFType3Function(const TPDFDictionary& dictionary, std::vector<std::unique_ptr<TPDFFunction>> parts)
        : TPDFFunction(dictionary),
          FParts(std::move(parts)),
          FBounds(Numbers(dictionary, "Bounds")),
          FEncode(Numbers(dictionary, "Encode", {0, 1})) {
        Require(InputValueCount() > 0);
        FBounds.push_back(FDomain[1]);
        Require(FParts.size() >= FBounds.size() && FEncode.size() >= 2 * FBounds.size());
        for (const auto& part : FParts) FSteps = TruncSaturated(static_cast<double>(FSteps) + part->Steps());
        if (FRange.empty()) FOutputValueCount = FParts.front()->OutputValueCount();
    }

    // A value on a bound belongs to the part below it.
    void RunFunction(std::span<const double> inputs, TPDFDoubleArray& outputs) override {
        const double input = Limited(InputAt(inputs, 0), FDomain, 0);
        size_t part = 0;
        while (part + 1 < FBounds.size() && input > FBounds[part]) ++part;
        const double encoded = Encoded(input, part == 0 ? FDomain[0] : FBounds[part - 1], FBounds[part], FEncode, part);
        FParts[part]->RunFunction({&encoded, 1}, outputs);
    }

private:
    std::vector<std::unique_ptr<TPDFFunction>> FParts;
    TPDFDoubleArray FBounds;
    TPDFDoubleArray FEncode;
};

/// Builds a function and its parts, or throws.
class Builder {
public:
    std::unique_ptr<TPDFFunction> Build(TPDFObject* source) {
        const DepthGuard guard(FDepth, kMaxStitchingDepth);
        const TPDFDictionary* dictionary = DictionaryOf(source);
        if (!dictionary || ++FCount > kMostFunctionsInATree) throw ERangeError();
        switch (dictionary->IntValue("FunctionType", -1)) {
            case 0: return std::make_unique<TPDFType0Function>(*dictionary, DataOf(source));
            case 2: return std::make_unique<TPDFType2Function>(*dictionary);
            case 3:
                return std::make_unique<TPDFType3Function>(*dictionary,
                                                           BuildAll(dictionary->Get<TPDFArray>("Functions")));
            case 4: return std::make_unique<TPDFType4Function>(*dictionary, DataOf(source));
            default: throw ERangeError();
        }
    }

private:
    std::vector<std::unique_ptr<TPDFFunction>> BuildAll(const TPDFArray* sources) {
        std::vector<std::unique_ptr<TPDFFunction>> functions;
        for (int i = 0; sources && i < sources->Count(); ++i) functions.push_back(Build(sources->Get(i)));
        return functions;
    }

    std::string DataOf(TPDFObject* source) {
        const auto* stream = ResolveAs<TPDFStream>(source);
        std::string data = stream ? stream->GetDecodedStream() : "";
        FStreamBytes += data.size();
        if (FStreamBytes > kMostStreamBytesInATree) throw ERangeError();
        return data;
    }

    int FDepth = 0;
    int FCount = 0;
    size_t FStreamBytes = 0;
};

}  // namespace

std::unique_ptr<TPDFFunction> TPDFFunction::FunctionFactory(TPDFObject* source) {
    try {
        return Builder().Build(source);
    } catch (const Exception&) {
        return nullptr;
    }
}

TPDFFunction::TPDFFunction(const TPDFDictionary& dictionary)
    : FDomain(Numbers(dictionary, "Domain")),
      FRange(Numbers(dictionary, "Range")),
      FOutputValueCount(static_cast<int>(FRange.size() / 2)) {}

TPDFDoubleArray TPDFFunction::Numbers(const TPDFDictionary& dictionary, std::string_view key,
                                      TPDFDoubleArray whenEmpty) {
    const auto* array = dictionary.Get<TPDFArray>(key);
    return array && array->Count() > 0 ? array->Numbers() : std::move(whenEmpty);
}

void TPDFFunction::Require(bool isSound) {
    if (!isSound) throw ERangeError();
}

double TPDFFunction::Limited(double value, const TPDFDoubleArray& bounds, size_t index) {
    return std::min(std::max(bounds[2 * index], value), bounds[2 * index + 1]);
}

double TPDFFunction::Encoded(double value, double from, double to, const TPDFDoubleArray& pairs, size_t index) {
    const double low = pairs[2 * index];
    return to == from ? low : low + (value - from) * (pairs[2 * index + 1] - low) / (to - from);
}

}  // namespace quorio::pdf
