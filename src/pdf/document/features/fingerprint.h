// An encryption fingerprint carries all that encrypts a document: the values of its encryption dictionary, its
// identifier and its file key. Another document can then be encrypted alike, and opens with the same passwords,
// although whoever does so is not told them.
//
// A FINGERPRINT IS AS SECRET AS THE PASSWORD: the file key in it deciphers the document. It is wrapped with RC4 under
// the document's setting FingerprintKey, which both sides must share (all documents share one by default), but that is
// no strong protection.

#pragma once

#include <string>
#include <string_view>

namespace quorio::pdf {

class TPDFDocument;

/// Hexadecimal text; empty when the document is not encrypted or has no FingerprintKey.
std::string EncryptionFingerprint(TPDFDocument& document);

/// Characters that are no hexadecimal digits are passed over. An encrypted document takes the new encryption in place
/// of its own when it was opened with the owner password. False, and nothing changes, when the text is no sound
/// fingerprint under the document's FingerprintKey, or the document is encrypted in a way that may not be lifted.
bool EncryptWithFingerprint(TPDFDocument& document, std::string_view fingerprint);

}  // namespace quorio::pdf
