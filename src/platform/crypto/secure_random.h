// Unpredictable bytes for keys, salts and initialisation vectors.

#pragma once

#include <string>

namespace quorio::platform {

/// `count` bytes, which must not be negative, from the cryptographically secure generator; throws `Exception` "The
/// secure random generator is not available" when it has none to give. Any thread may call it.
std::string SecureRandomBytes(int count);

}  // namespace quorio::platform
