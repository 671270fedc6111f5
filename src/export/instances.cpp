// The exports that make and free instances, and the error text.

#include "base/spare_memory.h"
#include "exchange/kept_documents.h"
#include "export/frame.h"

using namespace quorio;

const char* quorio_last_error() {
    return LastError();
}

quorio_instance IO_Init(const char* text1, const char* text2) {
    return Guarded([&] { return AddInstance(std::make_shared<TQuorvaleIO>(HostText(text1), HostText(text2))); });
}

void IO_Done(quorio_instance io) {
    Guarded([&] {
        if (!io) return;
        RemoveInstance(io)->Shutdown();
        // The documents kept for the next load of a page, and what documents share, serve nobody once the host has let
        // every instance go.
        if (HasInstances()) return;
        ForgetKeptDocuments();
        GiveBackSpareMemory();
    });
}
