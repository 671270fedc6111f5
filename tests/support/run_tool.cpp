/*
 * Passes a command line to the shell, gathers its output until the pipe closes, then takes its
 * exit code.
 */
#include "support/run_tool.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "base/errors.h"
#include "base/text.h"

namespace quorio::testing {

ToolResult RunTool(const std::vector<std::string>& words) {
    std::string command;
    // Single quotes keep the shell from splitting or expanding a word; it's becomes 'it'\''s'.
    for (const std::string& word : words) command += "'" + ReplaceAll(word, "'", "'\\''") + "' ";
    FILE* pipe = popen((command + "2>&1").c_str(), "r");
    if (!pipe) throw EOSError("Cannot run " + command);

    ToolResult result;
    std::array<char, 4096> buffer{};
    while (const size_t count = fread(buffer.data(), 1, buffer.size(), pipe))
        result.Output.append(buffer.data(), count);
    const int status = pclose(pipe);
    // A shell that cannot find the program exits with 127; -1 stands for an end by signal.
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace quorio::testing
