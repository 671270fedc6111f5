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
/// The first drops any parameter text; the second keeps the parameters and replaces the text.
TCurrentScannerParams StoreScanParameters(const ScanParameters& parameters);
TCurrentScannerParams StoreScanParameterText(std::string_view text);

/// Applies the settings. What the scanner refuses, and a line that makes no sense, is skipped. A value of "?" asks the
/// operator in a dialog, and waits for the answer.
void OnNegotiation(platform::ScannerSource& source, const TCurrentScannerParams& settings);

}  // namespace quorio
