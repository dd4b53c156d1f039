/*
 * Drives the two yes/no questions of the duty list, one before a deletion and one before a stored
 * duty replaces another of the same date, on a headless terminal. Each test begins with the three
 * duties that reload() puts in the list. A question takes its input inside the broadcast that
 * opens it, so the answering keys are queued first; when they run out, the question counts as
 * declined and its picture stays on the terminal for checking. kAnswers gives the same answers to
 * both questions, and the tests then compare the dates, the focus and the Modified mark.
 */
#include <gtest/gtest.h>

#include <span>

#include "roster_screen.h"
#include "tv/core/keys.h"
#include "tv/platform/headless/headless_backend.h"

namespace {

using namespace roster_screen;

// Colours of the confirmation dialog under the real application palette.
constexpr std::uint8_t kDialogText = 0x70;
constexpr std::uint8_t kInputLine = 0x1F;
constexpr std::uint8_t kButtonNormal = 0x20;
constexpr std::uint8_t kButtonFocused = 0x2F;

class DutyQuestionsTest : public RosterScreen {
  protected:
    void SetUp() override { reload(); }
    // The same three duties, unmodified, whatever an earlier case did.
    void reload() {
        list->Duties.clear();
        list->setRange(0);
        list->Modified = false;
        startWith(recordBytes({1, 3, 2024}, "APTEKA NR 1") + recordBytes({15, 3, 2024}, "ZDROWIE") +
                  recordBytes({1, 4, 2024}, "POD LWEM"));
        // Focus on row 1 after loading is a precondition: tests that do not move the focus expect
        // 15 March 2024 to be the duty asked about.
        ASSERT_EQ(list->focused, 1);
        // Drops whatever the loading itself sent, so that a test sees just what its own actions
        // cause.
        receiver->heard.clear();
    }
};

// The question as a person sees it, for either variant.
void expectQuestion(const tv::HeadlessBackend& term, std::string_view prompt, std::string_view date) {
    const int x = kConfirm.x, y = kConfirm.y;
    EXPECT_EQ(term.charAt(x, y), U'╔') << "bounds (19, 7, 51, 16)";
    // Right and bottom bounds are exclusive: 51 - 19 = 32 columns and 16 - 7 = 9 rows, which puts
    // the last corner at offset (31, 8).
    EXPECT_EQ(term.charAt(x + 31, y + 8), U'╝');
    EXPECT_NE(term.textAt(x, y, 32).find(" Potwierdzenie "), std::string::npos);
    // The padding counts characters, so the length comes from the one-byte CP852 form. The
    // deletion prompt has 24 characters and gets 2 spaces; its UTF-8 form takes 27 bytes, and 26 -
    // 27 would wrap around in an unsigned size.
    EXPECT_EQ(term.textAt(x + 4, y + 2, 26),
              std::string(prompt) + std::string(26 - text::utf8ToCp852(prompt).size(), ' '));
    EXPECT_EQ(term.attr(x + 4, y + 2), kDialogText);
    // A false -Wrestrict of GCC 12 at -O3 inside std::string's operator+; only this is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    EXPECT_EQ(term.textAt(x + 10, y + 4, 12), " " + std::string(date) + " ");
#pragma GCC diagnostic pop
    EXPECT_EQ(term.attr(x + 10, y + 4), kInputLine) << "the date line at (10, 4, 22, 5)";
    EXPECT_EQ(term.attr(x + 11, y + 4), kInputLine) << "the date is shown, not selected";
    EXPECT_EQ(term.textAt(x + 6, y + 6, 8), "  Tak  ▄") << "Tak at (6, 6, 14, 8)";
    EXPECT_EQ(term.textAt(x + 16, y + 6, 8), "  Nie  ▄") << "Nie at (16, 6, 24, 8)";
    EXPECT_EQ(term.attr(x + 8, y + 6), kButtonFocused) << "Tak has the focus";
    EXPECT_EQ(term.attr(x + 18, y + 6), kButtonNormal);
}

TEST_F(DutyQuestionsTest, DeletingAsksAboutTheFocusedDutyWithTakFocused) {
    broadcast(cmDeleteDuty);  // the script runs out with the question open: declined
    expectQuestion(term, "Czy chcesz usunąć dyżur:", "15. 3.2024");
    EXPECT_EQ(list->range, 3);
    EXPECT_FALSE(list->Modified);
}

TEST_F(DutyQuestionsTest, StoringADateAlreadyInTheRosterAsksBeforeReplacing) {
    CurrentDuty = {};
    // 1 April is stored at row 2 while the focus is on row 1, so the date in the question has to
    // come from CurrentDuty and not from the focused row.
    CurrentDuty.setDate({1, 4, 2024});
    broadcast(cmStoreDuty);
    expectQuestion(term, "Czy chcesz zamienić dyżur:", " 1. 4.2024");
}

struct AnswerCase {
    const char* what;
    // An initializer_list only refers to its elements; they live as long as the table because the
    // table is a static object initialized in place.
    std::initializer_list<std::uint16_t> keys;
    bool confirmed;
};

const AnswerCase kAnswers[] = {
    {"Enter on Tak", {tv::kbEnter}, true},
    {"space on Tak", {tv::kbSpace}, true},
    {"Esc", {tv::kbEsc}, false},
    {"Shift-Tab to Nie, then space", {tv::kbShiftTab, tv::kbSpace}, false},
    {"Shift-Tab to Nie, then Enter", {tv::kbShiftTab, tv::kbEnter}, false},
    // The date can be edited, but it is never read back: Tak still acts on the duty asked about.
    {"Tab to the date, typing, then Enter", {tv::kbTab, '9', tv::kbEnter}, true},
};

TEST_F(DutyQuestionsTest, DeletionHappensOnlyWhenTakConfirms) {
    for (const auto& a : kAnswers) {
        reload();
        // Row 2 is the last one, so a confirmed deletion also has to pull the focus back from 2 to
        // 1.
        list->focusItemNum(2);
        const auto before = CurrentDuty;
        receiver->heard.clear();
        // Values below 0x100 are characters and go in as text, such as '9' (0x39); the others are
        // key codes. All are queued before the broadcast, which uses them up.
        for (std::uint16_t k : a.keys)
            k < 0x100 ? term.pushText(std::string(1, static_cast<char>(k))) : term.pushKey(k);
        broadcast(cmDeleteDuty);
        if (a.confirmed) {
            EXPECT_EQ(dates(), (std::vector<DutyDate>{{1, 3, 2024}, {15, 3, 2024}})) << a.what;
            EXPECT_TRUE(list->Modified) << a.what;
            EXPECT_EQ(list->focused, 1) << a.what << ": the focus stays on the last row";
        } else {
            EXPECT_EQ(list->range, 3) << a.what;
            EXPECT_FALSE(list->Modified) << a.what;
        }
        EXPECT_EQ(CurrentDuty, before) << a.what << ": deleting does not touch CurrentDuty";
        EXPECT_TRUE(receiver->heard.empty()) << a.what;
    }
}

TEST_F(DutyQuestionsTest, DelInTheListStartsTheSameDeletion) {
    // Del acts on the focused row 1, 15 March, and Enter then answers Tak.
    term.pushKeys({tv::kbDel, tv::kbEnter});
    run();
    EXPECT_EQ(dates(), (std::vector<DutyDate>{{1, 3, 2024}, {1, 4, 2024}}));
    EXPECT_TRUE(list->Modified);
    run();
    EXPECT_EQ(row(1), shown(" 1. 4.2024"));
    EXPECT_EQ(row(2), shown(""));
}

TEST_F(DutyQuestionsTest, DeletingFromAnEmptyRosterAsksNothing) {
    list->Duties.clear();
    list->setRange(0);
    run();
    // Both ways of starting a deletion are tried, the key and the broadcast.
    term.pushKey(tv::kbDel);
    run();
    broadcast(cmDeleteDuty);
    EXPECT_FALSE(onScreen("Potwierdzenie"));
    EXPECT_FALSE(list->Modified);
}

TEST_F(DutyQuestionsTest, StoringANewDateInsertsItInOrderWithoutAQuestionAndFocusesIt) {
    // 20 March falls between 15 March and 1 April, hence index 2 below.
    store({20, 3, 2024}, "NOWA");
    EXPECT_FALSE(onScreen("Potwierdzenie"));
    EXPECT_EQ(dates(), (std::vector<DutyDate>{{1, 3, 2024}, {15, 3, 2024}, {20, 3, 2024}, {1, 4, 2024}}));
    EXPECT_EQ(line1(2), "NOWA");
    EXPECT_EQ(list->focused, 2);
    EXPECT_TRUE(list->Modified);
    EXPECT_TRUE(receiver->heard.empty()) << "the stored duty is already the current one";
    run();
    EXPECT_EQ(row(2), shown("20. 3.2024"));
    EXPECT_EQ(term.attr(kListX + 1, kListY + 2), kFocusedRow);

    store({1, 1, 2023}, "PIERWSZA");
    EXPECT_EQ(list->focused, 0);
    EXPECT_EQ(list->range, 5);
}

TEST_F(DutyQuestionsTest, StoringANewDateBeyondTheShownRowsScrollsToIt) {
    // Eleven duties join the three loaded ones, 3 + 11 = 14, and 12 April ends up last, at index
    // 13.
    for (int day = 2; day <= 12; ++day) store({day, 4, 2024}, "D");
    EXPECT_EQ(list->range, 14);
    EXPECT_EQ(list->focused, 13);
    run();
    EXPECT_EQ(row(kListRows - 1), shown("12. 4.2024"));
    EXPECT_EQ(term.attr(kListX + 1, kListY + kListRows - 1), kFocusedRow);
    EXPECT_TRUE(receiver->heard.empty()) << "the scroll bar following the list focuses nothing else";
}

TEST_F(DutyQuestionsTest, StoringTheSameDateReplacesTheLinesOnlyAfterTak) {
    for (const auto& a : kAnswers) {
        reload();
        // Starting away from the row of 15 March makes the focus telling: it moves to 1 after Tak
        // and stays at 0 otherwise.
        list->focusItemNum(0);
        receiver->heard.clear();
        for (std::uint16_t k : a.keys)
            k < 0x100 ? term.pushText(std::string(1, static_cast<char>(k))) : term.pushKey(k);
        store({15, 3, 2024}, "NOWE ZDROWIE");
        EXPECT_EQ(list->range, 3) << a.what;
        EXPECT_EQ(line1(1), a.confirmed ? "NOWE ZDROWIE" : "ZDROWIE") << a.what;
        EXPECT_EQ(list->Modified, a.confirmed) << a.what;
        EXPECT_EQ(list->focused, a.confirmed ? 1 : 0) << a.what << ": a replaced duty keeps its row";
        EXPECT_TRUE(receiver->heard.empty()) << a.what;
    }
}

TEST_F(DutyQuestionsTest, AStoredDutyKeepsAtMostFortyCharactersALine) {
    CurrentDuty = {};
    CurrentDuty.setDate({2, 2, 2024});
    // A line field whose length byte claims more than its 40 characters.
    std::string raw(1, static_cast<char>(50));
    // One length byte and 40 letters fill the field exactly, as the fixed-size span below
    // requires.
    raw += std::string(40, 'A');
    CurrentDuty.Line2 =
        roster::ShortString40::fromRaw(std::span<const char, roster::kLineFieldSize>(raw.data(), raw.size()));
    broadcast(cmStoreDuty);
    ASSERT_EQ(list->range, 4);
    // 2 February precedes 1 March, so the new duty is at index 0, with its length byte cut from 50
    // to 40.
    EXPECT_EQ(list->Duties.at(0)->Line2.lengthByte(), 40);
}

}  // namespace
