// Runs an independent program, such as qpdf or pdftotext, to judge what we wrote or to write what we read.

#pragma once

#include <string>
#include <vector>

namespace quorio::testing {

struct ToolResult {
    int ExitCode = 0;
    std::string Output;  ///< what it printed, complaints included
};

ToolResult RunTool(const std::vector<std::string>& words);

}  // namespace quorio::testing
