// An encryption fingerprint carries all that encrypts a document: the values of its encryption dictionary, its
// identifier and its file key. Another document can then be encrypted alike, and opens with the same passwords,
// although whoever does so is not told them.
//
// A FINGERPRINT IS AS SECRET AS THE PASSWORD: the file key in it deciphers the document. It is wrapped with RC4 under
// the document's setting FingerprintKey, which both sides must share (all documents share one by default), and that
// wrapping protects nothing. Every fingerprint is enciphered with the same key stream, since RC4 takes no nonce, and
// much of the text is known or stands in the file it came from (its tag, O, U, P, the identifier). So whoever holds
// one fingerprint and that file learns the key stream, and with it reads the file key of every other fingerprint made
// under the same FingerprintKey, and can forge new ones. A host's own FingerprintKey changes that only for
// fingerprints made under other keys. Keep fingerprints as secret as the passwords of all their documents.
//
// A fingerprint is applied only when what can be checked without a password agrees with its file key, which must
// also be as long as its Length says:
//
//   - at revisions 3 and 4 (RC4 and AES-128), U, made again from the key and the first part of the identifier;
//   - at revision 2 (40-bit RC4), U, made again from the key alone;
//   - with AES-256, Perms, opened with the key, which must hold P.
//
// Everything else enters only the way from a password to the key, and cannot be told from a sound value without that
// password: O, P and whether the metadata is left in the clear below AES-256, and at revision 2 the identifier too; U,
// UE, O and OE with AES-256. A fingerprint changed in any of these is applied all the same, and the saved document then
// refuses its passwords, or one of them, or opens with one and gives nothing but garbage. With AES-256 the identifier
// enters nothing, and a changed one harms nothing.
//
// Both throw as document.h says of random names, for an identifier that they make; nothing else here throws.

#pragma once

#include <string>
#include <string_view>

namespace quorio::pdf {

class TPDFDocument;

/// Hexadecimal text; empty when the document is not encrypted or has no FingerprintKey.
std::string EncryptionFingerprint(TPDFDocument& document);

/// Characters that are no hexadecimal digits are passed over. An encrypted document takes the new encryption in place
/// of its own when it was opened with the owner password. False, and nothing changes, when the text is no sound
/// fingerprint under the document's FingerprintKey, when its file key does not fit its passwords, or the document is
/// encrypted in a way that may not be lifted.
bool EncryptWithFingerprint(TPDFDocument& document, std::string_view fingerprint);

}  // namespace quorio::pdf
