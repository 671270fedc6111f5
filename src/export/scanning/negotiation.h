// What is set on a scanner between opening it and scanning: explicit parameters, or the lines of a parameter text.
//
//     Invoices, both sides        the first line is a title
//     4376,F,300                  capability number, type letter, value
//     4115,B,1
//     4353,I,?                    asks the operator

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scanner/source.h"

namespace quorio {

struct ScanParameters {
    int BitsPerPixel = 0;  ///< 8 for grey, 24 for colour, anything else for black and white
    int Resolution = 0;
    int Contrast = 0;
    int Brightness = 0;
    double Width = 0;  ///< in inches
    double Height = 0;
    int ADF = 0;  ///< 1 to use the feeder
    int Duplex = 0;
};

struct TCurrentScannerParams {
    ScanParameters Parameters;
    std::vector<std::string> TSP;  ///< the parameter text; while it has lines, the parameters are not applied
};

/// The settings last from scan to scan and are shared by all instances. Each of these changes them and gives a copy,
/// so that a scan is not disturbed by one that another instance starts.
/// The first drops any parameter text; the second keeps the parameters and replaces the text. It throws
/// `EQuorvaleException`, and changes nothing, for a text with a line that no scanner could apply: one that does not
/// start with a decimal capability number, or whose value does not convert to its type.
TCurrentScannerParams StoreScanParameters(const ScanParameters& parameters);
TCurrentScannerParams StoreScanParameterText(std::string_view text);

/// Applies the settings. What the scanner refuses or does not have is skipped, and so is an answer of the operator
/// that does not convert. A value of "?" asks the operator in a dialog, and waits for the answer.
void OnNegotiation(platform::ScannerSource& source, const TCurrentScannerParams& settings);

}  // namespace quorio
