// A document saved to a file, and what independent readers make of that.

#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "pdf/document/document.h"
#include "pdf/document/document_writer.h"
#include "support/run_tool.h"
#include "support/scratch_folder.h"

namespace quorio::testing {

class JudgedDocument {
public:
    /// Expects the file to be free of faults.
    explicit JudgedDocument(pdf::TPDFDocument& document, const std::string& password = "")
        : FPassword(password), FPath(FFolder.Write("judged.pdf", SaveToString(document))) {
        const ToolResult check = RunTool({"qpdf", "--check", "--password=" + password, FPath});
        EXPECT_EQ(check.ExitCode, 0) << check.Output;
    }

    /// Runs the tool with the file as its last argument.
    std::string Run(std::vector<std::string> words) const {
        words.push_back(FPath);
        return RunTool(words).Output;
    }

    /// The text without line ends, and with "|" after each page.
    std::string Text() const {
        const std::string text = RunTool({"pdftotext", "-raw", "-upw", FPassword, FPath, "-"}).Output;
        return ReplaceAll(ReplaceAll(text, "\n", ""), "\f", "|");
    }

private:
    ScratchFolder FFolder;
    std::string FPassword;
    std::string FPath;
};

}  // namespace quorio::testing
