#include "pdf/objects/parser.h"

#include <algorithm>
#include <limits>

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
        if (FIsTooDeep) return {FStore.NewNull(), 0};
        return {object != nullptr ? object : FStore.NewNull(), FPosition};
    }

private:
    /// Null, with the position at the offending byte, when no object begins there.
    TPDFObject* ScanObject() {
        if (FIsTooDeep) return nullptr;
        SkipBlanks();
        TPDFObject* object = ScanByFirstByte();
        if (object != nullptr) object->SetChanged(false);
        return object;
    }

    TPDFObject* ScanByFirstByte() {
        const char first = Peek();
        if (IsDigit(first) || first == '-' || first == '.' || IsAtPlusSign()) return ScanNumberOrReference();
        if (Rest().size() < 2) return nullptr;
        switch (first) {
            case '/': return ScanName();
            case '[': return ScanNested(&Parser::ScanArray);
            case '(': return ScanLiteralString();
            case '<': return IsAtDictionary() ? ScanNested(&Parser::ScanDictionary) : ScanHexString();
            default: return ScanKeyword();
        }
    }

    TPDFObject* ScanNested(TPDFObject* (Parser::*scan)()) {
        if (FDepth == kMaxObjectNesting) {
            FIsTooDeep = true;
            return nullptr;
        }
        ++FDepth;
        TPDFObject* container = (this->*scan)();
        --FDepth;
        return container;
    }

    /// A damaged byte or word costs only the entry that holds it; a value without a name is dropped.
    TPDFObject* ScanDictionary() {
        Accept("<<");
        TPDFDictionary* dictionary = FStore.NewDictionary();
        for (Recovery recovery; !IsAt(">>");) {
            TPDFObject* key = ScanObject();
            if (key == nullptr) {
                if (!recovery.SkipJunk(*this)) break;
                continue;
            }
            if (!Is<TPDFName>(key)) continue;
            TPDFObject* value = ScanObject();
            if (value == nullptr) {
                if (IsAt(">>") || !recovery.SkipJunk(*this)) break;
                continue;
            }
            dictionary->SetEntry({As<TPDFName>(key), value});
        }
        Accept(">>");
        return dictionary;
    }

    /// A damaged byte or word is left out.
    TPDFObject* ScanArray() {
        Accept("[");
        TPDFArray* array = FStore.NewArray();
        for (Recovery recovery; !IsAt("]") && !IsAt(">>");) {
            if (TPDFObject* item = ScanObject()) {
                array->Add(item);
            } else if (!recovery.SkipJunk(*this)) {
                break;
            }
        }
        Accept("]");
        return array;
    }

    /// Skips what no object begins with, within bounds: a container that lost its end must not swallow what follows.
    class Recovery {
    public:
        /// False where the object ends, or when there has been too much junk.
        bool SkipJunk(Parser& parser) {
            constexpr int kMaxJunk = 64;
            if (++FJunk > kMaxJunk || parser.FIsTooDeep || parser.Rest().size() < 2) return false;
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
    int FDepth = 0;
    bool FIsTooDeep = false;
};

}  // namespace

TPDFDecoded ParseObject(TPDFStructure& store, std::string_view source) {
    return Parser(store, source).Run();
}

}  // namespace quorio::pdf
