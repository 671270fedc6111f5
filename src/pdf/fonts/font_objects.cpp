/*
 * Lends out streams through a callback, so that a stream is deciphered just while it is being
 * read, and turns a Differences array into glyph names.
 */
#include "pdf/fonts/font_objects.h"

#include "base/scope_exit.h"
#include "pdf/fonts/shared_programs.h"

namespace quorio::pdf {

bool FontObjectReader::UseStream(TPDFObject* object, const std::function<void(const TPDFStream&)>& use) const {
    auto* stream = Get<TPDFStream>(object);
    if (!stream) return false;
    auto* reference = As<TPDFIndRef>(object);
    // Taken from the unresolved object, since the resolved stream no longer shows the reference
    // that both callbacks are given.
    if (reference && OnDecrypt) OnDecrypt(*stream, *reference);
    // Set up only once `OnDecrypt` has returned, so a call that throws there does not encipher the
    // stream.
    const ScopeExit encipherAgain([&] {
        if (reference && OnEncrypt) OnEncrypt(*stream, *reference);
    });
    use(*stream);
    return true;
}

std::optional<std::string> FontObjectReader::DecodedStream(TPDFObject* object) const {
    std::optional<std::string> data;
    UseStream(object, [&](const TPDFStream& stream) { data = DecodedFontStream(stream, OnFindObject); });
    return data;
}

void ApplyDifferences(TPDFCharsetNames& names, const TPDFArray* differences, const FontObjectReader& objects) {
    if (!differences) return;
    int64_t code = 0;
    for (TPDFObject* item : differences->Items()) {
        if (const auto* name = objects.Get<TPDFName>(item)) {
            if (code >= 0 && code < kSimpleCodeCount) names[code] = name->Name();
            // Counts names outside the range too: `254 /a /b /c` sets 254 and 255 and drops `c`.
            ++code;
        } else if (const auto number = objects.Integer(item)) {
            code = *number;
        }
    }
}

}  // namespace quorio::pdf
