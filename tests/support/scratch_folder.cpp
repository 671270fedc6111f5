/*
 * Makes a uniquely named folder, builds file names from its path and removes the whole tree on
 * destruction.
 */
#include "support/scratch_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/errors.h"
#include "base/files.h"

namespace quorio::testing {

ScratchFolder::ScratchFolder() : FPath(TemporaryFolder() + "quorio-test-XXXXXX") {
    // mkdtemp replaces the six X in place, so FPath holds the real name from here on.
    if (!mkdtemp(FPath.data())) throw EOSError("Cannot create " + FPath);
}

ScratchFolder::~ScratchFolder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}

std::string ScratchFolder::Path(std::string_view name) const {
    return FPath + "/" + std::string(name);
}

std::string ScratchFolder::Write(std::string_view name, std::string_view content) const {
    ReplaceFile(Path(name), content);
    return Path(name);
}

std::vector<std::string> ScratchFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FPath)) names.push_back(entry.path().filename());
    // directory_iterator promises no order; subfolders are listed but not entered.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace quorio::testing
