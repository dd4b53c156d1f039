#include "text/plural.h"

namespace text {

PluralForm pluralForm(long long count) {
    if (count < 0) count = -count;
    const long long lastTwo = count % 100;
    const long long last = count % 10;
    if (count == 1) return PluralForm::One;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return PluralForm::Few;
    return PluralForm::Many;
}

std::string_view pluralWord(long long count, std::string_view one, std::string_view few,
                            std::string_view many) {
    switch (pluralForm(count)) {
        case PluralForm::One:
            return one;
        case PluralForm::Few:
            return few;
        case PluralForm::Many:
            break;
    }
    return many;
}

std::string countText(long long count, std::string_view one, std::string_view few, std::string_view many) {
    std::string out = std::to_string(count);
    out += ' ';
    out += pluralWord(count, one, few, many);
    return out;
}

}  // namespace text
