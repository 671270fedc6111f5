// A folder for a test's files that is removed with everything in it when the test ends.

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorio::testing {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// The full name of a file in the folder.
    std::string Path(std::string_view name = "") const;

    /// Writes a file and gives its full name.
    std::string Write(std::string_view name, std::string_view content) const;

    /// The names of what the folder holds, sorted.
    std::vector<std::string> Names() const;

private:
    std::string FPath;
};

}  // namespace quorio::testing
