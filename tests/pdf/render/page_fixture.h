// A page made of hand-written objects, and a renderer that is ready to draw it at one pixel a point.

#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/errors.h"
#include "base/text.h"
#include "pdf/fonts/font_collection.h"
#include "pdf/render/renderer.h"
#include "support/bitmaps.h"

namespace quorio::testing {

class PageFixture : public ::testing::Test {
protected:
    static constexpr int kContentNumber = 99;

    PageFixture() {
        Store.OnIndObjLookup = [this](int number, int) { return Objects[number]; };
        Fonts.Options.InstallFonts = true;
        Renderer.DPI = 72;
    }

    void Define(int number, const std::string& text) { Objects[number] = Store.Decode(text); }

    void DefineStream(int number, const std::string& entries, const std::string& data) {
        Objects[number] = Store.NewStreamWithDict(data, Dictionary(entries));
    }

    pdf::TPDFDictionary* Dictionary(const std::string& entries) {
        return pdf::As<pdf::TPDFDictionary>(Store.Decode("<<" + entries + ">>"));
    }

    /// Renders `content` on a page of `Width` by `Height` points with `Resources` and any further entries.
    Sketch Draw(const std::string& content, const std::string& entries = "") {
        DefineStream(kContentNumber, "", content);
        Renderer.PageDict = Dictionary("/MediaBox [0 0 " + std::to_string(Width) + " " + std::to_string(Height) +
                                       "] /Contents 99 0 R /Resources <<" + Resources + ">>" + entries);
        Renderer.Render();
        return SketchOf(Renderer.Bitmap());
    }

    /// The top row, which is all there is of the usual page.
    std::string Row(const std::string& content, const std::string& entries = "") {
        return Draw(content, entries).at(0);
    }

    int Width = 8;
    int Height = 1;
    std::string Resources;

    pdf::TPDFStructure Store;
    std::map<int, pdf::TPDFObject*> Objects;
    pdf::TPDFFontCollection Fonts;
    pdf::TPDFRenderer Renderer{Fonts};
};

/// Content, and the row that it draws.
struct RowCase {
    std::string Content;
    std::string Expected;
};

}  // namespace quorio::testing
