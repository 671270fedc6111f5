#include "pdf/colour/function.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/bit_reader.h"
#include "base/numbers.h"
#include "base/walk_guard.h"
#include "pdf/colour/calculator_function.h"
#include "pdf/colour/function_allowance.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

constexpr int kMaxStitchingDepth = 16;

/// Sub-functions may be shared, so a few objects can describe a tree of any size.
constexpr int kMostFunctionsInATree = 20'000;
constexpr size_t kMostStreamBytesInATree = size_t{256} << 20;

/// Each function keeps its own copy of the arrays that it names, even of those that it shares with others.
constexpr size_t kMostNumbersInATree = size_t{1} << 22;
constexpr std::string_view kArrayKeys[] = {"Domain", "Range", "Size", "Encode", "Decode", "C0", "C1", "Bounds"};

/// Interpolating takes up to 2^m samples.
constexpr int kMostSampledInputs = 16;
constexpr int kMostBitsPerSample = 32;

/// The values of a block of corners, interpolated together, fill a small part of the first-level cache.
constexpr int64_t kMostBlockValues = 1024;

class TPDFType0Function final : public TPDFFunction {
public:
    TPDFType0Function(const TPDFDictionary& dictionary, std::string samples)
        : TPDFFunction(dictionary),
          FSamples(std::move(samples)),
          FBitsPerSample(dictionary.IntValue("BitsPerSample")),
          FSize(Numbers(dictionary, "Size")),
          FEncode(Numbers(dictionary, "Encode")),
          FDecode(Numbers(dictionary, "Decode", FRange)),
          FInputCount(InputValueCount()),
          FSampleLimit(uint64_t{8} * FSamples.size()),
          FHighestSample(std::ldexp(1, FBitsPerSample) - 1) {
        Require(FBitsPerSample > 0 && FBitsPerSample <= kMostBitsPerSample && InputValueCount() <= kMostSampledInputs);
        Require(FInputCount > 0 && FSize.size() >= FInputCount && std::ssize(FDecode) >= 2 * FOutputValueCount);
        Require(std::all_of(FSize.begin(), FSize.begin() + FInputCount, [](double size) { return size >= 1; }));
        if (FEncode.empty()) {
            for (const double size : FSize) FEncode.insert(FEncode.end(), {0, size - 1});
        }
        Require(FEncode.size() >= 2 * FInputCount);
        FCorners.reserve(FInputCount);
        FLevels.resize(FInputCount * FOutputValueCount);
        while (FBlockCorners < FInputCount && int64_t{FOutputValueCount} << (FBlockCorners + 1) <= kMostBlockValues)
            ++FBlockCorners;
        FBlock.resize(static_cast<size_t>(FOutputValueCount) << FBlockCorners);
        FSteps = RoundSaturated(FSize[0]);
    }

    void RunFunction(std::span<const double> inputs, TPDFDoubleArray& outputs) override {
        outputs.resize(FOutputValueCount);
        if (FInputCount == 1) {
            InterpolateOne(InputAt(inputs, 0), outputs.data());
        } else {
            PlaceInputs(inputs);
            FunctionAllowance::Spend(int64_t{FOutputValueCount} << FCorners.size());
            Interpolate(outputs.data());
        }
        for (int k = 0; k < FOutputValueCount; ++k) {
            outputs[k] = Limited(Encoded(outputs[k], 0, FHighestSample, FDecode, k), FRange, k);
        }
    }

private:
    /// An input that lies between two samples.
    struct Corner {
        uint64_t Step;   ///< how far the second sample lies from the first
        uint64_t Below;  ///< the steps of the corners before, which may wrap around: only differences count
        double Fraction;
    };

    /// An input that falls on a sample only adds its offset to the base; each of the others doubles the samples to
    /// read.
    void PlaceInputs(std::span<const double> inputs) {
        FCorners.clear();
        FBaseOffset = 0;
        uint64_t below = 0;
        double stride = FOutputValueCount;
        for (size_t i = 0; i < FInputCount; stride *= FSize[i++]) {
            const double encoded =
                Encoded(Limited(InputAt(inputs, i), FDomain, i), FDomain[2 * i], FDomain[2 * i + 1], FEncode, i);
            const double place = encoded > 0 ? std::max(std::min(encoded, FSize[i] - 1), 0.0) : 0;
            const uint64_t low = Offset(std::trunc(std::floor(place) * stride));
            FBaseOffset += low;
            if (const double fraction = place - std::floor(place); fraction != 0) {
                const uint64_t step = Offset(std::trunc(std::ceil(place) * stride)) - low;
                FCorners.push_back({step, below, fraction});
                below += step;
            }
        }
    }

    /// What `PlaceInputs` and `Interpolate` do for a single input, which is what shadings and tint transforms have,
    /// computed the same way, without their bookkeeping for any number of corners.
    void InterpolateOne(double input, double* values) {
        const double encoded = Encoded(Limited(input, FDomain, 0), FDomain[0], FDomain[1], FEncode, 0);
        const double place = encoded > 0 ? std::max(std::min(encoded, FSize[0] - 1), 0.0) : 0;
        const double stride = FOutputValueCount;
        const uint64_t low = Offset(std::trunc(std::floor(place) * stride));
        const double fraction = place - std::floor(place);
        FunctionAllowance::Spend(int64_t{FOutputValueCount} << (fraction != 0 ? 1 : 0));
        ReadSamples(low, values);
        if (fraction == 0) return;
        const uint64_t step = Offset(std::trunc(std::ceil(place) * stride)) - low;
        ReadSamples(low + step, FBlock.data());
        Between(values, FBlock.data(), fraction, values);
    }

    /// An offset beyond the samples stays beyond them, however much is added.
    uint64_t Offset(double offset) const {
        return offset < static_cast<double>(FSampleLimit) ? static_cast<uint64_t>(offset) : FSampleLimit;
    }

    /// Between the samples on both sides of every corner, the first corner innermost. The lowest corners go in blocks
    /// that are read whole and then halved corner by corner, so that the steps do not wait for each other. The blocks
    /// are visited as a binary counter counts, and the value of each waits at the level of its lowest zero bit for the
    /// one that completes it. No sample is read twice, and all outputs of a sample, which lie side by side, go
    /// together.
    void Interpolate(double* values) {
        const size_t count = FCorners.size();
        const size_t inner = std::min(count, FBlockCorners);
        const auto levelAt = [&](size_t level) { return &FLevels[level * FOutputValueCount]; };
        uint64_t offset = FBaseOffset;
        for (uint64_t block = 0;; ++block) {
            InterpolateBlock(offset, inner, values);
            const auto level = inner + static_cast<size_t>(std::countr_one(block));
            for (size_t j = inner; j < level; ++j) Between(levelAt(j), values, FCorners[j].Fraction, values);
            if (level == count) return;
            double* waiting = levelAt(level);
            for (int k = 0; k < FOutputValueCount; ++k) waiting[k] = values[k];
            offset += FCorners[level].Step - (FCorners[level].Below - FCorners[inner].Below);
        }
    }

    /// The `inner` lowest corners from `offset`.
    void InterpolateBlock(uint64_t offset, size_t inner, double* values) {
        const size_t n = FOutputValueCount;
        for (uint64_t corner = 0; corner >> inner == 0; ++corner) {
            ReadSamples(offset, FBlock.data() + corner * n);
            const auto level = static_cast<size_t>(std::countr_one(corner));
            if (level < inner) offset += FCorners[level].Step - FCorners[level].Below;
        }
        for (size_t j = 0; j < inner; ++j) {
            for (size_t pair = 0; pair >> (inner - j - 1) == 0; ++pair)
                Between(FBlock.data() + 2 * pair * n, FBlock.data() + (2 * pair + 1) * n, FCorners[j].Fraction,
                        FBlock.data() + pair * n);
        }
        for (size_t k = 0; k < n; ++k) values[k] = FBlock[k];
    }

    void Between(const double* low, const double* high, double fraction, double* values) const {
        for (int k = 0; k < FOutputValueCount; ++k) values[k] = low[k] + (high[k] - low[k]) * fraction;
    }

    void ReadSamples(uint64_t offset, double* values) const {
        const uint64_t end = offset + FOutputValueCount;
        if (FBitsPerSample == 8 && end <= FSamples.size()) {
            for (int k = 0; k < FOutputValueCount; ++k) values[k] = static_cast<uint8_t>(FSamples[offset + k]);
            return;
        }
        for (int k = 0; k < FOutputValueCount; ++k) values[k] = SampleAt(offset + k);
    }

    double SampleAt(uint64_t index) const {
        if (index >= FSampleLimit) return 0;
        BitReader bits(FSamples);
        bits.SeekBit(index * FBitsPerSample);
        return bits.Peek(FBitsPerSample);
    }

    std::string FSamples;
    int FBitsPerSample;
    TPDFDoubleArray FSize;
    TPDFDoubleArray FEncode;
    TPDFDoubleArray FDecode;
    size_t FInputCount;
    uint64_t FSampleLimit;
    double FHighestSample;
    std::vector<Corner> FCorners;
    uint64_t FBaseOffset = 0;
    std::vector<double> FLevels;  ///< values that wait for their other side, one set for each corner
    size_t FBlockCorners = 0;
    std::vector<double> FBlock;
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
        FunctionAllowance::Spend(FOutputValueCount);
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
        FunctionAllowance::Spend(static_cast<int64_t>(part) + 1);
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
        for (const std::string_view key : kArrayKeys) {
            if (const auto* array = dictionary->Get<TPDFArray>(key)) FNumbers += array->Count();
        }
        if (FNumbers > kMostNumbersInATree) throw ERangeError();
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
    size_t FNumbers = 0;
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
