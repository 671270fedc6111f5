// A store that numbers its objects as a document would, and that can show a font on a page to outside judges.

#pragma once

#include <gtest/gtest.h>

#include "base/text.h"
#include "pdf/fonts/writing/font.h"
#include "pdf/objects/structure.h"
#include "support/pdf_text.h"
#include "support/run_tool.h"
#include "support/scratch_folder.h"

namespace quorio::testing {

struct FontBench {
    /// The catalogue, the page tree, the page and its content come before the font's objects.
    static constexpr int kFirstNumber = 5;

    pdf::TPDFStructure Store;
    std::vector<pdf::TPDFObject*> Objects;
    pdf::TPDFFont Font{Store, "F"};
    ScratchFolder Folder;

    FontBench() {
        Store.OnNewIndObj = [this](pdf::TPDFObject& object) {
            Objects.push_back(&object);
            return pdf::TPDFObjectId{kFirstNumber + static_cast<int>(Objects.size()) - 1, 0};
        };
        Store.OnIndObjLookup = [this](int number, int) {
            const size_t index = number - kFirstNumber;
            return index < Objects.size() ? Objects[index] : nullptr;
        };
    }

    void Load(std::string_view dictionary) { Font.PopulateFromIndRef(Store.MakeIndirect(Store.Decode(dictionary))); }

    /// The value at a path like "DescendantFonts/W" below the font; an array on the way stands for its first item.
    pdf::TPDFObject* At(std::string_view path) const {
        pdf::TPDFObject* object = Font.IndRef();
        for (const std::string_view key : Split(path, '/')) {
            if (auto* array = pdf::As<pdf::TPDFArray>(object)) object = array->Get(0);
            object = pdf::Find(object, key);
        }
        return object;
    }

    /// That value in PDF syntax with single blanks, or the content of a stream; empty when it is absent.
    std::string Text(std::string_view path) const {
        const pdf::TPDFObject* object = At(path);
        if (const auto* stream = pdf::As<pdf::TPDFStream>(object)) return stream->GetDecodedStream();
        return object ? ReplaceAll(ReplaceAll(object->Output(), "[ ", "["), " ]", "]") : "";
    }

    /// Saves a page that shows the text, and gives the file's name.
    std::string Show(std::u16string_view text) {
        std::string content = "BT /F 40 Tf 20 40 Td <";
        const std::string codes = Font.GetCharacterCodes(Font.FixWideText(text));
        for (const uint8_t byte : AsBytes(codes)) content += IntToHex(byte, 2);
        Font.UpdateSubsettedFont();
        Font.UpdateUnicodeFont();
        std::vector<std::string> objects = {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
                                            "<</Type/Page/Parent 2 0 R/MediaBox[0 0 500 100]/Contents 4 0 R"
                                            "/Resources<</Font<</F " +
                                                Font.IndRef()->Output() + ">>>>>>",
                                            StreamText(content + "> Tj ET")};
        for (const pdf::TPDFObject* object : Objects) objects.push_back(object->Output());
        return Folder.Write("page.pdf", PDFText(objects));
    }

    /// What another reader finds on that page, with any complaints.
    std::string ReadBack(std::u16string_view text) {
        return std::string(Trim(RunTool({"pdftotext", Show(text), "-"}).Output));
    }

    /// How many dark pixels another reader draws in each tenth of that page's width.
    std::vector<int> Ink(std::u16string_view text) {
        constexpr int kWidth = 500;
        constexpr int kPixels = kWidth * 100;
        const std::string image = RunTool({"pdftoppm", "-q", "-gray", "-r", "72", Show(text)}).Output;
        EXPECT_TRUE(image.starts_with("P5")) << image.substr(0, 200);
        std::vector<int> ink(10);
        const ByteSpan pixels = AsBytes(image).last(kPixels);
        for (int i = 0; i < kPixels; ++i) ink[i % kWidth / 50] += pixels[i] < 128;
        return ink;
    }
};

}  // namespace quorio::testing
