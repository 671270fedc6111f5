// An object stream (ISO 32000-1, 7.5.7): many small objects in one compressed stream, behind a list of their numbers
// and offsets. It is decoded and its list is parsed once, after which every object is a slice.

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorio::pdf {

class TPDFStream;

/// Reading one object may need others first: its /Length, the object stream that holds it, and theirs. Sound files go
/// three or four deep; each step costs a parse and a decoding on the stack, so a file that goes deeper than this is
/// damaged there, and what lies beyond is taken as missing.
inline constexpr int kMaxObjectReadingDepth = 32;

class ObjectStream {
public:
    /// Holds no objects.
    ObjectStream() = default;
    /// `stream` is deciphered already. One that is no sound object stream holds no objects. Decoding it throws
    /// `ELimitError` when it would be too large (see filters.h); the stream is not kept.
    explicit ObjectStream(const TPDFStream& stream);

    /// The text of the object at `index`; empty when that is not object `objNum`. The view is borrowed from this
    /// object stream, until it is destroyed, moved or assigned.
    std::string_view Source(int objNum, int index) const;

private:
    struct Member {
        int objNum;
        int offset;
    };

    std::vector<Member> FMembers;
    std::string FBodies;
};

}  // namespace quorio::pdf
