// The two entries of a trailer that encryption rests on, /Encrypt and /ID, to and from PDF objects.

#pragma once

#include <string>

#include "pdf/objects/security/encryption.h"

namespace quorio::pdf {

class TPDFDictionary;
class TPDFObject;
class TPDFStructure;

/// The values of an encryption dictionary. They are the defaults, and not `IsSupported()`, for anything but the
/// standard handler with RC4 or AES for strings and streams alike. Only the references to the crypt filters (/CF
/// and its /StdCF) are followed, through the store.
TPDFEncryption ReadEncryptionDictionary(const TPDFDictionary& dictionary);

/// The encryption dictionary that holds those values, made in `structure`.
TPDFDictionary* NewEncryptionDictionary(TPDFStructure& structure, const TPDFEncryption& encryption);
/// Writes the entries that name the cipher of strings and streams, which versions 4 and 5 require.
void AddCryptFilter(TPDFDictionary& dictionary, const TPDFEncryption& encryption);

/// The first string of `id`, the value of a trailer's /ID; empty when there is none.
std::string ReadFileID(const TPDFObject* id);

/// Sixteen bytes that no other file has, for either string of /ID. Throws `Exception` "The secure random generator is
/// not available" when the system has none to give.
std::string NewFileID();

}  // namespace quorio::pdf
