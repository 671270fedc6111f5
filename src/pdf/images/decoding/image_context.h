// What the decoding of an image needs from the document around it. An image shares it with its mask.
//
// The context borrows all that it points to from whoever fills it in (the renderer, or the decoder itself), and keeps
// copies of the callbacks. Whatever the callbacks throw passes on through the functions that run them.

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "pdf/objects/stream.h"

namespace quorio::codecs {
class IccTransform;
}

namespace quorio::pdf {

class TPDFColorManager;

namespace jbig2 {
class Allowance;
}

/// The profile that was read last. Preparing one takes longer than decoding a small image, and the images of a
/// document tend to share theirs, so the renderer carries this from each decoder to the next.
struct IccProfileCache {
    int IndObjNum = -1;
    std::shared_ptr<const codecs::IccTransform> Transform;  ///< null for a profile that leaves the pixels alone
};

struct ImageContext {
    TPDFFindObjectEvent OnFindObject;

    /// Called before and after a stream is read that the image refers to: its mask, palette, profile or globals.
    TPDFCryptStreamEvent OnDecrypt;
    TPDFCryptStreamEvent OnEncrypt;

    TPDFColorManager* ColorManager = nullptr;
    bool IgnoreICCProfiles = false;
    IccProfileCache LastICCProfile;

    /// The time that all the JBIG2 images of one render or load share. Without it, an image decoder brings its own.
    jbig2::Allowance* JBIG2Time = nullptr;

    /// What `object` is or refers to.
    TPDFObject* FindObject(TPDFObject* object) const { return Resolve(object, OnFindObject); }

    /// The value of a key of a dictionary or stream, references followed; null for any other holder.
    TPDFObject* Value(TPDFObject* holder, std::string_view key) const;

    /// Calls `read` with the stream that `object` is or refers to, in plain text; does nothing for other objects. A
    /// stream that is reached by reference is decrypted for the call, and encrypted again after it, also when `read`
    /// throws.
    void WithStream(TPDFObject* object, const std::function<void(TPDFStream&)>& read) const;

    /// The decoded content of such a stream. Throws `ELimitError` where it would be larger than a stream may be.
    std::string StreamData(TPDFObject* object) const;
};

}  // namespace quorio::pdf
