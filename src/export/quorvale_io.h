// The object behind an instance handle. It holds only what must last from one call to the next.

#pragma once

#include <string>
#include <utility>

namespace quorio {

/// What the library says of itself.
std::string AboutText();

class TQuorvaleIO {
public:
    TQuorvaleIO(std::string text1, std::string text2) : FText1(std::move(text1)), FText2(std::move(text2)) {}

    /// Shows the about text in a message box.
    void DblClick() const;

private:
    std::string FText1;
    std::string FText2;
};

}  // namespace quorio
