#include "pharmacies/pharmacy_collection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pharmacies/own_duty_marker.h"
#include "text/cp852.h"

namespace {

using namespace text::literals;
using pharmacies::OwnDutyMarker;
using pharmacies::PharmacyCollection;

// nullopt stands for an entry without a name.
using Entry = std::optional<std::string>;

std::vector<Entry> entries(const PharmacyCollection& c) {
    std::vector<Entry> out;
    for (std::size_t i = 0; i < c.count(); ++i) out.push_back(c.at(i) ? Entry(*c.at(i)) : std::nullopt);
    return out;
}

void insertAll(PharmacyCollection& c, const std::vector<Entry>& names) {
    for (const auto& n : names) {
        if (n)
            c.insert(std::make_unique<std::string>(*n));
        else
            c.insert(nullptr);
    }
}

TEST(OwnDutyMarker, IsTheTwelveCodePageBytes) {
    EXPECT_EQ(OwnDutyMarker, std::string_view("\x44\x59\xBD\x55\x52\x20\x57\x9D\x41\x53\x4E\x59", 12));
}

TEST(PharmacyCollection, KeepsTheListOrder) {
    const std::string marker(OwnDutyMarker);
    struct Case {
        const char* what;
        std::vector<Entry> inserted;
        std::vector<Entry> expected;
    } cases[] = {
        {"marker first wherever it is inserted",
         {"APTEKA", "ZDROWIE", marker, "BOBER"},
         {marker, "APTEKA", "BOBER", "ZDROWIE"}},
        {"two markers both kept at the top", {"A", marker, "B", marker}, {marker, marker, "A", "B"}},
        {"marker inserted into an empty list then a name", {marker, "A"}, {marker, "A"}},
        {"duplicates dropped", {"B", "A", "B", "A", "B"}, {"A", "B"}},
        {"blank before digits before letters", {"A", "1", " X"}, {" X", "1", "A"}},
        {"shorter first when one starts the other",
         {"APTEKA NR 10", "APTEKA", "APTEKA NR 1"},
         {"APTEKA", "APTEKA NR 1", "APTEKA NR 10"}},
        {"lower case after all upper case", {"apteka", "ZDROWIE", "Apteka"}, {"Apteka", "ZDROWIE", "apteka"}},
        {"Polish letters after Z, by code",
         {std::string("ŁĄKOWA"_cp), std::string("ŻAK"_cp), "ZENIT", std::string("ŚWIT"_cp), "zenit",
          std::string("ĆMA"_cp)},
         {"ZENIT", "zenit", std::string("ĆMA"_cp), std::string("ŚWIT"_cp), std::string("ŁĄKOWA"_cp),
          std::string("ŻAK"_cp)}},
        {"lower case marker is an ordinary name",
         {std::string("dyżur własny"_cp), marker, "A"},
         {marker, "A", std::string("dyżur własny"_cp)}},
        {"marker with a trailing blank is an ordinary name",
         {marker + " ", "A", marker},
         {marker, "A", marker + " "}},
        {"entry without a name after the markers, kept once",
         {"A", std::nullopt, marker, std::nullopt},
         {marker, std::nullopt, "A"}},
        {"entry without a name before a blank name", {" ", std::nullopt}, {std::nullopt, " "}},
        {"bytes compare unsigned", {"\x7F", "\x80", "\xFF", "\x01"}, {"\x01", "\x7F", "\x80", "\xFF"}},
    };
    for (const auto& c : cases) {
        PharmacyCollection names;
        insertAll(names, c.inserted);
        EXPECT_EQ(entries(names), c.expected) << c.what;
    }
}

TEST(PharmacyCollection, ComparesAsTheListNeedsIt) {
    PharmacyCollection names;
    const std::string marker(OwnDutyMarker), a = "A", b = "B", empty;
    struct Case {
        const std::string* a;
        const std::string* b;
        int result;
    } cases[] = {
        {&marker, &marker, -1}, {&marker, &a, -1},     {&a, &marker, 1},
        {&a, &b, -1},           {&b, &a, 1},           {&a, &a, 0},
        {nullptr, &a, -1},      {&a, nullptr, 1},      {nullptr, nullptr, 0},
        {nullptr, &empty, 0},   {nullptr, &marker, 1}, {&marker, nullptr, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names.compare(c.a, c.b), c.result)
            << (c.a ? *c.a : "(none)") << " vs " << (c.b ? *c.b : "(none)");
}

TEST(PharmacyCollection, ReportsARefusedDuplicate) {
    PharmacyCollection names;
    EXPECT_TRUE(names.insertName("A"));
    EXPECT_FALSE(names.insertName("A"));
    EXPECT_TRUE(names.insertName(""));
    EXPECT_FALSE(names.insertName(""));
    EXPECT_EQ(names.at(0), nullptr);  // an empty name is held as an entry without a name
    EXPECT_TRUE(names.insertName(std::string(OwnDutyMarker)));
    EXPECT_TRUE(names.insertName(std::string(OwnDutyMarker)));
    EXPECT_EQ(names.count(), 4u);
}

TEST(PharmacyCollection, ANewMarkerGoesRightAfterTheMarkersPresent) {
    PharmacyCollection names;
    names.insertName("A");
    names.insertName(std::string(OwnDutyMarker));
    EXPECT_EQ(names.insertionIndex(names.at(0)), 1u);
    names.insertName(std::string(OwnDutyMarker));
    std::string another(OwnDutyMarker);
    EXPECT_EQ(names.insertionIndex(&another), 2u);
}

TEST(PharmacyCollection, RemovingAnEntryKeepsTheOrder) {
    PharmacyCollection names;
    for (const char* n : {"C", "A", "B"}) names.insertName(n);
    names.removeAt(1);
    EXPECT_EQ(entries(names), (std::vector<Entry>{"A", "C"}));
    EXPECT_TRUE(names.insertName("B"));
    EXPECT_EQ(entries(names), (std::vector<Entry>{"A", "B", "C"}));
}

}  // namespace
