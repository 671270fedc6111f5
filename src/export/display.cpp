// The exports that draw an image, lend it to be drawn on, and exchange it with device-dependent bitmaps.

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/errors.h"
#include "export/frame.h"
#include "image/core/device.h"

using namespace quorio;

namespace {

/// The device contexts that are lent to hosts, by whichever instance.
class LoanTable {
public:
    quorio_dc Lend(const TDIB& image) {
        const std::lock_guard lock(FMutex);
        if (FEntries.size() == kMaxLoans) throw EQuorvaleException("Too many device contexts are lent");
        auto loan = std::make_unique<DeviceContextLoan>();
        const quorio_dc deviceContext = loan->GetDC(image);
        FEntries.push_back({image.Handle(), std::move(loan)});
        return deviceContext;
    }

    /// The oldest loan of the image; null when it has none.
    std::unique_ptr<DeviceContextLoan> Take(quorio_image image) {
        const std::lock_guard lock(FMutex);
        const auto found =
            std::find_if(FEntries.begin(), FEntries.end(), [&](const Entry& entry) { return entry.Image == image; });
        if (found == FEntries.end()) return nullptr;
        std::unique_ptr<DeviceContextLoan> loan = std::move(found->Loan);
        FEntries.erase(found);
        return loan;
    }

private:
    static constexpr size_t kMaxLoans = 15;

    // Only the handle is kept, and looked up again at the end: the host may have freed or turned the image meanwhile.
    struct Entry {
        quorio_image Image;
        std::unique_ptr<DeviceContextLoan> Loan;
    };

    std::mutex FMutex;
    std::vector<Entry> FEntries;
};

/// Never destroyed: a host may release a device context from an exit handler.
LoanTable& Loans() {
    static auto& loans = *new LoanTable;
    return loans;
}

}  // namespace

void IO_ShowImage(quorio_instance io, quorio_image image, quorio_dc dc, int x, int y) {
    WithImage(io, image, [&](const TDIB& page) { Show(page, dc, x, y); });
}

void IO_ShowStretchedImage(quorio_instance io, quorio_image image, quorio_dc dc, int x, int y, int width, int height) {
    WithImage(io, image, [&](const TDIB& page) { Stretch(page, dc, x, y, width, height, smDeleteLines); });
}

quorio_dc IO_AcquireDC(quorio_instance io, quorio_image image) {
    return WithImage(io, image, [](const TDIB& page) { return Loans().Lend(page); });
}

void IO_ReleaseDC(quorio_instance io, quorio_image image) {
    WithInstance(io, [&] {
        const std::unique_ptr<DeviceContextLoan> loan = Loans().Take(image);
        if (!loan) return;
        TDIB page = HostImage(image);
        loan->ReleaseDC(page);
    });
}

void IO_ExportDDB(quorio_instance io, quorio_image image, quorio_bitmap* bitmap, quorio_palette* palette) {
    TellHost(bitmap, 0);
    TellHost(palette, 0);
    WithImage(io, image, [&](const TDIB& page) {
        const DeviceBitmap exported = ExportToDDB(page);
        TellHost(bitmap, exported.Bitmap);
        TellHost(palette, exported.Palette);
        if (!bitmap) platform::DeleteGdiObject(exported.Bitmap);
        if (!palette) platform::DeleteGdiObject(exported.Palette);
    });
}

quorio_image IO_ImportDDB(quorio_instance io, quorio_bitmap bitmap, quorio_palette palette) {
    return WithInstance(io, [&] {
        TDIB image;
        ImportFromDDB(image, {bitmap, palette});
        return image.ReleaseHandle();
    });
}
