// The page count of a file of any format.

#include "harness.h"
#include "quorio/quorio.h"

namespace quorio::fuzz {

void Fuzz(std::string_view input) {
    static const quorio_instance io = IO_Init("", "");
    IO_CountPDFImagesFromBuffer(io, input.data(), static_cast<int>(input.size()));
}

}  // namespace quorio::fuzz
