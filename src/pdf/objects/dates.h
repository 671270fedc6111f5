// PDF dates (ISO 32000, 7.9.4): "D:20240131154500+01'00'" is the time on a local clock, and how far that clock is
// ahead of UTC.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorio::pdf {

/// Days since 30 December 1899, with the time of day as the fraction. It belongs to no time zone.
using TDateTime = double;

TDateTime UnixTimeToDateTime(int64_t seconds);
/// How many minutes the local clock is ahead of UTC at present.
int LocalZoneOffset();

/// `pattern` is made of "yyyy", "mm", "dd", "hh" and "ss" and other bytes that stand for themselves; "mm" is the
/// minute after an "hh", and else the month.
std::string FormatDateTimeA(std::string_view pattern, TDateTime value);

/// The date of a clock that shows `value` and is `zoneOffset` minutes ahead of UTC.
std::string FormatPDFDate(TDateTime value, int zoneOffset);
/// The date in the present local zone. With `shiftToLocal` the value is UTC, else it is local already.
std::string DateTimeToPDFDate(TDateTime value, bool shiftToLocal);
std::string NowAsPDFDate();

}  // namespace quorio::pdf
