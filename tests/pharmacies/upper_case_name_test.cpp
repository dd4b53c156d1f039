/*
 * Checks the in-place upper-casing of CP852 names from two sides: sample texts, and all 256 single
 * bytes against a mapping written out here. Only a to z and the nine Polish small letters may
 * change; everything else must come back as it went in.
 */
#include "pharmacies/upper_case_name.h"

#include <gtest/gtest.h>

#include "pharmacies/own_duty_marker.h"
#include "text/cp852.h"

namespace {

using namespace text::literals;

TEST(UpperCaseName, ChangesOnlyTheSmallLetters) {
    struct Case {
        std::string_view in;
        std::string_view out;
    } cases[] = {
        {"apteka nr 1", "APTEKA NR 1"},
        {"azAZ09 ,.-", "AZAZ09 ,.-"},
        {"ąćęłńóśźż"_cp, "ĄĆĘŁŃÓŚŹŻ"_cp},
        {"ĄĆĘŁŃÓŚŹŻ"_cp, "ĄĆĘŁŃÓŚŹŻ"_cp},
        {"dyżur własny"_cp, pharmacies::OwnDutyMarker},
        // Other letters of the code page have capitals too, but names keep them as typed.
        {"äöüéčř"_cp, "äöüéčř"_cp},
        {"", ""},
        {"{|}~`", "{|}~`"},
    };
    for (const auto& c : cases) {
        std::string name(c.in);
        pharmacies::UpperCaseName(name);
        EXPECT_EQ(name, c.out) << text::cp852ToUtf8(c.in);
    }
}

TEST(UpperCaseName, MapsEveryByteByTheTable) {
    for (int b = 0; b < 256; ++b) {
        std::string name(1, static_cast<char>(b));
        pharmacies::UpperCaseName(name);
        // ASCII small letters lie 0x20 above their capitals, so 0x61 becomes 0x41. The Polish
        // pairs have no fixed distance (0x88 goes to 0x9D, 0xA2 to 0xE0), so each has its own
        // case.
        int expected = b >= 'a' && b <= 'z' ? b - 0x20 : b;
        switch (b) {
            case 0xA5:
                expected = 0xA4;
                break;
            case 0x86:
                expected = 0x8F;
                break;
            case 0xA9:
                expected = 0xA8;
                break;
            case 0x88:
                expected = 0x9D;
                break;
            case 0xE4:
                expected = 0xE3;
                break;
            case 0xA2:
                expected = 0xE0;
                break;
            case 0x98:
                expected = 0x97;
                break;
            case 0xAB:
                expected = 0x8D;
                break;
            case 0xBE:
                expected = 0xBD;
                break;
            default:
                break;
        }
        // Where char is signed, bytes from 0x80 up would be negative and never equal expected
        // without the cast.
        EXPECT_EQ(static_cast<unsigned char>(name[0]), expected) << "byte " << b;
    }
}

}  // namespace
