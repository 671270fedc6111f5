// The export that makes a searchable PDF.

#include "base/files.h"
#include "base/text.h"
#include "exchange/searchable_pdf.h"
#include "export/frame.h"

using namespace quorio;

namespace {

constexpr int kRequestJpegQuality = 80;

TPDFInfo ParseInfo(const std::string& text) {
    enum Line { Title, Author, Subject, Keywords, Creator, FullPDFA, LineCount };
    std::vector<std::string_view> lines = SplitLines(text);
    lines.resize(LineCount);
    TPDFInfo info;
    info.Title = lines[Title];
    info.Author = lines[Author];
    info.Subject = lines[Subject];
    info.Keyword = lines[Keywords];
    info.Creator = lines[Creator];
    info.FullPDFA = lines[FullPDFA] == "1";
    // Without encryption these change nothing, but a request grants every right and asks for the usual quality.
    info.AllowPrint = info.AllowCopy = info.AllowEdit = true;
    info.JpegQFactor = kRequestJpegQuality;
    return info;
}

}  // namespace

void IO_MakeSearchablePDF(quorio_instance io, const char* imageFile, const char* wordsFile, const char* pdfFile,
                          const char* infoText) {
    WithInstance(io, [&] {
        const TPDFInfo info = ParseInfo(HostText(infoText));
        const std::string wordsFileName = HostText(wordsFile);
        const auto words = ReadWordsFile(wordsFileName);
        CreateSearchablePDF(HostText(pdfFile), HostText(imageFile), &words, &info, {}, wordsFileName);
    });
}
