// Name trees and number trees (ISO 32000, 7.9.6 and 7.9.7): sorted maps that a file may spread over many nodes.
// A leaf holds keys and values in turn in one array, an inner node has /Kids, and every node but the root tells
// its least and greatest key in /Limits.
//
// Files often get the order or the limits wrong, so reading trusts neither and visits every node once. Writing
// keeps both right, for the readers that do trust them.
//
// Nodes and values belong to the document's store; a TPDFNameTree keeps its root, which must outlive it. Nothing here
// throws.

#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/objects/structure.h"

namespace quorio::pdf {

/// A short-lived view: it does not see changes that are made to the tree by others.
class TPDFNameTree {
public:
    /// A null root is an empty tree that takes no keys.
    explicit TPDFNameTree(TPDFDictionary* root);

    int KeyCount() const { return static_cast<int>(FKeys.size()); }
    /// The key at that place in the tree, counted from 1; empty when there is none.
    std::string KeyName(int index) const;
    bool HasKey(std::string_view key) const { return FValues.contains(std::string(key)); }
    /// The value as it is stored, which as a rule is a reference; null when the key is absent.
    TPDFObject* FindKey(std::string_view key) const;
    /// What that value refers to.
    TPDFObject* Lookup(std::string_view key) const { return Resolve(FindKey(key)); }

    /// A key that is there already gets the new value.
    void AddKey(std::string_view key, TPDFObject* value);
    void DeleteKey(std::string_view key);

private:
    void ReadEntries();

    TPDFDictionary* FRoot;
    std::vector<std::string> FKeys;
    std::unordered_map<std::string, TPDFObject*> FValues;
};

struct TPDFNumTreeEntry {
    int Key = 0;
    TPDFObject* Value = nullptr;  ///< as it is stored: a reference is not followed
};
using TPDFNumTreeList = std::vector<TPDFNumTreeEntry>;

/// Every entry, in the order of the tree.
TPDFNumTreeList ReadNumberTree(TPDFDictionary& root);
/// A key that is there already gets the new value.
void AddToNumberTree(TPDFDictionary& root, int key, TPDFObject* value);

}  // namespace quorio::pdf
