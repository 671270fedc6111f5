/*
 * Gives an image the object store it needs and turns the result into something a test can compare.
 * The callbacks set in the constructor number the objects that Add brings about, and Rendered
 * writes these behind four fixed ones as a one-page PDF for pdftoppm. Squares and
 * CountDifferentSquares make the pictures and compare them by the centres of their squares.
 */
#include "pdf/images/image_document.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "platform/graphics/image_file.h"
#include "support/bitmaps.h"
#include "support/pdf_text.h"
#include "support/run_tool.h"
#include "support/scratch_folder.h"

namespace quorio::testing {
namespace {

using namespace platform;

/// The catalogue, the page tree, the page and its content come first.
constexpr int kFirstNumber = 5;

}  // namespace

ImageDocument::ImageDocument() {
    // The object is stored before it is numbered, so the first one gets 5 + 1 - 1 = 5 and the
    // lookup finds it at index 0.
    Structure.OnNewIndObj = [this](pdf::TPDFObject& object) {
        Objects.push_back(&object);
        return pdf::TPDFObjectId{kFirstNumber + static_cast<int>(Objects.size()) - 1, 0};
    };
    Structure.OnIndObjLookup = [this](int number, int) { return Objects.at(number - kFirstNumber); };
}

bool ImageDocument::Add(std::string_view file, int options) {
    ViewStream stream(file);
    return Image.NewImageFromStream(stream, options);
}

std::string ImageDocument::Entry(std::string_view key) const {
    const pdf::TPDFObject* value = Image.ImageDictionary()->GetRaw(key);
    return value != nullptr ? value->Output() : "";
}

TBitmap ImageDocument::Rendered() const {
    const std::string width = std::to_string(Image.Width());
    const std::string height = std::to_string(Image.Height());
    // The place in this list is the object's number: these take 1 to 4, and Objects must follow in
    // their own order to match the references already handed out.
    std::vector<std::string> texts{"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                                   "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 " + width + " " +
                                       height + "] /Resources << /XObject << /Im1 " + Image.IndRef()->Output() +
                                       " >> >> >>",
                                   StreamText(width + " 0 0 " + height + " 0 0 cm /Im1 Do")};
    for (const pdf::TPDFObject* object : Objects) texts.push_back(object->Output());

    const ScratchFolder folder;
    const std::string file = folder.Write("image.pdf", PDFText(texts));
    // At 72 dots an inch a page unit is one pixel, so the drawing has the image's own size.
    EXPECT_EQ(RunTool({"pdftoppm", "-r", "72", "-png", "-singlefile", file, folder.Path("page")}).Output, "");
    return DecodeImage(ReadFile(folder.Path("page.png")));
}

TBitmap Squares(int width, int height, bool coloured) {
    Sketch sketch(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The square at x = 8, y = 0 gives 3 * 3 * 7 % 11 = 8, thus letter 3 when coloured and
            // letter 0 when not.
            const int square = (x / kSquare + 2) * (y / kSquare + 3) * 7 % 11;
            sketch[y] += kSketchLetters[square % (coloured ? 5 : 2)];
        }
    }
    return BitmapOf(sketch);
}

int CountDifferentSquares(const TBitmap& actual, const TBitmap& expected) {
    // Keeps the top bit of red, green and blue: 0x80 and 0xFF count as equal, 0x7F and 0x80 do
    // not, and alpha is ignored.
    const auto primaryOf = [](Argb colour) { return colour & 0x808080; };
    int count = 0;
    // A cut-off square counts only if its centre lies inside: a width of 12 samples x = 4 alone, a
    // width of 13 also x = 12.
    for (int y = kSquare / 2; y < expected.Height(); y += kSquare) {
        for (int x = kSquare / 2; x < expected.Width(); x += kSquare) {
            count += primaryOf(actual.Pixel(x, y)) != primaryOf(expected.Pixel(x, y));
        }
    }
    return count;
}

}  // namespace quorio::testing
