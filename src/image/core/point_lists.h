// The lists in which region growing and outline tracing collect points. A bad index throws `ERangeError`.

#pragma once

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
    TElementsList() = default;
    explicit TElementsList(std::vector<Element> elements) : FElements(std::move(elements)) {}

    int Count() const { return static_cast<int>(FElements.size()); }

    auto begin() { return FElements.begin(); }
    auto end() { return FElements.end(); }
    auto begin() const { return FElements.begin(); }
    auto end() const { return FElements.end(); }

    Element& GetElement(int index) { return FElements[Checked(index, Count())]; }
    const Element& GetElement(int index) const { return FElements[Checked(index, Count())]; }

    /// Gives the new count.
    int Add(Element element) {
        FElements.push_back(std::move(element));
        return Count();
    }

    /// A position of `Count` appends.
    void Insert(int position, Element element) {
        FElements.insert(begin() + Checked(position, Count() + 1), std::move(element));
    }

    void Delete(int index) { FElements.erase(begin() + Checked(index, Count())); }
    void Assign(const TElementsList& source) { FElements = source.FElements; }
    void Clear() { FElements = std::vector<Element>(); }

    /// Gives back the room that was kept for growing.
    void Pack() { FElements.shrink_to_fit(); }

private:
    static int Checked(int index, int limit) {
        if (index < 0 || index >= limit) throw ERangeError("Index out of bounds!");
        return index;
    }

    std::vector<Element> FElements;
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

/// Points that keep their address while the list changes.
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
