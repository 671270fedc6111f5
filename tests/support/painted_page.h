// A blank US Letter page to paint on, and what independent readers make of it.

#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "base/text.h"
#include "pdf/document/document.h"
#include "pdf/document/document_writer.h"
#include "pdf/document/pages/page_painter.h"
#include "pdf/document/pages/resources.h"
#include "pdf/document/painter/text_state.h"
#include "pdf/fonts/standard_fonts.h"
#include "pdf/fonts/writing/font.h"
#include "support/run_tool.h"
#include "support/scratch_folder.h"

namespace quorio::testing {

/// In page coordinates.
struct FoundWord {
    std::string Text;
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

/// Courier 10 is selected as /F1, so every character is 6 points wide.
class PaintedPage : public ::testing::Test {
protected:
    PaintedPage() : Pen(StartPage()) { SelectFont(Pen, StandardFont("Courier"), 10); }

    pdf::TPDFFont* StandardFont(std::string_view name) {
        return AddFont(
            [&](pdf::TPDFFont& font) { font.NewStandardFont(name, static_cast<int>(pdf::FindStandardFont(name))); });
    }

    /// Embedded, with two bytes to a character.
    pdf::TPDFFont* TwoByteFont(std::u16string_view characters) {
        return AddFont(
            [&](pdf::TPDFFont& font) { EXPECT_TRUE(font.NewSubsettedTrueTypeFont("Arial", characters, {})); });
    }

    template <class Maker>
    pdf::TPDFFont* AddFont(Maker make) {
        pdf::TPDFFont& font = FFonts.emplace_back(Document.Structure(), "F" + std::to_string(FFonts.size() + 1));
        make(font);
        UseFont(Document.PageTree(), font.Name(), font.IndRef());
        return &font;
    }

    /// What has reached the page since the last call, with "|" between the lines.
    std::string Written() {
        const std::string content = Document.PageTree().ExtractContent();
        return ReplaceAll(Trim(content.substr(std::exchange(FSeen, content.size()))), "\n", "|");
    }

    /// In the order in which they were drawn.
    std::vector<FoundWord> Words() {
        const std::string listing = RunTool({"pdftotext", "-bbox", "-raw", Save(), "-"}).Output;
        std::vector<FoundWord> words;
        for (const std::string_view line : SplitLines(listing)) {
            if (!Contains(line, "<word ")) continue;
            const auto fields = Split(line, '"');
            const auto number = [&](size_t index) { return ParseDouble(fields[index]).value(); };
            words.push_back({std::string(fields[8].substr(1, fields[8].find('<') - 1)), number(1),
                             pdf::kDefaultPageHeight - number(3), number(5), pdf::kDefaultPageHeight - number(7)});
        }
        return words;
    }

    /// The name of a picture of the page's lower left quarter.
    std::string Picture() {
        RunTool({"pdftoppm", "-r", "216", "-y", "1188", "-W", "918", "-gray", "-png", "-singlefile", Save(),
                 FFolder.Path("page")});
        return FFolder.Path("page.png");
    }

    pdf::TPDFDocument Document;
    pdf::TPDFPainter& Pen;

private:
    pdf::TPDFPainter& StartPage() {
        Document.CreateBlank();
        return Painter(Document.PageTree());
    }

    std::string Save() {
        const pdf::PainterState settings = Pen.GetState();  // saving selects the page anew
        const std::string file = SaveToString(Document);
        Pen.SetState(settings);
        return FFolder.Write("page.pdf", file);
    }

    ScratchFolder FFolder;
    std::deque<pdf::TPDFFont> FFonts;
    size_t FSeen = 0;
};

}  // namespace quorio::testing
