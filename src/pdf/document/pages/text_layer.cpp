/*
 * Cuts page content into operations and copies each to the graphics half, the text half or both.
 * OperationReader walks the content once and hands out views into it, so the content must outlive
 * the reader. SplitContentText sorts the operations by operator name into strings of their own,
 * which SplitPageText then writes back as two layers.
 */
#include "pdf/document/pages/text_layer.h"

#include <algorithm>

#include "base/text.h"
#include "pdf/images/inline_image.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

/// Cuts content into operations: an operator with its operands, or a whole inline image.
class OperationReader {
public:
    explicit OperationReader(std::string_view content) : FContent(content), FInlineImages(content) {}

    /// False when no operator is left.
    bool Next() {
        // Operands gathered from here on belong to the next operator. Operands that follow the
        // last operator are dropped, since no operation is completed for them.
        const size_t start = FPosition;
        while (FPosition < FContent.size()) {
            Operator = NextToken();
            if (!IsOperator(Operator)) continue;
            if (Operator == "BI") {
                TPDFInlineImage image;
                // Image data is binary and may look like operators, so it must not go through
                // NextToken.
                FInlineImages.Read(FPosition, image);
            }
            Operation = Trim(FContent.substr(start, FPosition - start));
            return true;
        }
        return false;
    }

    std::string_view Operator;
    std::string_view Operation;

private:
    static bool IsOperator(std::string_view token) {
        const char first = token.front();
        const bool isNumber = IsDigit(first) || first == '+' || first == '-' || first == '.';
        return IsPDFRegular(first) && !isNumber && token != "true" && token != "false" && token != "null";
    }

    // Gives at least 1, also for white space, so that Next moves on with each token. An unclosed
    // comment or hex string gives npos, with which substr takes all that is left.
    static size_t TokenLength(std::string_view rest) {
        if (rest.front() == '(') {
            const size_t length = LiteralStringLength(rest);
            return length != 0 ? length : rest.size();
        }
        if (rest.front() == '%') return rest.find_first_of("\r\n");
        if (rest.starts_with("<<")) return 2;
        if (rest.front() == '<') return rest.find('>');
        if (rest.front() != '/' && !IsPDFRegular(rest.front())) return 1;
        return static_cast<size_t>(std::find_if_not(rest.begin() + 1, rest.end(), IsPDFRegular) - rest.begin());
    }

    std::string_view NextToken() {
        const std::string_view rest = FContent.substr(FPosition);
        const std::string_view token = rest.substr(0, TokenLength(rest));
        FPosition += token.size();
        return token;
    }

    std::string_view FContent;
    InlineImageReader FInlineImages;
    size_t FPosition = 0;
};

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

void AppendLine(std::string& content, std::string_view line) {
    content += line;
    content += '\n';
}

}  // namespace

SplitContent SplitContentText(std::string_view content) {
    SplitContent split;
    for (OperationReader reader(content); reader.Next();) {
        const std::string_view name = reader.Operator;
        // The text state stays with the graphics too, since forms inherit it.
        if (!IsOneOf(name, {"BT", "ET", "Td", "TD", "Tm", "T*", "Tj", "TJ", "'", "\""})) {
            AppendLine(split.Graphics, reader.Operation);
        }
        // Path operators go to both halves, so the text half must end each path without painting
        // it: "0 0 9 9 re f" stays whole in the graphics and becomes "0 0 9 9 re", "n" in the
        // text.
        if (IsOneOf(name, {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*"})) {
            AppendLine(split.Text, "n");  // the path may be a clip as well
        } else if (!IsOneOf(name, {"Do", "sh", "BI"})) {
            AppendLine(split.Text, reader.Operation);
        }
    }
    return split;
}

void SplitPageText(TPDFPageTree& pages) {
    if (!pages.CombineLayers()) return;
    SplitContent split = SplitContentText(pages.ExtractContent());
    pages.SetContent(std::move(split.Graphics));
    // The graphics must be set before this, as the second SetContent is meant for the new layer.
    pages.NewLayer();
    pages.SetContent(std::move(split.Text));
    pages.Compress();
}

}  // namespace quorio::pdf
