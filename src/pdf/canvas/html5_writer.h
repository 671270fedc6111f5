// Writes a page's paths as a web page whose script draws them on a canvas element. Only outlines and their colours come
// through: no line styles, opacity, clipping or images. The writer writes at each of its calls, and passes on what
// writing to the stream throws.

#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/stream.h"

namespace quorio::pdf {

std::string HTML5Number(double number);

/// "RRGGBB" of a colour 0x00BBGGRR.
std::string HTML5HexColor(uint32_t value);

class Html5Writer {
public:
    /// Writes the head of the document. The stream must outlive the writer.
    explicit Html5Writer(Stream& target);

    void HTML5Write(std::string_view command) { FTarget.Write(command); }

    /// Calls a method of the drawing context.
    void Call(std::string_view method, std::initializer_list<double> arguments = {});

    /// `method` is "fill" or "stroke".
    void Paint(std::string_view method, uint32_t colour);

    void Finish(int width, int height);

private:
    Stream& FTarget;
};

}  // namespace quorio::pdf
