// Unpredictable bytes for keys, salts and initialisation vectors.

#pragma once

#include <string>

namespace quorio::platform {

/// `count` bytes from the cryptographically secure generator; throws when it has none to give.
/// Any thread may call it.
std::string SecureRandomBytes(int count);

}  // namespace quorio::platform
