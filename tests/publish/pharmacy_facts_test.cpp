// Which pharmacies a duty's lines name, with the details the folder's files give them.
#include "publish/pharmacy_facts.h"

#include <gtest/gtest.h>

#include "publish_fixture.h"
#include "support/temp_dir.h"
#include "text/cp852.h"

namespace publish {
namespace {

PharmacyFacts facts() {
    PharmacyFacts f;
    for (const char* name : {"APTEKA POD ORŁEM", "APTEKA NR 1",
                             "APTEKA ŚW. ŁUKASZA I WSPÓLNICY SPÓŁKA CYWILNA "
                             "W MIEŚCIE"})
        f.listed.push_back(text::utf8ToCp852(name));
    f.details.set(text::utf8ToCp852("Apteka Pod Orłem"),
                  {text::utf8ToCp852("ul. Źródlana 5"), "12 345 67 89", ""});
    // Known from the details file only.
    f.details.set("APTEKA ZDROWIE", {"Rynek 2", "", ""});
    return f;
}

PublishedDuty duty(std::array<std::string, 4> lines) {
    PublishedDuty d;
    d.lines = std::move(lines);
    return d;
}

// Each pharmacy as "name|address|phone|more lines joined by +".
std::vector<std::string> said(const std::vector<NamedPharmacy>& pharmacies) {
    std::vector<std::string> out;
    for (const NamedPharmacy& p : pharmacies) {
        std::string more;
        for (const std::string& line : p.moreLines) more += (more.empty() ? "" : "+") + line;
        out.push_back(p.name + "|" + p.address + "|" + p.phone + "|" + more);
    }
    return out;
}

TEST(PharmacyFactsTest, LinesNamingPharmaciesOfTheListOrTheDetailsStartAPharmacyEach) {
    struct Case {
        std::array<std::string, 4> lines;
        std::vector<std::string> named;
    };
    const std::string longName = "APTEKA ŚW. ŁUKASZA I WSPÓLNICY SPÓŁKA CYWILNA W MIEŚCIE";
    const Case cases[] = {
        {{"APTEKA POD ORŁEM", "", "", ""}, {"APTEKA POD ORŁEM|ul. Źródlana 5|12 345 67 89|"}},
        // An old roster's small letters still find the details.
        {{"apteka pod orłem", "", "", ""}, {"apteka pod orłem|ul. Źródlana 5|12 345 67 89|"}},
        {{"APTEKA POD ORŁEM", "APTEKA NR 1", "APTEKA ZDROWIE", "APTEKA NIEZNANA"},
         {"APTEKA POD ORŁEM|ul. Źródlana 5|12 345 67 89|", "APTEKA NR 1|||",
          "APTEKA ZDROWIE|Rynek 2||APTEKA NIEZNANA"}},
        // Lines naming nothing of the list go with the pharmacy above them.
        {{"APTEKA NR 1", "UL. DŁUGA 3", "TEL. 1", ""}, {"APTEKA NR 1|||UL. DŁUGA 3+TEL. 1"}},
        {{"APTEKA NIEZNANA", "UL. DŁUGA 3", "", ""}, {"APTEKA NIEZNANA|||UL. DŁUGA 3"}},
        // The two-line mode's pairs: split after 40 characters, the blank there dropped or kept.
        {{"APTEKA ŚW. ŁUKASZA I WSPÓLNICY SPÓŁKA", "CYWILNA W MIEŚCIE", "APTEKA NR 1", ""},
         {longName + "|||", "APTEKA NR 1|||"}},
        {{"APTEKA ŚW. ŁUKASZA I WSPÓLNICY SPÓŁKA CYWI", "LNA W MIEŚCIE", "", ""}, {longName + "|||"}},
        {{"", "", "", ""}, {}},
    };
    const PharmacyFacts f = facts();
    for (const Case& c : cases) EXPECT_EQ(said(namedPharmacies(duty(c.lines), f)), c.named) << c.lines[0];
}

using namespace text::literals;
constexpr std::string_view kList = "APTEKA POD ORŁEM\r\nApteka nr 1\r\n"_cp;
constexpr std::string_view kSettings =
    "Port COM=1\r\nTryb=2\r\nZmiana dyżuru=9:30\r\nGodziny dyżuru=20:00-8:00\r\n"_cp;
constexpr std::string_view kListed = "APTEKA POD ORŁEM"_cp;

TEST(PharmacyFactsTest, TheFolderGivesTheListTheDetailsAndTheDutyHours) {
    testing_support::TempDir dir;
    auto none = readPharmacyFacts(dir.path());
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->listed.empty());
    EXPECT_TRUE(none->dutyHours.empty());
    EXPECT_FALSE(none->changeHour);

    dir.write("LISTA.APT", kList);
    dir.write("apteki.csv", "\xEF\xBB\xBFNazwa;Adres;Telefon;Uwagi\r\nAPTEKA NR 1;Rynek 1;123;\r\n");
    dir.write("apteka.ini", kSettings);
    auto read = readPharmacyFacts(dir.path());
    ASSERT_TRUE(read.ok()) << text::cp852ToUtf8(read.error().reason);
    EXPECT_EQ(read->listed, (std::vector<std::string>{std::string(kListed), "APTEKA NR 1"}));
    ASSERT_NE(read->details.find("apteka nr 1"), nullptr);
    EXPECT_EQ(read->details.find("apteka nr 1")->address, "Rynek 1");
    EXPECT_EQ(read->dutyHours, "20:00-8:00");
    ASSERT_TRUE(read->changeHour);
    EXPECT_EQ(*read->changeHour, (shared::ChangeHour{9, 30}));

    dir.write("apteki.csv", "Nazwa;Adres\r\n\"otwarty;cudzysłów\r\n");
    EXPECT_FALSE(readPharmacyFacts(dir.path()).ok());
}

TEST(PharmacyFactsTest, APhoneIsShownWithTelUnlessItHasItsOwn) {
    EXPECT_EQ(phoneText("12 345 67 89"), "tel. 12 345 67 89");
    EXPECT_EQ(phoneText("Tel. 600 100 200"), "Tel. 600 100 200");
    EXPECT_EQ(phoneText(""), "");
}

}  // namespace
}  // namespace publish
