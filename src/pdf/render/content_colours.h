// The colour spaces that content names, and the colours that its operands make in them.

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

/// There must be `ComponentCountOf(space)` components. Values outside their range are brought into it.
uint32_t ColorIn(const ContentColorSpace& space, std::span<const double> components, TPDFColorManager& manager);

/// Builds each special colour space once, and owns it.
class ColorSpaceCache {
public:
    ColorSpaceCache(TPDFColorManager& manager, const ObjectReader& objects) : FManager(manager), FObjects(objects) {}

    /// The space that a ColorSpace resource describes; DeviceRGB for one that is missing or unknown.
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
