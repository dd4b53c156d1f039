#pragma once

#include <string>
#include <string_view>

namespace text {

// The three forms a Polish noun takes after a number: 1 dyżur; 2-4, 22-24, 102-104 dyżury (but 12-14
// dyżurów); 0, 5-21, 25-31 dyżurów.
enum class PluralForm { One, Few, Many };
PluralForm pluralForm(long long count);

// The word of the form count asks for; the words may be in any encoding.
std::string_view pluralWord(long long count, std::string_view one, std::string_view few,
                            std::string_view many);

// The number and its noun: countText(22, "dyżur", "dyżury", "dyżurów") is "22 dyżury".
std::string countText(long long count, std::string_view one, std::string_view few, std::string_view many);

}  // namespace text
