#include "base/errors.h"

#include <system_error>

namespace quorio {

EOSError::EOSError(std::string_view action, int errorCode)
    : Exception(std::string(action) + ": " + std::generic_category().message(errorCode)) {}

void ThrowAbout(const Exception& error, std::string_view subject) {
    std::string text = error.what();
    // Some texts end in a space already, such as those of the PDF engine with no detail of its own.
    if (!text.empty() && !text.ends_with(' ')) text += ' ';
    throw EQuorvaleException(text + "(" + std::string(subject) + ")");
}

}  // namespace quorio
