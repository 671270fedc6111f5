// What the program that has loaded the library says about itself; a saved PDF names it as its creator.
//
// Executables on this system carry no version resource, so every text is empty unless a descendant supplies it.

#pragma once

#include <string>
#include <string_view>

namespace quorio {

class TVerInfo {
public:
    virtual ~TVerInfo() = default;

    virtual std::string GetVersionValue(std::string_view /*key*/) const { return {}; }

    std::string CompanyName() const { return GetVersionValue("CompanyName"); }
    std::string FileDescription() const { return GetVersionValue("FileDescription"); }
    std::string FileVersion() const { return GetVersionValue("FileVersion"); }
    std::string InternalName() const { return GetVersionValue("InternalName"); }
    std::string LegalCopyright() const { return GetVersionValue("LegalCopyright"); }
    std::string LegalTradeMarks() const { return GetVersionValue("LegalTradeMarks"); }
    std::string OriginalFileName() const { return GetVersionValue("OriginalFileName"); }
    std::string ProductName() const { return GetVersionValue("ProductName"); }
    std::string ProductVersion() const { return GetVersionValue("ProductVersion"); }
    std::string Comments() const { return GetVersionValue("Comments"); }
};

}  // namespace quorio
