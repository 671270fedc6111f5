// The XML of recognised words, laid over a small scan.

#include <unistd.h>

#include <cstdio>

#include "base/files.h"
#include "base/scope_exit.h"
#include "exchange/searchable_pdf.h"
#include "harness.h"
#include "quorio/quorio.h"

namespace quorio::fuzz {

// Writes a 64 by 64 one-bit scan to a temporary file and makes a PDF of it with the input's words.
void Fuzz(std::string_view input) {
    const platform::XmlDocument words = platform::XmlDocument::Parse(input);

    const std::string scan = TemporaryFolder() + "quorio-words-" + std::to_string(getpid());
    const std::string output = scan + ".pdf";
    // Set up before either file is written, so that both go even on an exception and the next
    // input, which reuses the names, finds neither.
    const ScopeExit removeFiles([&] {
        std::remove(scan.c_str());
        std::remove(output.c_str());
    });
    static const quorio_instance io = IO_Init("", "");
    IO_SaveBMPImage(io, TDIB(64, 64, pf1bit).Handle(), scan.c_str());
    CreateSearchablePDF(output, scan, &words, nullptr);
}

}  // namespace quorio::fuzz
