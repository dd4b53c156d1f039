#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pharmacies/pharmacy_dialogs.h"
#include "pharmacy_screen.h"
#include "tv/core/keys.h"

namespace {

using namespace pharmacy_screen;

// Colours under the real application palette.
constexpr std::uint8_t kDialogText = 0x70;     // black on light gray
constexpr std::uint8_t kInputLine = 0x1F;      // white on blue
constexpr std::uint8_t kInputSelected = 0x2F;  // the selected text of a focused line
constexpr std::uint8_t kButtonDefault = 0x2B;  // the default button, not focused
constexpr std::uint8_t kButtonNormal = 0x20;

// The dialog on the screen: its frame's corner, then where its rows and lines are.
constexpr int kX = 4;
constexpr int kY = 6;
constexpr int kNameY = kY + 2;
constexpr int kAddressY = kY + 4;
constexpr int kPhoneY = kY + 6;
constexpr int kNoteY = kY + 8;
constexpr int kButtonsY = kY + 10;
constexpr int kLabelX = kX + 3;
constexpr int kTextX = kX + 13;  // after the line's arrow cell

const std::string kHeader = "\xEF\xBB\xBFNazwa;Adres;Telefon;Uwagi\r\n";

class PharmacyDetailsDialogTest : public PharmacyScreen {
  protected:
    // Two pharmacies, one with a Polish name, in the list file's own bytes.
    const std::string listFile = cp("APTEKA POD ŁABĘDZIEM") + "\r\nZDROWIE\r\n";

    // The details dialog for list row i, answered by what answer scripts; when the script runs out the
    // screen shows what is open then.
    template <class Answer>
    void detailsOf(int i, Answer answer) {
        list->focusItemNum(i);
        answer();
        broadcast(cmPharmacyDetails);
    }
    // Renames list row i to the typed text, as the menu's "Modyfikuj Aptekę" does.
    void rename(int i, std::string_view typed) {
        list->focusItemNum(i);
        term.pushText(typed);
        term.pushKey(tv::kbEnter);
        broadcast(cmModifyPharmacy);
    }
};

TEST_F(PharmacyDetailsDialogTest, ShowsThePharmacyAndItsAddressPhoneAndNoteInThatOrder) {
    openWith(listFile);
    dir.write("apteki.csv", kHeader + "APTEKA POD ŁABĘDZIEM;ul. Długa 5;58 123 45 67;pn.-pt. 8-20\r\n");
    broadcast(cmPharmacyDetails);  // the script runs out with the dialog open

    EXPECT_EQ(term.textAt(kX, kY, 72),
              "╔═[■]════════════════════════ Dane apteki ═════════════════════════════╗");
    EXPECT_EQ(term.charAt(kX + 71, kY + 12), U'╝') << "bounds (4, 5, 76, 18)";
    EXPECT_EQ(term.textAt(kLabelX, kNameY, 21), "APTEKA POD ŁABĘDZIEM ");
    EXPECT_EQ(term.attr(kLabelX, kNameY), kDialogText);
    EXPECT_EQ(term.textAt(kLabelX, kAddressY, 9), "Adres:   ");
    EXPECT_EQ(term.textAt(kLabelX, kPhoneY, 9), "Telefon: ");
    EXPECT_EQ(term.textAt(kLabelX, kNoteY, 9), "Uwagi:   ");
    EXPECT_EQ(term.textAt(kTextX, kAddressY, 12), "ul. Długa 5 ");
    EXPECT_EQ(term.textAt(kTextX, kPhoneY, 13), "58 123 45 67 ");
    EXPECT_EQ(term.textAt(kTextX, kNoteY, 13), "pn.-pt. 8-20 ");
    // The address line has the focus, its text selected so typing replaces it; the others wait.
    EXPECT_EQ(term.attr(kTextX, kAddressY), kInputSelected);
    EXPECT_EQ(term.attr(kTextX, kPhoneY), kInputLine);
    EXPECT_EQ(term.attr(kTextX, kNoteY), kInputLine);
    EXPECT_EQ(term.cursor(), (tv::Point{kTextX + 11, kAddressY}));
    // The phone's line is as long as a phone may be; the others run to the frame.
    EXPECT_EQ(term.attr(kX + 12 + 22 - 1, kPhoneY), kInputLine);
    EXPECT_NE(term.attr(kX + 12 + 22, kPhoneY), kInputLine);
    EXPECT_EQ(term.attr(kX + 68, kNoteY), kInputLine);
    EXPECT_EQ(term.textAt(kX + 23, kButtonsY, 10), "    OK   ▄");
    EXPECT_EQ(term.attr(kX + 24, kButtonsY), kButtonDefault);
    EXPECT_EQ(term.textAt(kX + 37, kButtonsY, 10), "  Anuluj ▄");
    EXPECT_EQ(term.attr(kX + 38, kButtonsY), kButtonNormal);
}

TEST_F(PharmacyDetailsDialogTest, TypedDetailsGoToTheDetailsFileAndTheListStaysAsItIs) {
    openWith(listFile);
    detailsOf(0, [&] {
        term.pushText("ul. Żółta 1; wejście od podwórza");
        term.pushKey(tv::kbTab);
        term.pushText("600 100 200");
        term.pushKey(tv::kbTab);
        term.pushText("czynne \"całą dobę\"");
        term.pushKey(tv::kbEnter);
    });
    run();
    EXPECT_FALSE(onScreen("Dane apteki"));
    EXPECT_EQ(dir.read("apteki.csv"), kHeader +
                                          "APTEKA POD ŁABĘDZIEM;\"ul. Żółta 1; wejście od podwórza\";600 100 "
                                          "200;\"czynne \"\"całą dobę\"\"\"\r\n");
    EXPECT_EQ(dir.read("lista.apt"), listFile);
    EXPECT_FALSE(list->NamesChanged) << "the list is not written at the end of the run either";

    // The second pharmacy's row goes after the first; the first one's row stays as it was.
    detailsOf(1, [&] {
        term.pushKey(tv::kbTab);
        term.pushText("22 333");
        term.pushKey(tv::kbEnter);
    });
    EXPECT_EQ(dir.read("apteki.csv"), kHeader +
                                          "APTEKA POD ŁABĘDZIEM;\"ul. Żółta 1; wejście od podwórza\";600 100 "
                                          "200;\"czynne \"\"całą dobę\"\"\"\r\nZDROWIE;;22 333;\r\n");
    closeWindow();
    EXPECT_EQ(dir.read("lista.apt"), listFile);
}

TEST_F(PharmacyDetailsDialogTest, EachDetailIsCutToItsLengthAndBlanksAtItsEndsDropped) {
    openWith(listFile);
    detailsOf(1, [&] {
        term.pushText(std::string(70, 'a'));
        term.pushKey(tv::kbTab);
        term.pushText("  " + std::string(25, '1'));
        term.pushKey(tv::kbTab);
        term.pushText(std::string(65, 'n') + "   ");
        term.pushKey(tv::kbEnter);
    });
    EXPECT_EQ(dir.read("apteki.csv"), kHeader + "ZDROWIE;" + std::string(60, 'a') + ";" +
                                          std::string(18, '1') + ";" + std::string(60, 'n') + "\r\n");
}

TEST_F(PharmacyDetailsDialogTest, EmptyingEveryDetailRemovesTheRowAndOthersStayByteForByte) {
    openWith(listFile);
    // A file a spreadsheet saved: LF line ends, its own column order, a row of a name not on the list.
    const std::string file = "Telefon;Nazwa\nX;INNA\n22;zdrowie\n";
    dir.write("apteki.csv", file);
    for (auto answer : {tv::kbEsc, tv::kbNoKey}) {
        detailsOf(1, [&] {
            if (answer == tv::kbNoKey)
                term.click(kX + 41, kButtonsY);  // Anuluj
            else
                term.pushKey(answer);
        });
        run();
        EXPECT_FALSE(onScreen("Dane apteki"));
        EXPECT_EQ(dir.read("apteki.csv"), file) << "cancelled: the file as it was";
    }
    detailsOf(1, [&] { term.pushKey(tv::kbEnter); });
    EXPECT_EQ(dir.read("apteki.csv"), file) << "OK without a change writes nothing";
    detailsOf(1, [&] {
        term.pushKey(tv::kbTab);
        term.pushKey(tv::kbHome);
        term.pushKey(tv::kbDel);
        term.pushKey(tv::kbDel);
        term.pushKey(tv::kbEnter);
    });
    EXPECT_EQ(dir.read("apteki.csv"), kHeader + "INNA;;X;\r\n");
    EXPECT_EQ(dir.read("lista.apt"), listFile);
}

TEST_F(PharmacyDetailsDialogTest, ARenamedPharmacyKeepsItsDetailsAndADeletedOneLeavesItsRow) {
    openWith(listFile);
    dir.write("apteki.csv", kHeader + "ZDROWIE;Rynek 1;22;\r\n");
    rename(1, "pod zdrowiem");
    EXPECT_EQ(dir.read("apteki.csv"), kHeader + "POD ZDROWIEM;Rynek 1;22;\r\n");
    ASSERT_EQ(names()[1], "POD ZDROWIEM");
    detailsOf(1, [] {});
    EXPECT_EQ(term.textAt(kTextX, kAddressY, 8), "Rynek 1 ");

    list->focusItemNum(1);
    term.pushKey(tv::kbEnter);
    broadcast(cmDeletePharmacy);
    run();
    ASSERT_EQ(names().size(), 1u);
    EXPECT_EQ(dir.read("apteki.csv"), kHeader + "POD ZDROWIEM;Rynek 1;22;\r\n") << "the name may come back";

    // Renaming a pharmacy without details leaves the file alone.
    rename(0, "apteka");
    EXPECT_EQ(dir.read("apteki.csv"), kHeader + "POD ZDROWIEM;Rynek 1;22;\r\n");
}

TEST_F(PharmacyDetailsDialogTest, ADetailsFileThatCannotBeReadIsReportedAndNeverReplaced) {
    openWith(listFile);
    const std::string file = "Nazwa;Kod\r\nZDROWIE;1\r\n";
    dir.write("apteki.csv", file);
    detailsOf(1, [] {});
    EXPECT_TRUE(onScreen("Nie można odczytać danych aptek:")) << "an error box";
    EXPECT_TRUE(onScreen("apteki.csv, wiersz 1:"));
    EXPECT_TRUE(onScreen("nagłówka: Kod"));
    EXPECT_FALSE(onScreen("Dane apteki"));

    rename(1, "inna");
    EXPECT_EQ(names()[1], "INNA") << "the list is renamed all the same";
    EXPECT_TRUE(onScreen("Dane apteki nie przeszły na nową"));
    EXPECT_EQ(dir.read("apteki.csv"), file);
    EXPECT_EQ(dir.read("lista.apt"), listFile);
}

TEST_F(PharmacyDetailsDialogTest, AnEmptyListHasNoPharmacyToDescribe) {
    openWith("");
    broadcast(cmPharmacyDetails);
    EXPECT_TRUE(onScreen("Lista jest pusta !"));
    EXPECT_FALSE(onScreen("Dane apteki"));
    EXPECT_FALSE(dir.exists("apteki.csv"));
}

}  // namespace
