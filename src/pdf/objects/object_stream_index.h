// The list at the head of an object stream (ISO 32000-1, 7.5.7), which tells what objects the stream holds.

#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace quorio::pdf {

class TPDFDictionary;

/// The number of every member, with its offset from /First. `data` is decoded. Empty when the list is damaged.
std::vector<std::pair<int, int>> ReadObjectStreamIndex(const TPDFDictionary& dictionary, std::string_view data);

}  // namespace quorio::pdf
