// ICC profiles made for a test by Little CMS.

#pragma once

#include <lcms2.h>

#include <string>

namespace quorio::testing {

/// The bytes of the profile, which is closed.
inline std::string BytesOf(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::string bytes(size, '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

}  // namespace quorio::testing
