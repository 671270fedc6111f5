#include "export/quorvale_io.h"

#include "platform/dialogs/dialogs.h"

namespace quorio {

std::string AboutText() {
    return "Quorvale Imaging Library " QUORIO_VERSION;
}

void TQuorvaleIO::DblClick() const {
    platform::ShowMessageBox(AboutText());
}

}  // namespace quorio
