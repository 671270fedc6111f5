/*
 * Builds PDF functions from dictionary text, runs them on chosen inputs and compares the numbers
 * with values worked out by hand. The fixture's store decodes the text, Build hands the result to
 * the factory as a stream, and Evaluate and Calculate run what comes back. Other tests call the
 * factory for what it must refuse, limit what evaluation may cost through a scoped
 * FunctionAllowance, or reach functions through a soft mask's transfer function.
 */
#include "pdf/colour/function.h"

#include <gmock/gmock.h>

#include "base/errors.h"
#include "pdf/colour/function_allowance.h"
#include "pdf/colour/soft_mask.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

using Numbers = TPDFDoubleArray;
using ::testing::DoubleNear;
using ::testing::Pointwise;

class Functions : public ::testing::Test {
protected:
    TPDFDictionary* Dictionary(const std::string& entries) {
        return As<TPDFDictionary>(store.Decode("<<" + entries + ">>"));
    }

    std::unique_ptr<TPDFFunction> Build(const std::string& entries, const std::string& data = "") {
        return TPDFFunction::FunctionFactory(store.NewStreamWithDict(data, Dictionary(entries)));
    }

    // A refused function leaves the outputs empty. Pointwise also compares lengths, so the test
    // then fails with a message instead of calling through null.
    Numbers Evaluate(const std::string& entries, const std::string& data, const Numbers& inputs) {
        Numbers outputs;
        if (const auto function = Build(entries, data)) function->RunFunction(inputs, outputs);
        return outputs;
    }

    // The program starts with 0.7 on its stack, and the two ranges ask for two results, each
    // clamped to -999 to 999. A program that leaves its input alone thus shows it as 0.7.
    Numbers Calculate(const std::string& program) {
        return Evaluate("/FunctionType 4 /Domain [0 1] /Range [-999 999 -999 999]", program, {0.7});
    }

    TPDFStructure store;
};

TEST_F(Functions, InterpolateAndStitch) {
    const std::string ramp = "<</FunctionType 2 /Domain [0 1] /C0 [1 0] /C1 [0 1] /N 2>>";
    const std::string stitched =
        "/FunctionType 3 /Domain [0 1] /Bounds [.5] /Encode [0 1 0 1] /Functions [" + ramp + ramp + "]";
    const std::string table = "/FunctionType 0 /Range [0 255] ";
    // The byte 0x0F holds the 4-bit samples 0 and 15, so 0.2 gives 3, and 3/15 of 255 is 51. In
    // the table of three inputs the first varies fastest: 9 is clamped to 1, and the result is
    // halfway between samples 6 and 24. The table of four billion samples has one byte of data,
    // and what lies beyond it reads as 0.
    const std::tuple<std::string, std::string, Numbers, Numbers> cases[] = {
        {table + "/Domain [0 1] /Size [2] /BitsPerSample 4", "\x0F", {0.2}, {51}},
        {table + "/Domain [0 1 0 1 0 1] /Size [2 2 2] /BitsPerSample 8", "\1\2\3\4\5\6\7\x18", {1, 0.5, 9}, {15}},
        {table + "/Domain [0 1] /Size [4000000000] /BitsPerSample 8", "\1", {1}, {0}},
        {stitched, "", {0.5}, {0, 1}},
        {stitched, "", {0.75}, {0.75, 0.25}},
        // Inputs outside the domain are clamped into it, so that the colour is the nearest end's, never left unset.
        {stitched, "", {-3}, {1, 0}},
        {stitched, "", {7}, {0, 1}},
    };
    for (const auto& [entries, data, inputs, outputs] : cases)
        EXPECT_THAT(Evaluate(entries, data, inputs), Pointwise(DoubleNear(1e-9), outputs)) << entries;
}

// A table of one input, as shadings have, takes a road of its own; a second input that stays on its only sample leads
// the same table down the road for any number, which must give the very same numbers.
TEST_F(Functions, ATableOfOneInputGivesWhatTheRoadForManyGives) {
    std::string samples;
    for (int i = 0; i < 600; ++i) samples += static_cast<char>(i * 37 % 256);
    // Both encodings that leave the table are covered: [50 3] runs backwards from one past the
    // last sample, 49, and [0 900] goes far beyond it. The last table needs 150 bytes for its 50
    // samples of three, but gets 100.
    const std::tuple<std::string, std::string, std::string, size_t> tables[] = {
        {"/Range [0 1 0 1 0 1] /BitsPerSample 8 /Decode [0 1 1 0 0 .5]", "", "", 600},
        {"/Range [-1 1 0 9] /BitsPerSample 16 /Decode [-2 2 0 9]", "/Encode [2 40]", "/Encode [2 40 0 0]", 600},
        {"/Range [0 1 0 1 0 1] /BitsPerSample 4", "/Encode [50 3]", "/Encode [50 3 0 0]", 600},
        {"/Range [0 1 0 1 0 1 0 1] /BitsPerSample 8", "/Encode [0 900]", "/Encode [0 900 0 0]", 600},
        {"/Range [0 1 0 1 0 1] /BitsPerSample 8", "", "", 100},  // the samples end early
    };
    int compared = 0;
    for (const auto& [entries, oneEncode, manyEncode, length] : tables) {
        const std::string data = samples.substr(0, length);
        const auto one = Build("/FunctionType 0 /Domain [-.5 2] /Size [50] " + entries + oneEncode, data);
        const auto many = Build("/FunctionType 0 /Domain [-.5 2 0 1] /Size [50 1] " + entries + manyEncode, data);
        ASSERT_TRUE(one && many) << entries;
        Numbers fromOne;
        Numbers fromMany;
        // A step of 1/64 is exact in binary, so no rounding builds up. The inputs start below the
        // domain and end above it, 225 for each of the five tables, which makes the 1125
        // comparisons that the count at the end guards.
        for (double input = -1; input <= 2.5; input += 1.0 / 64) {
            one->RunFunction(Numbers{input}, fromOne);
            many->RunFunction(Numbers{input, 0.75}, fromMany);
            ASSERT_EQ(fromOne, fromMany) << entries << " at " << input;
            ++compared;
        }
    }
    EXPECT_GT(compared, 1000);
}

TEST_F(Functions, UnsoundOnesAreNotBuilt) {
    // In order: a type that PDF does not define, a table without its bits per sample, two inputs
    // with one size, a ramp without a domain, a null part, and stitching without parts.
    for (const char* entries :
         {"/FunctionType 1", "/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2]",
          "/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2] /BitsPerSample 8", "/FunctionType 2 /C0 [0 0]",
          "/FunctionType 3 /Domain [0 1] /Functions [null]", "/FunctionType 3 /Domain [0 1]"}) {
        EXPECT_EQ(Build(entries), nullptr) << entries;
    }
    // A parser that recursed for each brace without a limit would run out of stack here.
    EXPECT_EQ(Build("/FunctionType 4", std::string(100'000, '{')), nullptr);

    // Each part keeps its own copy of the arrays of one shared ramp.
    std::string zeros;
    // The two arrays of the ramp hold 5000 numbers together. A hundred parts therefore copy
    // 500,000 numbers, which is accepted, and a thousand copy five million, which is not, though
    // the ramp stands in the file once.
    for (int i = 0; i < 2500; ++i) zeros += "0 ";
    TPDFDictionary* ramp = Dictionary("/FunctionType 2 /Domain [0 1] /C0 [" + zeros + "] /C1 [" + zeros + "]");
    const auto stitched = [&](int parts) {
        std::string bounds;
        std::string encode;
        // One bound fewer than there are parts, and two encode values for each part, keep the
        // dictionary well formed, so that only its size can be the reason for a refusal.
        for (int i = 1; i < parts; ++i) bounds += std::to_string(1.0 * i / parts) + " ";
        for (int i = 0; i < parts; ++i) encode += "0 1 ";
        TPDFDictionary* function =
            Dictionary("/FunctionType 3 /Domain [0 1] /Functions [] /Bounds [" + bounds + "] /Encode [" + encode + "]");
        for (int i = 0; i < parts; ++i) function->Get<TPDFArray>("Functions")->Add(ramp);
        return TPDFFunction::FunctionFactory(function);
    };
    EXPECT_NE(stitched(100), nullptr);
    EXPECT_EQ(stitched(1000), nullptr);

    // The function is its own part, so a factory that followed parts without a check would never
    // come to an end.
    TPDFDictionary* circular = Dictionary("/FunctionType 3 /Domain [0 1] /Functions []");
    circular->Get<TPDFArray>("Functions")->Add(circular);
    EXPECT_EQ(TPDFFunction::FunctionFactory(circular), nullptr);
}

TEST_F(Functions, ProgramsCalculate) {
    // Of the stack's values the top two come out. Rolling three values by -2147483647 equals
    // rolling by -1, as 2147483646 divides by 3, so 1 2 3 becomes 2 3 1. An unknown word ends the
    // program with what the stack holds by then, and popping an empty stack gives zeros.
    const std::pair<const char*, Numbers> cases[] = {
        {" \n{dup .5 gt{1}{0}ifelse}", {0.7, 1}}, {"{ false {5} {6 true {1 add} if} ifelse false not }", {7, 1}},
        {"{ -1 1 atan 90 sin }", {315, 1}},       {"{ 16 -2 bitshift -7 2 mod }", {4, -1}},
        {"{ 1 2 3 3 -2147483647 roll }", {3, 1}}, {"{ 1 2 2 copy 2 index exch }", {2, 2}},
        {"{ 2.5 round 5000 }", {2, 999}},         {"{ 3 misspelt 4 }", {0.7, 3}},
        {"{ 3 true {4} ifelse }", {3, 1}},        {"{ pop pop }", {0, 0}},
    };
    for (const auto& [program, outputs] : cases)
        EXPECT_THAT(Calculate(program), Pointwise(DoubleNear(1e-9), outputs)) << program;
    // Unlike the surplus pops above, these must throw: division by zero, a logarithm of zero, and
    // operators that ask for more values than the stack has or for a negative number of them.
    for (const char* program :
         {"{0 div}", "{0 ln}", "{1 0 idiv}", "{pop dup}", "{-1 copy}", "{5 1 roll}", "{1 index}"}) {
        EXPECT_THROW(Calculate(program), EMathError) << program;
    }
}

/// Sixteen inputs, each between two samples: 65,536 samples to read, of which the upper half are 255.
TEST_F(Functions, ATableOfManyInputsSpendsTheTasksAllowance) {
    std::string domain;
    std::string size;
    for (int i = 0; i < 16; ++i) domain += "0 1 ", size += "2 ";
    const auto table =
        Build("/FunctionType 0 /Range [0 1] /BitsPerSample 8 /Domain [" + domain + "] /Size [" + size + "]",
              std::string(1 << 15, '\0') + std::string(1 << 15, '\xFF'));
    ASSERT_NE(table, nullptr);
    Numbers between(16, 0.5);
    // The last input varies slowest and so chooses between the halves of zeros and of 255. At 0.25
    // the result is 0.25, whatever the other fifteen inputs are.
    between.back() = 0.25;
    const Numbers onASample(16, 1);
    Numbers outputs;

    const auto program = Build("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 1 add 2 div }");
    {
        // At one unit a sample, three full runs of 65,536 would just fit. The third throws because
        // the two thousand cheap runs before it were charged as well.
        FunctionAllowance allowance(3 << 16);
        const FunctionAllowance inner(1 << 30);  // adds nothing to the outer one
        table->RunFunction(between, outputs);
        EXPECT_THAT(outputs, Pointwise(DoubleNear(1e-12), Numbers{0.25}));
        table->RunFunction(between, outputs);
        for (int i = 0; i < 1000; ++i) table->RunFunction(onASample, outputs);
        for (int i = 0; i < 1000; ++i) program->RunFunction(onASample, outputs);
        EXPECT_THROW(table->RunFunction(between, outputs), EFunctionCost);
        EXPECT_THROW(program->RunFunction(onASample, outputs), EFunctionCost);
    }
    // The allowance ended with its scope, so the same table can be run again.
    table->RunFunction(between, outputs);
    EXPECT_THAT(outputs, Pointwise(DoubleNear(1e-12), Numbers{0.25}));
}

TEST_F(Functions, ASoftMaskKeepsOnlyWhatFitsIt) {
    TEngineSoftmask mask;
    const std::pair<const char*, TEngineSoftmaskType> kinds[] = {{"/S /Luminosity", TEngineSoftmaskType::ptLuminosity},
                                                                 {"/S /Alpha", TEngineSoftmaskType::ptAlpha},
                                                                 {"/S /luminosity", TEngineSoftmaskType::ptAlpha},
                                                                 {"/S (Luminosity)", TEngineSoftmaskType::ptAlpha},
                                                                 {"", TEngineSoftmaskType::ptAlpha}};
    // One mask is populated again and again, so no kind may survive from the round before. Only
    // the name /Luminosity counts: other capitals, a string or a missing entry all mean alpha.
    for (const auto& [entries, kind] : kinds) {
        mask.Populate(Dictionary(entries));
        EXPECT_EQ(mask.SoftmaskType(), kind) << entries;
    }
    mask.Populate(nullptr);
    EXPECT_EQ(mask.SoftmaskType(), TEngineSoftmaskType::ptAlpha);
    mask.Populate(Dictionary("/S /Luminosity /BC [0 .5] /TR <</FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0]>>"));
    EXPECT_EQ(mask.GetBCArray(1), 0.5);
    EXPECT_EQ(mask.GetFunctionValue(0.25), 0.75);
    // An alpha mask takes no backdrop colour, and a transfer function with two results does not
    // fit, so 0.25 passes unchanged. The backdrop and function of the mask before must be gone
    // too.
    mask.Populate(Dictionary("/S /Alpha /BC [1] /TR <</FunctionType 2 /Domain [0 1] /C0 [1 1] /C1 [0 0]>>"));
    EXPECT_EQ(mask.GetBCLength(), 0);
    EXPECT_EQ(mask.GetFunctionValue(0.25), 0.25);
}

}  // namespace
}  // namespace quorio::pdf
