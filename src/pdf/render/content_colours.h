// The colour spaces that content names, and the colours that its operands make in them.
//
// A separation or DeviceN space makes its colours through a tint transform, and keeps the last result in the space; a
// DeviceN space of one ink also keeps the colours that it makes, up to a bound. A colour in one throws `EMathError` for
// an arithmetic fault of the transform, or `EFunctionCost` once the colour functions of the task have used up their
// allowance. The other spaces make their colours without failing. A colour in a Lab space leaves a
// `TPDFSimpleColorManager` set to that space's white point and range; no other colour changes the manager.

#pragma once

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "pdf/colour/colour_manager.h"
#include "pdf/render/graphics_state.h"
#include "pdf/render/object_reader.h"

namespace quorio::pdf {

/// The colour of one grey level, three lights or four inks; black for any other number of components.
uint32_t DeviceColor(TPDFColorManager& manager, std::span<const double> components);

/// The space of a name that needs no resource, given without its slash.
std::optional<PlainColorSpace> PlainColorSpaceOf(std::string_view name);

size_t ComponentCountOf(const ContentColorSpace& space);

/// The colour that a space starts with when it is chosen: full tint for inks named by a separation, black otherwise.
std::vector<double> InitialComponentsOf(const ContentColorSpace& space);

/// There must be `ComponentCountOf(space)` components. Values outside their range are brought into it. Throws as the
/// introduction says for a separation or DeviceN space.
uint32_t ColorIn(const ContentColorSpace& space, std::span<const double> components, TPDFColorManager& manager);

/// Builds each special colour space once, and owns it: a `ContentColorSpace` that it gives stays valid until the cache
/// is destroyed. The manager and the reader are kept, and must outlive the cache. Its spaces are known by the address
/// of their arrays, which the document keeps while it is open.
class ColorSpaceCache {
public:
    ColorSpaceCache(TPDFColorManager& manager, const ObjectReader& objects) : FManager(manager), FObjects(objects) {}

    /// The space that a ColorSpace resource describes; DeviceRGB for one that is missing or unknown. Building a tinted
    /// space reads its tint transform without running it. Building an indexed space decodes a table that is a stream,
    /// and throws `ELimitError` "A stream is too large when it is decoded" for one that decodes to more than a stream
    /// may hold. Beyond that, only what the reader's events throw is passed on.
    ContentColorSpace Find(TPDFObject* resource, std::string_view name);
    /// Whether the resource is an ICCBased space, whose initial colour is 0 in every component, even as inks.
    bool IsICCBased(TPDFObject* resource) const;

private:
    ContentColorSpace Build(TPDFArray& array, std::string_view name);

    template <class Space, class... Arguments>
    Space* Make(Arguments&... arguments);

    TPDFColorManager& FManager;
    const ObjectReader& FObjects;
    std::unordered_map<const TPDFArray*, ContentColorSpace> FSpaces;
    std::vector<std::shared_ptr<void>> FOwned;
};

}  // namespace quorio::pdf
