// Stepping from page to page along /Kids and /Parent, without page numbers. A step gives null at the end and wherever
// the tree is damaged, and never leads back to an earlier page, so a loop over NextPage always ends. To visit all
// pages, AllPageSlots (page_walk.h) is faster and misses none. Nothing here throws.

#pragma once

namespace quorio::pdf {

class TPDFDictionary;
class TPDFDocument;

TPDFDictionary* FirstPage(TPDFDocument& document);
/// The page that the first kids lead to from that node.
TPDFDictionary* FirstPageFrom(TPDFDictionary* start);
TPDFDictionary* NextPage(TPDFDictionary* start);

}  // namespace quorio::pdf
