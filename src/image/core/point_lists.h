// The lists in which region growing and outline tracing collect points. A bad index throws `ERangeError` "Index out of
// bounds!".

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/errors.h"
#include "base/rect.h"

namespace quorio {

struct TPointItem {
    int X = 0;
    int Y = 0;
    bool E = false;  ///< examined: region growing has already looked at this point's neighbours

    bool operator==(const TPointItem&) const = default;
};

/// Elements packed in one buffer, with checked indexes.
template <class Element>
class TElementsList {
public:
    using Elements = std::vector<Element>;

    TElementsList() = default;
    explicit TElementsList(Elements elements) : FElements(std::move(elements)) {}

    /// A list of `count` elements that `make` supplies when they are first needed. A page has a million points, and
    /// most users of its blobs never look at one. The list keeps `make`, and what it captures must live until then;
    /// any access to the elements but `Count` may call it, and passes on what it throws.
    TElementsList(int count, std::function<Elements()> make) : FMake(std::move(make)), FCountToMake(count) {}

    int Count() const { return FMake ? FCountToMake : static_cast<int>(FElements.size()); }

    auto begin() { return All().begin(); }
    auto end() { return All().end(); }
    auto begin() const { return All().cbegin(); }
    auto end() const { return All().cend(); }

    Element& GetElement(int index) { return All()[Checked(index, Count())]; }
    const Element& GetElement(int index) const { return All()[Checked(index, Count())]; }

    /// Gives the new count.
    int Add(Element element) {
        All().push_back(std::move(element));
        return Count();
    }

    /// A position of `Count` appends.
    void Insert(int position, Element element) {
        All().insert(begin() + Checked(position, Count() + 1), std::move(element));
    }

    void Delete(int index) { All().erase(begin() + Checked(index, Count())); }
    void Assign(const TElementsList& source) { *this = source; }
    void Clear() { *this = {}; }

    /// Gives back the room that was kept for growing.
    void Pack() { FElements.shrink_to_fit(); }

private:
    static int Checked(int index, int limit) {
        if (index < 0 || index >= limit) throw ERangeError("Index out of bounds!");
        return index;
    }

    Elements& All() const {
        if (FMake) {
            FElements = FMake();
            FMake = nullptr;
        }
        return FElements;
    }

    mutable Elements FElements;
    mutable std::function<Elements()> FMake;
    int FCountToMake = 0;
};

/// The points of a region, which may be one for each of its pixels.
class TPointElementsList : public TElementsList<TPointItem> {
public:
    using TElementsList::Add;
    using TElementsList::Insert;
    using TElementsList::TElementsList;

    void Add(int x, int y, bool examined) { Add({x, y, examined}); }
    void Insert(int position, int x, int y, bool examined) { Insert(position, {x, y, examined}); }

    TPointItem GetPoint(int index) const { return GetElement(index); }
    void SetPoint(int index, const TPointItem& item) { GetElement(index) = item; }

    /// The index of the first point at (x, y), or -1.
    int Find(int x, int y) const;

    /// Whether the lists have *any* point in common.
    bool Contains(const TPointElementsList& other) const;
};

/// Points that keep their address while the list changes: a reference from `GetPoint` lasts until that point is
/// deleted or the list cleared.
class TPointList {
public:
    int Count() const { return FItems.Count(); }

    TPointItem& GetPoint(int index) { return *FItems.GetElement(index); }
    const TPointItem& GetPoint(int index) const { return *FItems.GetElement(index); }
    TPoint getAsTPoint(int index) const { return {GetPoint(index).X, GetPoint(index).Y}; }

    void Add(const TPointItem& item) { FItems.Add(std::make_unique<TPointItem>(item)); }
    void Add(int x, int y, bool examined) { Add({x, y, examined}); }
    void Insert(int position, int x, int y, bool examined);
    void Delete(int index) { FItems.Delete(index); }
    void Clear() { FItems.Clear(); }

    /// Appends copies of the other list's points.
    void CopyFrom(const TPointList& source);

    void Reverse();

    /// The index of the first point at that place, or of that very record; -1 when there is none.
    int Find(int x, int y) const;
    int Find(TPoint point) const { return Find(point.X, point.Y); }
    int Find(const TPointItem* item) const;

    /// Whether *every* point of the other list is in this one.
    bool Contains(const TPointList& other) const;

private:
    TElementsList<std::unique_ptr<TPointItem>> FItems;
};

}  // namespace quorio
