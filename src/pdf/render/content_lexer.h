// Cuts a content stream into tokens, and keeps those that wait for their operator.
//
// Content is never parsed into objects. A token is a view of the text, with its delimiters and escapes, and becomes a
// number only when an operator asks for one. So reading a page allocates next to nothing.
//
// Neither class copies the text: the lexer, its tokens and the operands kept from them borrow it, and it must outlive
// them all. Damaged content throws nothing here; what cannot be read is cut into tokens all the same.

#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "pdf/canvas/xform.h"
#include "pdf/objects/numbers.h"

namespace quorio::pdf {

class ContentLexer {
public:
    explicit ContentLexer(std::string_view text = {}) : FText(text) {}

    /// A whole string or dictionary is one token, and so is each bracket of an array. Empty at the end of the text.
    std::string_view NextContentToken();

    std::string_view Text() const { return FText; }

    /// The number of bytes read.
    size_t Position() const { return FPosition; }
    void SkipTo(size_t position) { FPosition = std::min(position, FText.size()); }

private:
    std::string_view FText;
    size_t FPosition = 0;
};

/// Operators take what they need from the top. A missing operand is empty, or 0.
class ContentOperands {
public:
    /// The operands that come before an operator are its own, and no later operator sees them.
    void Clear() { FTokens.clear(); }

    void PushOperand(std::string_view token) {
        if (FTokens.size() == kMostOperands) FTokens.erase(FTokens.begin(), FTokens.begin() + kMostOperands / 2);
        FTokens.push_back(token);
    }

    std::string_view PopOperand() {
        if (FTokens.empty()) return {};
        const std::string_view token = FTokens.back();
        FTokens.pop_back();
        return token;
    }

    double PopNumber() { return ParsePDFReal(PopOperand()); }

    /// The last of `numbers` comes from the top.
    void PopNumbers(std::span<double> numbers);
    PointF PopPoint();
    TPDFXForm PopMatrix();

    /// Takes as many of the top `count` operands as there are. The span stays valid until the next call of
    /// `PopOperands`.
    std::span<const std::string_view> PopOperands(size_t count);

private:
    /// Operands without an operator pile up; at this height the older half is forgotten.
    static constexpr size_t kMostOperands = size_t{1} << 20;

    std::vector<std::string_view> FTokens;
    std::vector<std::string_view> FTaken;
};

}  // namespace quorio::pdf
