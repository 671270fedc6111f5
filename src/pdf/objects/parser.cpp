#include "pdf/objects/parser.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "pdf/objects/numbers.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

/// 0, which names no object, for a number that cannot be an object or generation number.
int ToReferenceNumber(double value) {
    const bool fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(value) : 0;
}

class Parser {
public:
    Parser(TPDFStructure& store, std::string_view source) : FStore(store), FSource(source) {}

    TPDFDecoded Run() {
        TPDFObject* object = ScanObject();
        return {object != nullptr ? object : FStore.NewNull(), FPosition};
    }

private:
    /// Skips what no object begins with, within bounds: a container that lost its end must not swallow what follows.
    class Recovery {
    public:
        /// False where the object ends, or when there has been too much junk.
        bool SkipJunk(Parser& parser) {
            constexpr int kMaxJunk = 64;
            if (++FJunk > kMaxJunk || parser.Rest().size() < 2) return false;
            const size_t start = parser.FPosition;
            parser.SkipWhile(IsPDFRegular);
            const std::string_view word = parser.Since(start);
            if (word.empty()) return IsPDFDelimiter(parser.Peek()) && parser.SkipStrayDelimiter();
            if (word != "endobj" && word != "stream" && word != "endstream" && word != "obj") return true;
            // The object ends before the keyword, where the search for its stream data begins.
            parser.FPosition = start;
            return false;
        }

    private:
        int FJunk = 0;
    };

    /// Null, with the position at the offending byte, when no object begins there. The containers that are open are
    /// kept on a stack of their own, not in calls, so that however deeply a file nests them only the limit stops it.
    TPDFObject* ScanObject() {
        std::vector<OpenContainer> open;
        while (true) {
            TPDFObject* object = nullptr;
            if (!open.empty() && open.back().IsAtEnd(*this)) {
                object = open.back().Close(*this);
                open.pop_back();
            } else {
                SkipBlanks();
                if (std::ssize(open) == kMaxObjectNesting && IsAtContainer()) {
                    SkipContainer();
                    object = FStore.NewNull();
                } else if (OpenContainer container; container.Begin(*this)) {
                    open.push_back(container);
                    continue;
                } else {
                    object = ScanByFirstByte();
                }
                if (object != nullptr) object->SetChanged(false);
            }
            if (open.empty()) return object;
            open.back().Take(*this, object);
        }
    }

    bool IsAtContainer() const { return (Peek() == '[' && Rest().size() >= 2) || IsAtDictionary(); }

    /// Passes over the container that begins at the position, with all that it holds, to where it ends, or to the end
    /// of the source.
    void SkipContainer() {
        for (int depth = 0; FPosition < FSource.size();) {
            const char byte = Peek();
            if (byte == '(') {
                const size_t length = LiteralStringLength(Rest());
                FPosition = length > 0 ? FPosition + length : FSource.size();
            } else if (byte == '%') {
                SkipWhile([](char inComment) { return inComment != '\r' && inComment != '\n'; });
            } else if (byte == '[' || (byte == '<' && Peek(1) == '<')) {
                ++depth;
                FPosition += byte == '[' ? 1 : 2;
            } else if (byte == ']' || (byte == '>' && Peek(1) == '>')) {
                FPosition += byte == ']' ? 1 : 2;
                if (--depth == 0) return;
            } else if (byte == '<') {
                SkipWhile([](char inHex) { return inHex != '>'; });
                if (FPosition < FSource.size()) ++FPosition;
            } else {
                ++FPosition;
            }
        }
    }

    /// Any object but an array or a dictionary.
    TPDFObject* ScanByFirstByte() {
        const char first = Peek();
        if (IsDigit(first) || first == '-' || first == '.' || IsAtPlusSign()) return ScanNumberOrReference();
        if (Rest().size() < 2) return nullptr;
        switch (first) {
            case '/': return ScanName();
            case '(': return ScanLiteralString();
            case '<': return ScanHexString();
            default: return ScanKeyword();
        }
    }

    /// An array or a dictionary that has begun and not yet ended. In a dictionary a damaged byte or word costs only the
    /// entry that holds it, and a value without a name is dropped; in an array a damaged byte or word is left out.
    class OpenContainer {
    public:
        /// Begins the container that starts at the position, if one does.
        bool Begin(Parser& parser) {
            if (parser.Rest().size() >= 2 && parser.Accept("[")) {
                FArray = parser.FStore.NewArray();
            } else if (parser.IsAtDictionary() && parser.Accept("<<")) {
                FDictionary = parser.FStore.NewDictionary();
            }
            return FArray != nullptr || FDictionary != nullptr;
        }

        /// Whether the container ends before the position, where it has run into its own end or another's.
        bool IsAtEnd(Parser& parser) {
            if (FHasEnded) return true;
            if (FArray != nullptr) return parser.IsAt("]") || parser.IsAt(">>");
            return FKey == nullptr && parser.IsAt(">>");
        }

        /// Takes the next item, or the next key or value; null where no object began.
        void Take(Parser& parser, TPDFObject* object) {
            if (FArray != nullptr) {
                if (object != nullptr) {
                    FArray->Add(object);
                } else {
                    FHasEnded = !FRecovery.SkipJunk(parser);
                }
            } else if (FKey == nullptr) {
                if (object == nullptr) {
                    FHasEnded = !FRecovery.SkipJunk(parser);
                } else {
                    FKey = As<TPDFName>(object);
                }
            } else {
                TPDFName* key = std::exchange(FKey, nullptr);
                if (object != nullptr) {
                    FDictionary->SetEntry({key, object});
                } else {
                    FHasEnded = parser.IsAt(">>") || !FRecovery.SkipJunk(parser);
                }
            }
        }

        /// Passes the container's end, where it has one, and gives the container.
        TPDFObject* Close(Parser& parser) {
            TPDFObject* container = FArray != nullptr ? static_cast<TPDFObject*>(FArray) : FDictionary;
            parser.Accept(FArray != nullptr ? "]" : ">>");
            container->SetChanged(false);
            return container;
        }

    private:
        TPDFArray* FArray = nullptr;
        TPDFDictionary* FDictionary = nullptr;
        TPDFName* FKey = nullptr;  ///< of the value to come
        Recovery FRecovery;
        bool FHasEnded = false;
    };

    /// A closing bracket or brace that closes nothing here; but ">>" always closes a dictionary.
    bool SkipStrayDelimiter() {
        const char byte = Peek();
        if (byte == '>' && Peek(1) == '>') return false;
        if (byte != ')' && byte != '>' && byte != ']' && byte != '}' && byte != '{') return false;
        ++FPosition;
        return true;
    }

    /// After white space.
    bool IsAt(std::string_view text) {
        SkipBlanks();
        return Rest().starts_with(text);
    }

    TPDFObject* ScanKeyword() {
        if (AcceptWord("true")) return FStore.NewBoolean(true);
        if (AcceptWord("false")) return FStore.NewBoolean(false);
        if (AcceptWord("null")) return FStore.NewNull();
        return nullptr;
    }

    TPDFObject* ScanNumberOrReference() {
        const std::string_view text = TakeNumber();
        const double value = text.find('E') != std::string_view::npos ? PDFStrToFloatExp(text) : PDFStrToFloat(text);
        if (text.find('.') == std::string_view::npos) {
            if (const auto genNum = AcceptReferenceTail()) {
                return FStore.NewIndirectRef(ToReferenceNumber(value), *genNum);
            }
        }
        return FStore.NewNumeric(value);
    }

    std::string_view TakeNumber() {
        const size_t start = FPosition;
        if (Peek() == '-' || Peek() == '+') ++FPosition;
        SkipUnsignedNumber();
        if (Peek() == 'E') {
            SkipWhile([](char byte) { return IsDigit(byte) || byte == '.' || byte == '-' || byte == 'E'; });
        }
        return Since(start);
    }

    void SkipUnsignedNumber() {
        SkipWhile(IsDigit);
        if (Accept(".")) SkipWhile(IsDigit);
    }

    /// Reads the "0 R" that makes a reference of the number before it, and gives the generation.
    std::optional<int> AcceptReferenceTail() {
        const size_t afterNumber = FPosition;
        SkipBlanks();
        if (IsDigit(Peek())) {
            const size_t start = FPosition;
            SkipUnsignedNumber();
            const std::string_view generation = Since(start);
            SkipBlanks();
            if (Accept("R")) return ToReferenceNumber(PDFStrToFloat(generation));
        }
        FPosition = afterNumber;
        return std::nullopt;
    }

    TPDFObject* ScanLiteralString() {
        const std::string_view text = Rest().substr(0, LiteralStringLength(Rest()));
        if (text.empty()) return nullptr;
        FPosition += text.size();
        return FStore.NewString(DecodeString(text, LineEnds::ToLineFeed));
    }

    TPDFObject* ScanHexString() {
        // The last byte of the source closes a string that nothing else does.
        const std::string_view text = Rest().substr(0, std::min(Rest().find('>'), Rest().size() - 1));
        FPosition += text.size() + 1;
        return FStore.NewString(DecodeHexDigits(text), TPDFStringMode::smHex);
    }

    TPDFObject* ScanName() {
        const size_t start = ++FPosition;
        SkipWhile(IsPDFRegular);
        const std::string_view text = Since(start);
        return text.find('#') == std::string_view::npos ? FStore.NewName(text) : FStore.NewName(UnescapeName(text));
    }

    /// Skips white space and comments, but never the last byte of the source.
    void SkipBlanks() {
        bool isInComment = false;
        for (; FPosition + 1 < FSource.size(); ++FPosition) {
            const char byte = FSource[FPosition];
            isInComment = byte == '%' || (isInComment && byte != '\r' && byte != '\n');
            if (!isInComment && !IsPDFWhiteSpace(byte)) return;
        }
    }

    template <class Predicate>
    void SkipWhile(Predicate matches) {
        while (FPosition < FSource.size() && matches(FSource[FPosition])) ++FPosition;
    }

    bool Accept(std::string_view text) {
        if (!Rest().starts_with(text)) return false;
        FPosition += text.size();
        return true;
    }

    bool AcceptWord(std::string_view word) { return !IsPDFRegular(Peek(word.size())) && Accept(word); }

    bool IsAtPlusSign() const { return Peek() == '+' && (IsDigit(Peek(1)) || Peek(1) == '.'); }
    bool IsAtDictionary() const { return Peek(1) == '<' && Rest().size() >= std::string_view("<<>>").size(); }

    /// Beyond the end there is white space.
    char Peek(size_t ahead = 0) const { return FPosition + ahead < FSource.size() ? FSource[FPosition + ahead] : '\0'; }
    std::string_view Rest() const { return FSource.substr(FPosition); }
    std::string_view Since(size_t start) const { return FSource.substr(start, FPosition - start); }

    TPDFStructure& FStore;
    std::string_view FSource;
    size_t FPosition = 0;
};

}  // namespace

TPDFDecoded ParseObject(TPDFStructure& store, std::string_view source) {
    return Parser(store, source).Run();
}

}  // namespace quorio::pdf
