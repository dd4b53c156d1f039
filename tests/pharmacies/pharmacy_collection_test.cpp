/*
 * Checks the sorted list of pharmacy names: its order, its refusal of repeats, and how it stores
 * the text. The expected order is markers first, then at most one entry without a name, then the
 * other names once each by unsigned byte value. Lists are filled in two ways, by inserting names
 * one at a time and by assigning a whole Batch, and both are compared with a model worked out
 * apart from the collection. The last tests look at the memory block behind the names: its size
 * after removals, inserting a name read from the list itself, and moving the list.
 */
#include "pharmacies/pharmacy_collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "pharmacies/own_duty_marker.h"
#include "text/cp852.h"

namespace {

using namespace text::literals;
using pharmacies::Name;
using pharmacies::OwnDutyMarker;
using pharmacies::PharmacyCollection;

// nullopt stands for an entry without a name.
using Entry = std::optional<std::string>;

// Copies the list into plain values for comparison. An entry for which at() holds no name becomes
// nullopt, so it stays distinct from a blank name.
std::vector<Entry> entries(const PharmacyCollection& c) {
    std::vector<Entry> out;
    for (std::size_t i = 0; i < c.count(); ++i) out.push_back(c.at(i) ? Entry(*c.at(i)) : std::nullopt);
    return out;
}

void insertAll(PharmacyCollection& c, const std::vector<Entry>& names) {
    for (const auto& n : names) c.insert(n ? Name(*n) : Name());
}

TEST(OwnDutyMarker, IsTheTwelveCodePageBytes) {
    // The letters are written in hex as well, because a plain A after \x9D would be read as part
    // of the escape.
    EXPECT_EQ(OwnDutyMarker, std::string_view("\x44\x59\xBD\x55\x52\x20\x57\x9D\x41\x53\x4E\x59", 12));
}

// Order by code puts "zenit" (z is 0x7A) ahead of Ć (0x8F), Ś (0x97), Ł (0x9D) and Ż (0xBD), so
// Polish letters do not fall where the alphabet has them. The marker is matched byte for byte: in
// lower case or with a trailing blank it sorts as a name.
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

// Two markers compare as -1, not 0, which keeps a second marker from being taken for a repeat. It
// also means that compare is not a strict weak ordering and cannot serve std::sort as it stands.
// An empty name equals no name.
TEST(PharmacyCollection, ComparesAsTheListNeedsIt) {
    const Name marker(OwnDutyMarker), a("A"), b("B"), empty(""), none;
    struct Case {
        Name a;
        Name b;
        int result;
    } cases[] = {
        {marker, marker, -1}, {marker, a, -1},   {a, marker, 1},
        {a, b, -1},           {b, a, 1},         {a, a, 0},
        {none, a, -1},        {a, none, 1},      {none, none, 0},
        {none, empty, 0},     {none, marker, 1}, {marker, none, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PharmacyCollection::compare(c.a, c.b), c.result)
            << c.a.value_or("(none)") << " vs " << c.b.value_or("(none)");
}

TEST(PharmacyCollection, ReportsARefusedDuplicate) {
    PharmacyCollection names;
    EXPECT_TRUE(names.insertName("A"));
    EXPECT_FALSE(names.insertName("A"));
    EXPECT_TRUE(names.insertName(""));
    EXPECT_FALSE(names.insertName(""));
    EXPECT_FALSE(names.at(0));  // an empty name is held as an entry without a name
    EXPECT_TRUE(names.insertName(std::string(OwnDutyMarker)));
    EXPECT_TRUE(names.insertName(std::string(OwnDutyMarker)));
    // The four are two markers, one entry without a name and "A"; the second "A" and the second
    // empty name were refused.
    EXPECT_EQ(names.count(), 4u);
}

TEST(PharmacyCollection, ANewMarkerGoesRightAfterTheMarkersPresent) {
    PharmacyCollection names;
    names.insertName("A");
    names.insertName(std::string(OwnDutyMarker));
    // The list is marker, "A" here, so one more marker belongs at index 1, between the two.
    EXPECT_EQ(names.insertionIndex(names.at(0)), 1u);
    names.insertName(std::string(OwnDutyMarker));
    std::string another(OwnDutyMarker);
    EXPECT_EQ(names.insertionIndex(another), 2u);
}

TEST(PharmacyCollection, RemovingAnEntryKeepsTheOrder) {
    PharmacyCollection names;
    for (const char* n : {"C", "A", "B"}) names.insertName(n);
    // Index 1 counts in the sorted list A, B, C, not in the order of insertion, so "B" goes.
    names.removeAt(1);
    EXPECT_EQ(entries(names), (std::vector<Entry>{"A", "C"}));
    EXPECT_TRUE(names.insertName("B"));
    EXPECT_EQ(entries(names), (std::vector<Entry>{"A", "B", "C"}));
}

}  // namespace

namespace {

const std::string kMarker(OwnDutyMarker);

// The list the documented rules give for these names, built without the collection: every marker, then
// one entry without a name if any name was empty, then the other names once each in unsigned byte order.
std::vector<Entry> listByTheRules(const std::vector<Entry>& names) {
    // Markers are counted instead of going into the set, because their repeats have to survive.
    std::size_t markers = 0;
    bool nameless = false;
    std::set<std::string> others;  // char_traits<char> orders bytes as unsigned char
    for (const auto& n : names) {
        // No name and an empty name are one case, and it has to be tested first because *n needs a
        // value.
        if (!n || n->empty())
            nameless = true;
        else if (*n == kMarker)
            ++markers;
        else
            others.insert(*n);
    }
    std::vector<Entry> out(markers, kMarker);
    if (nameless) out.emplace_back(std::nullopt);
    out.insert(out.end(), others.begin(), others.end());
    return out;
}

// Names as a hand-kept list has them, with repeats, markers, near-markers and empty lines, shuffled.
std::vector<Entry> messyNames(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Entry> names;
    for (std::size_t i = 0; i < count; ++i) {
        // Markers, empty names and near-markers each come up about once in 20, so 5000 names hold
        // roughly 250 of each kind.
        switch (random() % 20) {
            case 0:
                names.emplace_back(kMarker);
                break;
            case 1:
                names.emplace_back(std::string());
                break;
            case 2:
                names.emplace_back(kMarker + " ");
                break;
            default: {
                // Few distinct names, so many repeat; bytes from the whole code page.
                std::string name = "APTEKA " + std::to_string(random() % 1500);
                // Adds one byte from 0x80 to 0xFF to about a quarter of these names, which puts
                // the unsigned comparison to work.
                if (random() % 4 == 0) name += static_cast<char>(0x80 + random() % 0x80);
                names.emplace_back(name);
            }
        }
    }
    return names;
}

// The names as the bytes of a list file, each followed by CR LF, with the batch naming each line.
PharmacyCollection assigned(const std::vector<Entry>& names) {
    std::string bytes;
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    for (const auto& n : names) {
        // The start is noted before the name is appended: "B" and "A" give the bytes "B\r\nA\r\n"
        // and the pieces (0, 1) and (3, 1). An entry without a name becomes a piece of length 0.
        pieces.emplace_back(bytes.size(), n ? n->size() : 0);
        if (n) bytes += *n;
        bytes += "\r\n";
    }
    PharmacyCollection::Batch batch(bytes);
    // Names are cut from the batch's own bytes and not from the local string, which is why offsets
    // were noted and not views.
    for (const auto& [offset, size] : pieces) batch.add(std::string_view(batch.bytes()).substr(offset, size));
    PharmacyCollection list;
    list.assign(std::move(batch));
    return list;
}

TEST(PharmacyCollection, EditsFollowTheListRules) {
    enum Kind { Insert, Remove };
    // One step on the list. A rename is written as a removal followed by an insertion.
    struct Op {
        Kind kind;
        Entry name;             // inserted
        std::size_t index = 0;  // removed
        bool accepted = true;
    };
    struct Case {
        const char* what;
        std::vector<Entry> start;
        std::vector<Op> ops;
        std::vector<Entry> expected;
    } cases[] = {
        {"insert before, between and after",
         {"B", "D"},
         {{Insert, "A"}, {Insert, "C"}, {Insert, "E"}},
         {"A", "B", "C", "D", "E"}},
        {"a name present is refused",
         {"A", "B"},
         {{Insert, "B", 0, false}, {Insert, "A", 0, false}},
         {"A", "B"}},
        {"an empty name is the entry without a name, kept once",
         {"A", ""},
         {{Insert, std::nullopt, 0, false}, {Insert, "", 0, false}},
         {std::nullopt, "A"}},
        {"markers go after the markers present, before the entry without a name",
         {"A", ""},
         {{Insert, kMarker}, {Insert, kMarker}},
         {kMarker, kMarker, std::nullopt, "A"}},
        {"removing the last, the first, the first again",
         {"A", "B", "C", "D"},
         {{Remove, {}, 3}, {Remove, {}, 0}, {Remove, {}, 0}},
         {"C"}},
        {"a rename takes the new name's sorted place",
         {"A", "B", "C"},
         {{Remove, {}, 0}, {Insert, "D"}},
         {"B", "C", "D"}},
        {"a rename onto a name present keeps only that one",
         {"A", "B"},
         {{Remove, {}, 0}, {Insert, "B", 0, false}},
         {"B"}},
        {"a removed name can come back", {"A"}, {{Remove, {}, 0}, {Insert, "A"}}, {"A"}},
        {"without the nameless entry an empty name is taken again",
         {"", "A"},
         {{Remove, {}, 0}, {Insert, ""}},
         {std::nullopt, "A"}},
        {"a removed marker leaves the others", {kMarker, "A", kMarker}, {{Remove, {}, 0}}, {kMarker, "A"}},
        {"a trailing blank makes another name", {"APTEKA"}, {{Insert, "APTEKA "}}, {"APTEKA", "APTEKA "}},
        {"every name removed, then new ones",
         {"A", "B"},
         {{Remove, {}, 1}, {Remove, {}, 0}, {Insert, "C"}, {Insert, "A"}},
         {"A", "C"}},
    };
    for (const auto& c : cases) {
        PharmacyCollection names;
        insertAll(names, c.start);
        for (const auto& op : c.ops) {
            // An index counts in the list as the earlier steps left it: removing 3, 0 and 0 from
            // A, B, C, D leaves C.
            if (op.kind == Remove) {
                names.removeAt(op.index);
            } else {
                EXPECT_EQ(names.insert(op.name ? Name(*op.name) : Name()), op.accepted)
                    << c.what << ": " << op.name.value_or("(none)");
            }
        }
        EXPECT_EQ(entries(names), c.expected) << c.what;
    }
}

TEST(PharmacyCollection, ABatchGivesWhatInsertingOneByOneGives) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const std::vector<Entry> shuffled = messyNames(5000, seed);
        std::vector<Entry> sorted = shuffled;
        // In list order with the repeats left in: the order a saved and hand-edited file may have.
        std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
            const bool markerA = a == kMarker, markerB = b == kMarker;
            // Two markers have to come out as equal, so that this is a strict weak ordering as
            // std::stable_sort requires; with a marker involved, true comes back only when it
            // stands before something else.
            if (markerA || markerB) return markerA && !markerB;
            return a.value_or("") < b.value_or("");
        });
        const std::vector<Entry>* const inputs[] = {&shuffled, &sorted};
        for (const auto* names : inputs) {
            PharmacyCollection oneByOne;
            insertAll(oneByOne, *names);
            const std::vector<Entry> expected = listByTheRules(*names);
            EXPECT_EQ(entries(oneByOne), expected) << "seed " << seed;
            EXPECT_EQ(entries(assigned(*names)), expected) << "seed " << seed;
        }
    }
    // The edges: a batch with no lines gives an empty list, and one with nothing but empty lines
    // gives a single entry without a name.
    EXPECT_TRUE(assigned({}).empty());
    EXPECT_EQ(entries(assigned({"", std::nullopt, ""})), std::vector<Entry>{std::nullopt});
}

TEST(PharmacyCollection, KeepsItsBlockNearTheLiveNames) {
    PharmacyCollection names;
    std::vector<Entry> model;
    // Four-digit numbers from 1000 up keep the names equally long and arriving in sorted order, so
    // appending to the model gives the order the list has.
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "APTEKA NR " + std::to_string(1000 + i);
        names.insertName(name);
        model.emplace_back(name);
    }
    std::mt19937 random(7);
    while (model.size() > 50) {
        const std::size_t index = random() % model.size();
        names.removeAt(index);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
        ASSERT_EQ(entries(names), model);
    }
    std::size_t live = 0;
    for (const auto& n : model) live += n->size();
    // 50 names of 14 bytes are left, 700 bytes, so the block may be at most 1400, though the 1000
    // names came to 14000.
    EXPECT_LE(names.blockSize(), 2 * live);

    // A block that is mostly not names (long lines cut, repeats) is packed at once.
    std::string bytes(10000, 'x');
    bytes += "A";
    PharmacyCollection::Batch batch(bytes);
    batch.add(std::string_view(batch.bytes()).substr(10000));
    batch.add(std::string_view(batch.bytes()).substr(0, 255));
    names.assign(std::move(batch));
    EXPECT_EQ(entries(names), (std::vector<Entry>{"A", std::string(255, 'x')}));
    EXPECT_LE(names.blockSize(), 2 * 256u);
}

TEST(PharmacyCollection, TakesANameOutOfItsOwnBlock) {
    // A marker read from the list is inserted again while the block grows under it.
    PharmacyCollection names = assigned({kMarker});
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(names.insert(names.at(0)));
    // One marker to start with and 20 more make 21, at indices 0 to 20, so "A" lands at 21.
    EXPECT_EQ(entries(names), std::vector<Entry>(21, kMarker));
    ASSERT_TRUE(names.insertName("A"));
    EXPECT_FALSE(names.insert(names.at(21))) << "a name taken from the list is present already";
    EXPECT_EQ(names.count(), 22u);
}

TEST(PharmacyCollection, NamesSurviveAMoveOfTheList) {
    // A block of a few bytes lives inside the string itself and moves with it.
    PharmacyCollection small = assigned({"B", "A"});
    // The names must be found at the block's new address; addresses kept from before the move
    // would still point into small.
    PharmacyCollection moved = std::move(small);
    EXPECT_EQ(entries(moved), (std::vector<Entry>{"A", "B"}));
    EXPECT_EQ(moved.textAt(1), "B");
    PharmacyCollection target;
    target.insertName("C");
    // Assigning over a list that already has a name must drop it: "C" is gone afterwards.
    target = std::move(moved);
    EXPECT_EQ(entries(target), (std::vector<Entry>{"A", "B"}));
}

}  // namespace
