/*
 * Converts between Unix seconds, day counts and PDF date text. NowAsPDFDate runs the whole path:
 * the clock's seconds become a day count, which is shifted to local time, split into calendar
 * fields and written into a pattern, with the zone appended.
 */
#include "pdf/objects/dates.h"

#include <cstdlib>
#include <ctime>

#include "pdf/objects/numbers.h"

namespace quorio::pdf {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerHour = 60;
// A double, so that dividing an offset in minutes by it keeps the fraction of a day.
constexpr double kMinutesPerDay = 24 * kMinutesPerHour;
constexpr double kSecondsPerDay = kMinutesPerDay * kSecondsPerMinute;
constexpr TDateTime kUnixEpoch = 25569;
constexpr int kCalendarBaseYear = 1900;

std::tm ToCalendar(TDateTime value) {
    // Rounded, since a day fraction is seldom exact in binary and cutting it off could lose a
    // second.
    const std::time_t seconds = RoundNearest((value - kUnixEpoch) * kSecondsPerDay);
    std::tm calendar{};
    gmtime_r(&seconds, &calendar);
    return calendar;
}

std::string FormatZone(int offset) {
    if (offset == 0) return "Z";
    // The sign is split off first, so that hours and minutes both come out positive: -330 gives
    // -05'30'.
    const int minutes = std::abs(offset);
    return (offset < 0 ? '-' : '+') + IntToZeroPaddedStr(minutes / kMinutesPerHour, 2) + '\'' +
           IntToZeroPaddedStr(minutes % kMinutesPerHour, 2) + '\'';
}

}  // namespace

TDateTime UnixTimeToDateTime(int64_t seconds) {
    return kUnixEpoch + static_cast<double>(seconds) / kSecondsPerDay;
}

int LocalZoneOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    return localtime_r(&now, &local) != nullptr ? static_cast<int>(local.tm_gmtoff / kSecondsPerMinute) : 0;
}

std::string FormatDateTimeA(std::string_view pattern, TDateTime value) {
    const std::tm calendar = ToCalendar(value);
    std::string text(pattern);
    const auto fill = [&](size_t from, std::string_view field, int number) {
        const size_t place = text.find(field, from);
        if (place == std::string::npos) return;
        text.replace(place, field.size(), IntToZeroPaddedStr(number, static_cast<int>(field.size())));
    };
    // Minutes go first, while "hh" still marks where to look; the month then takes the "mm" that
    // is left. Without an "hh" the search starts at npos and finds nothing.
    fill(text.find("hh"), "mm", calendar.tm_min);
    fill(0, "yyyy", calendar.tm_year + kCalendarBaseYear);
    fill(0, "mm", calendar.tm_mon + 1);
    fill(0, "dd", calendar.tm_mday);
    fill(0, "hh", calendar.tm_hour);
    fill(0, "ss", calendar.tm_sec);
    return text;
}

std::string FormatPDFDate(TDateTime value, int zoneOffset) {
    return FormatDateTimeA("D:yyyymmddhhmmss", value) + FormatZone(zoneOffset);
}

std::string DateTimeToPDFDate(TDateTime value, bool shiftToLocal) {
    const int offset = LocalZoneOffset();
    // Time and suffix use the same offset, so the instant is kept: 14:45 UTC at 60 minutes becomes
    // 15:45 with +01'00'.
    return FormatPDFDate(shiftToLocal ? value + offset / kMinutesPerDay : value, offset);
}

std::string NowAsPDFDate() {
    return DateTimeToPDFDate(UnixTimeToDateTime(std::time(nullptr)), true);
}

}  // namespace quorio::pdf
