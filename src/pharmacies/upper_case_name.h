#pragma once

#include <string>

namespace pharmacies {

// Upper-cases a code page 852 name in place: a-z and the nine Polish small letters; every other byte stays.
void UpperCaseName(std::string& name);

}  // namespace pharmacies
