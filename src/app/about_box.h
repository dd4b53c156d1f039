#pragma once

#include <string>

namespace app {

// The two lines of the About box (code page 852): the program's name, then the maker's telephone.
std::string aboutText();

// Shows the About box: an information box with one OK button.
void showAboutBox();

}  // namespace app
