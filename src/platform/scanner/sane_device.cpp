#include "platform/scanner/sane_device.h"

#include <sane/sane.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <span>

#include "base/bytes.h"
#include "base/limits.h"
#include "base/numbers.h"

namespace quorio::platform {
namespace {

constexpr size_t kReadSize = 1 << 16;
constexpr size_t kMostFramesOfAPage = 3;
constexpr double kFixedOne = 1 << SANE_FIXED_SCALE_SHIFT;

/// SANE's lists of drivers and devices are not safe to use from two threads; an open device is.
std::mutex saneMutex;
int saneSessions = 0;

void Check(SANE_Status status, std::string_view action) {
    if (status != SANE_STATUS_GOOD) throw Exception(std::string(action) + ": " + sane_strstatus(status));
}

FrameKind KindOf(SANE_Frame format) {
    switch (format) {
        case SANE_FRAME_GRAY: return FrameKind::Gray;
        case SANE_FRAME_RGB: return FrameKind::Colour;
        case SANE_FRAME_RED: return FrameKind::Red;
        case SANE_FRAME_GREEN: return FrameKind::Green;
        case SANE_FRAME_BLUE: return FrameKind::Blue;
        default: throw Exception("The scanner sent an image of an unknown format");
    }
}

}  // namespace

SaneSession::SaneSession() {
    const std::lock_guard lock(saneMutex);
    if (saneSessions == 0) Check(sane_init(nullptr, nullptr), "Cannot start the scanner drivers");
    ++saneSessions;
}

SaneSession::~SaneSession() {
    const std::lock_guard lock(saneMutex);
    if (--saneSessions == 0) sane_exit();
}

std::vector<ScannerInfo> SaneSession::Scanners() const {
    const std::lock_guard lock(saneMutex);
    const SANE_Device** devices = nullptr;
    Check(sane_get_devices(&devices, SANE_FALSE), "Cannot list the scanners");
    std::vector<ScannerInfo> scanners;
    for (; *devices; ++devices) {
        const SANE_Device& device = **devices;
        scanners.push_back({device.name, std::string(device.vendor) + " " + device.model});
    }
    return scanners;
}

ScannerInfo SaneSession::DefaultScanner() const {
    const std::vector<ScannerInfo> scanners = Scanners();
    if (scanners.empty()) throw Exception("No scanner was found");
    const char* preferred = secure_getenv("SANE_DEFAULT_DEVICE");
    for (const ScannerInfo& scanner : scanners) {
        if (preferred && scanner.Id == preferred) return scanner;
    }
    return scanners.front();
}

struct SaneDevice::Option {
    SANE_Int Index;
    const SANE_Option_Descriptor& Descriptor;

    bool IsText() const { return Descriptor.type == SANE_TYPE_STRING && Descriptor.size > 0; }
    bool IsNumber() const { return Descriptor.type <= SANE_TYPE_FIXED && Descriptor.size == sizeof(SANE_Word); }

    /// The word that stands for the number 1.
    double Unit() const { return Descriptor.type == SANE_TYPE_FIXED ? kFixedOne : 1; }

    std::span<const SANE_Word> ListedWords() const {
        if (Descriptor.constraint_type != SANE_CONSTRAINT_WORD_LIST) return {};
        const SANE_Word* counted = Descriptor.constraint.word_list;
        return {counted + 1, static_cast<size_t>(counted[0])};
    }

    SANE_Word NearestWord(double value) const {
        const double wanted = value * Unit();
        if (Descriptor.type == SANE_TYPE_BOOL) return value != 0;
        if (Descriptor.constraint_type == SANE_CONSTRAINT_RANGE) {
            const SANE_Range& range = *Descriptor.constraint.range;
            return std::max(range.min, std::min(RoundSaturated(wanted), range.max));
        }
        const std::span<const SANE_Word> words = ListedWords();
        const auto nearest = std::min_element(words.begin(), words.end(), [&](SANE_Word a, SANE_Word b) {
            return std::abs(a - wanted) < std::abs(b - wanted);
        });
        return nearest == words.end() ? RoundSaturated(wanted) : *nearest;
    }

    bool Control(SANE_Handle handle, SANE_Action action, void* value) const {
        return sane_control_option(handle, Index, action, value, nullptr) == SANE_STATUS_GOOD;
    }
};

SaneDevice::SaneDevice(const std::string& id) {
    const std::lock_guard lock(saneMutex);
    Check(sane_open(id.c_str(), &FHandle), "Cannot open the scanner");
}

SaneDevice::~SaneDevice() {
    sane_cancel(FHandle);  // also the proper end of a batch that went well
    const std::lock_guard lock(saneMutex);
    sane_close(FHandle);
}

// Setting one option may change or hide others, so nothing is remembered.
std::optional<SaneDevice::Option> SaneDevice::Find(std::string_view name) const {
    for (SANE_Int index = 0; const SANE_Option_Descriptor* descriptor = sane_get_option_descriptor(FHandle, index);
         ++index) {
        if (descriptor->type == SANE_TYPE_GROUP || !SANE_OPTION_IS_ACTIVE(descriptor->cap)) continue;
        if (descriptor->name && descriptor->name == name) return Option{index, *descriptor};
    }
    return std::nullopt;
}

std::optional<double> SaneDevice::Number(std::string_view option) const {
    const std::optional<Option> found = Find(option);
    SANE_Word word = 0;
    if (!found || !found->IsNumber() || !found->Control(FHandle, SANE_ACTION_GET_VALUE, &word)) return std::nullopt;
    return word / found->Unit();
}

std::optional<SaneDevice::Range> SaneDevice::RangeOf(std::string_view option) const {
    const std::optional<Option> found = Find(option);
    if (!found || !found->IsNumber() || found->Descriptor.constraint_type == SANE_CONSTRAINT_NONE) return std::nullopt;
    constexpr double kBeyondAnyWord = 0x1p32;
    return Range{found->NearestWord(-kBeyondAnyWord) / found->Unit(),
                 found->NearestWord(kBeyondAnyWord) / found->Unit()};
}

bool SaneDevice::IsInMillimetres(std::string_view option) const {
    const std::optional<Option> found = Find(option);
    return found && found->Descriptor.unit == SANE_UNIT_MM;
}

bool SaneDevice::SetNumber(std::string_view option, double value) {
    const std::optional<Option> found = Find(option);
    if (!found || !found->IsNumber()) return false;
    SANE_Word word = found->NearestWord(value);
    return found->Control(FHandle, SANE_ACTION_SET_VALUE, &word);
}

std::optional<std::string> SaneDevice::Text(std::string_view option) const {
    const std::optional<Option> found = Find(option);
    if (!found || !found->IsText()) return std::nullopt;
    std::string buffer(found->Descriptor.size, '\0');
    if (!found->Control(FHandle, SANE_ACTION_GET_VALUE, buffer.data())) return std::nullopt;
    return buffer.substr(0, buffer.find('\0'));
}

std::vector<std::string> SaneDevice::ChoicesOf(std::string_view option) const {
    const std::optional<Option> found = Find(option);
    if (!found || found->Descriptor.constraint_type != SANE_CONSTRAINT_STRING_LIST) return {};
    std::vector<std::string> choices;
    for (const SANE_String_Const* choice = found->Descriptor.constraint.string_list; *choice; ++choice) {
        choices.emplace_back(*choice);
    }
    return choices;
}

bool SaneDevice::SetText(std::string_view option, std::string value) {
    const std::optional<Option> found = Find(option);
    if (!found || !found->IsText() || std::ssize(value) >= found->Descriptor.size) return false;
    value.resize(found->Descriptor.size);  // a driver may read or write the option's whole size
    return found->Control(FHandle, SANE_ACTION_SET_VALUE, value.data());
}

std::vector<RawFrame> SaneDevice::ReadPage(const std::atomic<bool>& cancelled) {
    std::vector<RawFrame> frames;
    SANE_Parameters parameters{};
    while (!parameters.last_frame && frames.size() < kMostFramesOfAPage) {
        const SANE_Status started = sane_start(FHandle);
        if (started == SANE_STATUS_NO_DOCS) return {};
        Check(started, "Cannot start the scan");
        Check(sane_get_parameters(FHandle, &parameters), "Cannot start the scan");
        frames.push_back(
            {KindOf(parameters.format), parameters.depth, parameters.pixels_per_line, parameters.bytes_per_line});
        if (!ReadFrameData(frames.back(), cancelled)) return {};
    }
    return frames;
}

bool SaneDevice::ReadFrameData(RawFrame& frame, const std::atomic<bool>& cancelled) {
    std::vector<uint8_t> buffer(kReadSize);
    while (!cancelled) {
        SANE_Int size = 0;
        const SANE_Status status = sane_read(FHandle, buffer.data(), kReadSize, &size);
        // Some feeders notice only now that there was no sheet.
        if (status == SANE_STATUS_NO_DOCS && frame.Data.empty()) return false;
        if (status == SANE_STATUS_EOF) return true;
        Check(status, "The scan failed");
        frame.Data += AsText(ByteSpan(buffer).first(size));
        if (std::ssize(frame.Data) > kMaxImageBytes) throw ELimitError("The scanned page is too large");
    }
    return false;
}

}  // namespace quorio::platform
