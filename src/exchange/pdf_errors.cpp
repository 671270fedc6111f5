/*
 * Turns failures that the PDF facade reports by return value and stored state into
 * `EQuorvaleException`. The checks take the outcome of a facade call and, only when it failed,
 * read the code and the texts from the same object, so they belong right after that call. Code and
 * texts then meet in one message, for which a fixed table supplies the sentence. A save has its
 * own check, since it can fail with a text but no code.
 */
#include "exchange/pdf_errors.h"

#include <string>

#include "base/errors.h"
#include "pdf/document/facade.h"

namespace quorio {
namespace {

const char* ErrorText(int errorCode) {
    switch (errorCode) {
        case 101: return "The Strength parameter passed to the Encrypt function was invalid";
        case 102:
            return "The Permissions parameter passed to the Encrypt function was invalid. Use the EncodePermissions "
                   "function to construct a value for this parameter";
        case 103: return "The Encrypt function was used on a document that was already encrypted";
        case 104: return "The Encrypt function failed for an unknown reason";
        case 201: return "The SetInformation function failed because the document is encrypted";
        case 202: return "The Key parameter passed to the SetInformation function was out of range";
        case 301: return "An invalid combination of barcode and option was sent to the DrawBarcode function";
        case 302: return "Non-numeric characters were sent to DrawBarcode using EAN-13";
        case 303: return "The EAN-13 barcode has an invalid checksum character";
        case 401: return "Could not open input file";
        case 402: return "Output file already exists and could not be deleted";
        case 403: return "Could not open output file";
        case 404: return "Invalid password";
        case 405: return "Document is not encrypted";
        case 406: return "Document is already encrypted";
        case 407: return "Invalid encryption strength";
        case 408: return "Invalid permissions";
        case 409: return "Invalid file structure, file is damaged";
        case 410: return "One of the input files is encrypted";
        case 411: return "File not found";
        case 412: return "Invalid page range list";
        case 501: return "The specified FileHandle was invalid";
        // A code outside the table still gets a text, so the result is never null and can be
        // appended to a string; the number itself stays in the message.
        default: return "Unexpected error";
    }
}

}  // namespace

// Code 401 with detail "a.pdf" gives "PDF parsing error code: 401 (Could not open input file)
// a.pdf"; an empty detail leaves the space at the end.
void RaisePDFError(int errorCode, std::string_view detail) {
    throw EQuorvaleException("PDF parsing error code: " + std::to_string(errorCode) + " (" + ErrorText(errorCode) +
                             ") " + std::string(detail));
}

void CheckPDFResult(bool succeeded, pdf::TVavezUZO& pdf) {
    // The joined string is a temporary that lives until the call ends, long enough for the
    // `string_view` to be copied into the message.
    if (!succeeded)
        RaisePDFError(pdf.LastErrorCode(), pdf.LastLoadError() + pdf.LastRenderError() + pdf.LastSaveError());
}

void CheckPDFSave(bool succeeded, pdf::TVavezUZO& pdf) {
    if (succeeded) return;
    const int errorCode = pdf.LastErrorCode();
    // With no code to look up, the save text stands alone as the message.
    if (errorCode == pdf::kNoError && !pdf.LastSaveError().empty()) throw EQuorvaleException(pdf.LastSaveError());
    RaisePDFError(errorCode, pdf.LastLoadError() + pdf.LastRenderError() + pdf.LastSaveError());
}

void RequireReadable(const pdf::TVavezUZO& pdf) {
    if (!pdf.IsReadable()) throw EQuorvaleException("PDF is encrypted by an unsupported security handler");
}

}  // namespace quorio
