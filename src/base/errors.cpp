#include "base/errors.h"

#include <system_error>

namespace quorio {

EOSError::EOSError(std::string_view action, int errorCode)
    : Exception(std::string(action) + ": " + std::generic_category().message(errorCode)) {}

}  // namespace quorio
