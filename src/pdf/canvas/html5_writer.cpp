/*
 * Writes an HTML page in three stages: the constructor opens a script function, Call and Paint
 * append statements to its body, and Finish closes the function and adds the canvas element. Calls
 * must come in that order, with Finish once at the end, because each piece goes straight to the
 * stream.
 */
#include "pdf/canvas/html5_writer.h"

#include <array>
#include <charconv>
#include <cmath>

#include "base/text.h"
#include "platform/graphics/argb.h"

namespace quorio::pdf {

std::string HTML5Number(double number) {
    // Three decimals are kept, so 12.34567 becomes 12.346.
    const double rounded = std::rint(number * 1000) / 1000;
    // The comparison also catches negative zero: -0.0001 gives 0, not -0. Infinities and NaN,
    // which are no JavaScript literals, become 0 too.
    if (rounded == 0 || !std::isfinite(rounded)) return "0";
    std::array<char, 320> text{};  // room for the largest double without an exponent
    return {text.data(), std::to_chars(text.begin(), text.end(), rounded, std::chars_format::fixed).ptr};
}

std::string HTML5HexColor(uint32_t value) {
    constexpr int kDigits = 6;
    // Alpha 0 keeps the value within six digits: red, 0x000000FF, gives FF0000.
    return IntToHex(platform::FromColorRef(value, 0), kDigits);
}

Html5Writer::Html5Writer(Stream& target) : FTarget(target) {
    HTML5Write(
        "<!DOCTYPE html><html><head><script type=\"text/javascript\">\r\n"
        "function drawPage() {\r\n"
        "  var canvas = document.getElementById(\"page\");\r\n"
        "  if (canvas.getContext) {\r\n"
        "    var ctx = canvas.getContext(\"2d\");\r\n");
}

void Html5Writer::Call(std::string_view method, std::initializer_list<double> arguments) {
    std::string list;
    // With moveTo and the arguments 1 and 2.5, the statement written is ctx.moveTo(1,2.5);
    for (const double argument : arguments) list += (list.empty() ? "" : ",") + HTML5Number(argument);
    HTML5Write("ctx." + std::string(method) + "(" + list + ");");
}

void Html5Writer::Paint(std::string_view method, uint32_t colour) {
    HTML5Write("ctx." + std::string(method) + "Style = \"#" + HTML5HexColor(colour) + "\";");
    Call(method);
}

void Html5Writer::Finish(int width, int height) {
    // The canvas element follows the script that looks it up, which works because drawPage runs
    // only once the body has loaded.
    HTML5Write("  }\r\n}\r\n</script>\r\n</head><body onload=\"drawPage()\">\r\n<canvas id=\"page\" width=\"" +
               std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"></canvas>\r\n</body></html>");
}

}  // namespace quorio::pdf
