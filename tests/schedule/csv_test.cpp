#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "roster/duty_collection.h"
#include "roster/roster_file.h"
#include "schedule/csv_export.h"
#include "schedule/csv_import.h"
#include "shared/program_state.h"
#include "support/temp_dir.h"
#include "text/cp852.h"

namespace schedule {
namespace {

using namespace text::literals;

// The bytes of a UTF-8 text as iconv encodes it, so no fixture is made by the code under test.
std::string encoded(const std::string& utf8, const std::string& encoding) {
    // The command names its files without a path, which works because the scratch directory is the
    // current one while this object lives.
    testing_support::TempDir scratch;
    scratch.write("in.txt", utf8);
    const std::string command = "iconv -f UTF-8 -t " + encoding + " in.txt > out.txt";
    // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return scratch.read("out.txt");
}

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

std::vector<std::string> shownDuties(const CsvDuties& read) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < read.duties.count(); ++at) {
        const roster::DutyRecord d = read.duties.record(at);
        std::string s = std::to_string(d.Day) + "." + std::to_string(d.Month) + "." + std::to_string(d.Year);
        // A false -Wrestrict of GCC 12 at -O3 inside std::string's operator+; only this is exempt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        for (std::size_t i = 0; i < roster::kLineCount; ++i) s += "|" + text::cp852ToUtf8(d.line(i).text());
#pragma GCC diagnostic pop
        out.push_back(s);
    }
    return out;
}

// A line of blanks is content and differs from an empty line. It must survive quoting untrimmed,
// and it is also what mode 4 puts below a pharmacy name that needs one line.
const std::string kBlanks(20, ' ');

// Besides the encodings, the table fixes how rows become duties: texts are put in upper case,
// duties are sorted by date, and a Do column adds no duties of its own. Rows that repeat a date
// are compared after the change of case, so A and a on one date make one duty. Empty fields past
// the fourth line are dropped, while a filled fifth one is refused in the next test.
TEST(CsvImportTest, ReadsEveryEncodingSeparatorAndQuoting) {
    // The mode decides how Apteka columns are laid out. In mode 2 a pharmacy takes one line, in
    // mode 4 two lines of up to 40 characters, so a name of 50 is split into 40 and 10.
    struct Case {
        const char* name;
        std::string bytes;
        std::uint8_t mode;
        FileEncoding encoding;
        char separator;
        std::vector<std::string> duties;
    };
    const Case cases[] = {
        {"UTF-8, semicolons, no header",
         "01.01.2027;APTEKA ŁĄKA\r\n02.01.2027;APTEKA NR 2;ul. Długa 5\r\n",
         shared::kModeOneLine,
         FileEncoding::Utf8,
         ';',
         {"1.1.2027|APTEKA ŁĄKA|||", "2.1.2027|APTEKA NR 2|UL. DŁUGA 5||"}},
        {"UTF-8 with a byte order mark and the exported header",
         "\xEF\xBB\xBFOd;Do;Linia 1;Linia 2;Linia 3;Linia "
         "4\r\n01.01.2027;02.01.2027;A;;B;\r\n03.01.2027;;C;;;\r\n",
         shared::kModeOneLine,
         FileEncoding::Utf8,
         ';',
         {"1.1.2027|A||B|", "3.1.2027|C|||"}},
        {"Windows-1250, commas, lower case",
         encoded("1.2.2027,apteka żak,świętokrzyska\n", "WINDOWS-1250"),
         shared::kModeOneLine,
         FileEncoding::Windows1250,
         ',',
         {"1.2.2027|APTEKA ŻAK|ŚWIĘTOKRZYSKA||"}},
        {"code page 852, tabs",
         encoded("2027-02-01\tAPTEKA ŹRÓDŁO\tŻÓŁTA 3\r\n", "CP852"),
         shared::kModeOneLine,
         FileEncoding::Cp852,
         '\t',
         {"1.2.2027|APTEKA ŹRÓDŁO|ŻÓŁTA 3||"}},
        {"quotes with separators, quotes and blanks inside",
         "01.01.2027;\"APTEKA \"\"POD ORŁEM\"\"; RYNEK\";\"" + kBlanks + "\"\r\n",
         shared::kModeOneLine,
         FileEncoding::Utf8,
         ';',
         {"1.1.2027|APTEKA \"POD ORŁEM\"; RYNEK|" + kBlanks + "||"}},
        {"CR line ends",
         "01.01.2027;A\r02.01.2027;B\r",
         shared::kModeOneLine,
         FileEncoding::Ascii,
         ';',
         {"1.1.2027|A|||", "2.1.2027|B|||"}},
        {"LF line ends, blank lines and trailing separators",
         "01.01.2027;A;;;;;\n\n02.01.2027;B\n\n",
         shared::kModeOneLine,
         FileEncoding::Ascii,
         ';',
         {"1.1.2027|A|||", "2.1.2027|B|||"}},
        {"rows out of order",
         "03.01.2027;C\n01.01.2027;A\n",
         shared::kModeOneLine,
         FileEncoding::Ascii,
         ';',
         {"1.1.2027|A|||", "3.1.2027|C|||"}},
        {"a date repeated with the same lines",
         "01.01.2027;A\n01.01.2027;a\n",
         shared::kModeOneLine,
         FileEncoding::Ascii,
         ';',
         {"1.1.2027|A|||"}},
        {"pharmacy names in mode 2",
         "Data;Apteka;Apteka\n01.01.2027;Apteka A;Apteka B\n02.01.2027;Apteka C;\n",
         shared::kModeOneLine,
         FileEncoding::Ascii,
         ';',
         {"1.1.2027|APTEKA A|APTEKA B||", "2.1.2027|APTEKA C|||"}},
        {"pharmacy names in mode 4",
         "Data,Apteka,Apteka\n01.01.2027,Apteka A,Apteka B\n",
         shared::kModeTwoLines,
         FileEncoding::Ascii,
         ',',
         {"1.1.2027|APTEKA A|" + kBlanks + "|APTEKA B|" + kBlanks}},
        {"a long pharmacy name in mode 4",
         "Data;Apteka\n01.01.2027;" + std::string(50, 'X') + "\n",
         shared::kModeTwoLines,
         FileEncoding::Ascii,
         ';',
         {"1.1.2027|" + std::string(40, 'X') + "|" + std::string(10, 'X') + "||"}},
        {"a header in other words and order",
         "linia 2;DATA;Linia1\nB;2027-03-01;A\n",
         shared::kModeNone,
         FileEncoding::Ascii,
         ';',
         {"1.3.2027|A|B||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = readCsvDuties(c.bytes, c.mode);
        ASSERT_TRUE(read) << text::cp852ToUtf8(read.error().reason);
        EXPECT_EQ(read->encoding, c.encoding);
        // Encoding and separator are found from the bytes alone. A text without any character
        // above 127 and without a byte order mark is reported as Ascii, not Utf8.
        EXPECT_EQ(read->separator, c.separator);
        EXPECT_EQ(shownDuties(*read), c.duties);
    }
}

TEST(CsvImportTest, AFaultyFileIsRefusedWithTheRowOfItsFirstFault) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string_view says;
    };
    const Case cases[] = {
        {"empty", "", "pusty"},
        {"only a header", "Od;Do;Linia 1;Linia 2;Linia 3;Linia 4\r\n", "tylko nagłówek"},
        {"bad date", "01.01.2027;A\n31.02.2027;B\n", "wiersz 2: błędna data: 31.02.2027"},
        {"line too long", "Od;Linia 1\n01.01.2027;" + std::string(41, 'A') + "\n",
         "wiersz 2: linia 1: tekst dłuższy"},
        {"a character the board lacks", "01.01.2027;A\n02.01.2027;APTEKA_1\n",
         "wiersz 2: linia 1: znak \"_\""},
        {"a date twice with other lines", "01.01.2027;A\n02.01.2027;B\n01.01.2027;C\n",
         "wiersz 3: data 01.01.2027 jest już w wierszu 1"},
        {"a NUL byte", std::string("01.01.2027;A\n02.01.2027;B\0\n", 26), "wiersz 2: bajt zerowy"},
        {"UTF-16", encoded("01.01.2027;A\n", "UTF-16"), "bajt zerowy"},
        {"a character code page 852 lacks", "01.01.2027;A\n02.01.2027;APTEKA €\n",
         "wiersz 2: znak o bajtach"},
        {"an open quote", "01.01.2027;A\n02.01.2027;\"B\n", "wiersz 2: cudzysłów"},
        {"five lines", "01.01.2027;A;B;C;D;E\n", "wiersz 1: więcej niż 4 linie"},
        {"no line", "01.01.2027;A\n02.01.2027;;\n", "wiersz 2: dyżur bez żadnej linii"},
        {"an unknown column", "Data;Godziny\n01.01.2027;A\n", "nieznana kolumna nagłówka: Godziny"},
        {"a line twice", "Od;Linia 1;Linia 1\n01.01.2027;A;\n", "kolumna nagłówka powtórzona: Linia 1"},
        {"a header without a date", "Apteka\nA\n", "bez kolumny daty"},
        {"pharmacies without a mode", "Data;Apteka\n01.01.2027;A\n", "trybu pracy"},
        {"a line break in a field", "01.01.2027;\"A\nB\"\n", "wiersz 1: linia 1: podział wiersza"},
        {"text after thousands of blanks", "01.01.2027;A" + std::string(10000, ' ') + "B\n",
         "wiersz 1: linia 1: tekst dłuższy niż 40 znaków: A    "},
        {"a huge field in quotes", "01.01.2027;\"" + std::string(10000, 'x') + "\"\n",
         "wiersz 1: linia 1: tekst dłuższy niż 40 znaków: XXXX"},
        // Only a character cut in two where the kept bytes end is dropped, not the letters before it.
        {"a huge field of Polish letters", "01.01.2027;" + repeated("Ż", 5000) + "\n",
         "wiersz 1: linia 1: tekst dłuższy niż 40 znaków: ŻŻŻŻ"},
        {"a huge field cut inside a letter", "01.01.2027;x" + repeated("Ż", 5000) + "\n",
         "wiersz 1: linia 1: tekst dłuższy niż 40 znaków: XŻŻŻ"},
        {"a huge field of Polish letters in Windows-1250",
         encoded("01.01.2027;" + repeated("Ż", 5000) + "\n", "WINDOWS-1250"),
         "wiersz 1: linia 1: tekst dłuższy niż 40 znaków: ŻŻŻŻ"},
        {"a huge field of Polish letters in code page 852",
         encoded("01.01.2027;" + repeated("Ż", 5000) + "\n", "CP852"),
         "wiersz 1: linia 1: tekst dłuższy niż 40 znaków: ŻŻŻŻ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = readCsvDuties(c.bytes, shared::kModeNone);
        ASSERT_FALSE(read);
        EXPECT_NE(text::cp852ToUtf8(read.error().reason).find(c.says), std::string::npos)
            << text::cp852ToUtf8(read.error().reason);
    }
}

// The encoding of every file: a byte order mark, else UTF-8 wherever the whole file is UTF-8, else
// Windows-1250 or code page 852, whichever reads as Polish; anything else is refused with its bytes in
// hexadecimal and the line they are on.
TEST(CsvImportTest, ChoosesTheEncodingOfEveryFileOrRefusesItWithItsBytes) {
    const std::string polish = "1.5.2027;ąćęłńóśźż\n2.5.2027;ĄĆĘŁŃÓŚŹŻ\n";
    const std::vector<std::string> polishDuties = {"1.5.2027|ĄĆĘŁŃÓŚŹŻ|||", "2.5.2027|ĄĆĘŁŃÓŚŹŻ|||"};
    std::string year;
    std::vector<std::string> yearDuties;
    for (int day = 1; day <= 28; ++day) {
        year += std::to_string(day) + ".2.2027;apteka pod orłem;ul. Źródlana " + std::to_string(day) + "\n";
        yearDuties.push_back(std::to_string(day) + ".2.2027|APTEKA POD ORŁEM|UL. ŹRÓDLANA " +
                             std::to_string(day) + "||");
    }
    struct Case {
        const char* name;
        std::string bytes;
        FileEncoding encoding;
        std::vector<std::string> duties;  // none: refused
        std::string_view says = {};       // the refusal, or what the board refuses in a file read right
    };
    const Case cases[] = {
        {"UTF-8, one row", "1.5.2027;apteka pod orłem", FileEncoding::Utf8, {"1.5.2027|APTEKA POD ORŁEM|||"}},
        {"UTF-8, one row with a letter of another language",
         "1.5.2027;Müller\n",
         FileEncoding::Utf8,
         {},
         "wiersz 1: linia 1: znak \"ü\""},
        {"UTF-8, one row with a letter code page 852 lacks",
         "1.5.2027;straße€\n",
         FileEncoding::Utf8,
         {},
         "wiersz 1: znak o bajtach E2 82 AC"},
        {"UTF-8, many rows", year, FileEncoding::Utf8, yearDuties},
        {"UTF-8 with a byte order mark, one row",
         "\xEF\xBB\xBF"
         "1.5.2027;żak\r\n",
         FileEncoding::Utf8,
         {"1.5.2027|ŻAK|||"}},
        {"UTF-8 with a byte order mark, many rows", "\xEF\xBB\xBF" + polish, FileEncoding::Utf8,
         polishDuties},
        {"a byte order mark before other bytes",
         "\xEF\xBB\xBF"
         "1.5.2027;a\n" +
             encoded("2.5.2027;żak\n", "CP852"),
         FileEncoding::Utf8,
         {},
         "wiersz 2: bajt BE to nie UTF-8"},
        {"Windows-1250, one row",
         encoded("1.5.2027;apteka pod orłem\n", "WINDOWS-1250"),
         FileEncoding::Windows1250,
         {"1.5.2027|APTEKA POD ORŁEM|||"}},
        {"Windows-1250, one short row",
         encoded("1.5.2027;Żak\n", "WINDOWS-1250"),
         FileEncoding::Windows1250,
         {"1.5.2027|ŻAK|||"}},
        {"Windows-1250, every Polish letter", encoded(polish, "WINDOWS-1250"), FileEncoding::Windows1250,
         polishDuties},
        {"Windows-1250, many rows", encoded(year, "WINDOWS-1250"), FileEncoding::Windows1250, yearDuties},
        {"code page 852, one row",
         encoded("1.5.2027;apteka pod orłem\n", "CP852"),
         FileEncoding::Cp852,
         {"1.5.2027|APTEKA POD ORŁEM|||"}},
        {"code page 852, one short row",
         encoded("1.5.2027;Żak\n", "CP852"),
         FileEncoding::Cp852,
         {"1.5.2027|ŻAK|||"}},
        {"code page 852, one row of capitals",
         encoded("1.5.2027;ŚWIĘTY ŁUKASZ\n", "CP852"),
         FileEncoding::Cp852,
         {"1.5.2027|ŚWIĘTY ŁUKASZ|||"}},
        {"code page 852, every Polish letter", encoded(polish, "CP852"), FileEncoding::Cp852, polishDuties},
        {"code page 852, many rows", encoded(year, "CP852"), FileEncoding::Cp852, yearDuties},
        {"ISO-8859-2 with the letters it shares with Windows-1250",
         encoded("1.5.2027;łódka\n", "ISO-8859-2"),
         FileEncoding::Windows1250,
         {"1.5.2027|ŁÓDKA|||"}},
        {"ISO-8859-2",
         encoded("1.5.2027;apteka\n2.5.2027;apteka św. anny\n", "ISO-8859-2"),
         FileEncoding::Ascii,
         {},
         "wiersz 2: bajt B6: plik jest w kodowaniu ISO-8859-2"},
        {"ISO-8859-2, one row",
         encoded("1.5.2027;Łódź\n", "ISO-8859-2"),
         FileEncoding::Ascii,
         {},
         "wiersz 1: bajt BC: plik jest w kodowaniu ISO-8859-2"},
        {"UTF-8 and Windows-1250 mixed",
         "1.5.2027;orłem\n" + encoded("2.5.2027;żak\n", "WINDOWS-1250"),
         FileEncoding::Ascii,
         {},
         "wiersz 2: bajt BF: plik nie jest w UTF-8, Windows-1250 ani w stronie kodowej 852"},
        {"UTF-8 and code page 852 mixed",
         encoded("1.5.2027;łąka\n", "CP852") + "2.5.2027;orłem\n",
         FileEncoding::Ascii,
         {},
         "wiersz 1: bajty 88 A5: plik nie jest w UTF-8"},
        {"Greek",
         encoded("01.01.2027;ΦΑΡΜΑΚΕΙΟ ΑΘΗΝΑ ΚΕΝΤΡΟ\n", "ISO-8859-7"),
         FileEncoding::Ascii,
         {},
         "wiersz 1: bajty D6 C1 D1 CC: plik nie jest w UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = readCsvDuties(c.bytes, shared::kModeNone);
        if (!c.duties.empty()) {
            if (!read) {
                ADD_FAILURE() << "refused: " << text::cp852ToUtf8(read.error().reason);
                continue;
            }
            EXPECT_EQ(read->encoding, c.encoding);
            EXPECT_EQ(shownDuties(*read), c.duties);
            continue;
        }
        if (read) {
            ADD_FAILURE() << "accepted as encoding " << static_cast<int>(read->encoding) << ": "
                          << testing::PrintToString(shownDuties(*read));
            continue;
        }
        const std::string reason = text::cp852ToUtf8(read.error().reason);
        EXPECT_NE(reason.find(c.says), std::string::npos) << reason;
        // Bytes of an encoding not read are shown as numbers, never as the letters of a wrong one.
        for (const char* misread : {"├", "┼", "Ă", "Ĺ", "±", "¶", "Ľ", "▒", "╝"})
            EXPECT_EQ(reason.find(misread), std::string::npos) << reason;
    }
}

// A one-row file with a single Polish letter is read in its encoding, whichever letter it is. Byte 0x8F
// alone cannot tell: it is Ź in Windows-1250 and Ć in code page 852 (0xA5, Ą and ą, is one letter
// upper-cased).
TEST(CsvImportTest, EveryPolishLetterAloneInOneRowIsReadInItsEncoding) {
    const std::vector<std::string> letters = {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż",
                                              "Ą", "Ć", "Ę", "Ł", "Ń", "Ó", "Ś", "Ź", "Ż"};
    const std::vector<std::string> capitals = {"Ą", "Ć", "Ę", "Ł", "Ń", "Ó", "Ś", "Ź", "Ż"};
    for (const char* encoding : {"WINDOWS-1250", "CP852"}) {
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const std::string row = "1.5.2027;apteka " + letters[i] + "\r\n";
            const std::string bytes = encoded(row, encoding);
            if (bytes.find('\x8F') != std::string::npos) continue;
            SCOPED_TRACE(std::string(encoding) + ": " + row);
            auto read = readCsvDuties(bytes, shared::kModeNone);
            if (!read) {
                ADD_FAILURE() << text::cp852ToUtf8(read.error().reason);
                continue;
            }
            EXPECT_EQ(shownDuties(*read),
                      std::vector<std::string>{"1.5.2027|APTEKA " + capitals[i % capitals.size()] + "|||"});
        }
    }
}

// Names of pharmacy columns go where the header's numbers and the free lines put them, and blanks around
// a field without quotes are not part of it.
TEST(CsvImportTest, PlacesEveryNameAndTrimsFieldsWithoutQuotes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::uint8_t mode;
        std::vector<std::string> duties;
    };
    const Case cases[] = {
        {"a line and a name in mode 2",
         "Od;Linia 1;Apteka\n01.01.2027;X;Y\n",
         shared::kModeOneLine,
         {"1.1.2027|X|Y||"}},
        {"a line and a name in mode 4",
         "Od;Linia 1;Apteka\n01.01.2027;X;Y\n",
         shared::kModeTwoLines,
         {"1.1.2027|X||Y|" + kBlanks}},
        {"four names in mode 2",
         "Od;Apteka;Apteka;Apteka;Apteka\n01.01.2027;A;B;C;D\n",
         shared::kModeOneLine,
         {"1.1.2027|A|B|C|D"}},
        {"numbered names go to their lines",
         "Od;Apteka 3;Apteka 1\n01.01.2027;C;A\n02.01.2027;;A\n",
         shared::kModeOneLine,
         {"1.1.2027|A||C|", "2.1.2027|A|||"}},
        {"numbered names first, the others after them",
         "Od;Apteka;Apteka 1\n01.01.2027;B;A\n",
         shared::kModeOneLine,
         {"1.1.2027|A|B||"}},
        {"the second pair in mode 4",
         "Od;Apteka 2\n01.01.2027;B\n",
         shared::kModeTwoLines,
         {"1.1.2027|||B|" + kBlanks}},
        {"the own duty alone",
         "Od;Apteka;Apteka\n01.01.2027;dyżur własny;\n",
         shared::kModeOneLine,
         {"1.1.2027|DYŻUR WŁASNY|||"}},
        {"blanks around fields without quotes",
         "Od ; Linia 1 ;Apteka\n 01.01.2027 ;  APTEKA A  ;  B\n",
         shared::kModeOneLine,
         {"1.1.2027|APTEKA A|B||"}},
        {"blanks without a header", "01.01.2027;  A ;\t B\n", shared::kModeNone, {"1.1.2027|A|B||"}},
        {"blanks inside quotes stay",
         "01.01.2027; \" A \" ;\"" + kBlanks + "\"\n",
         shared::kModeNone,
         {"1.1.2027| A |" + kBlanks + "||"}},
        {"a field of blanks is empty", "01.01.2027;A;   ;C\n", shared::kModeNone, {"1.1.2027|A||C|"}},
        {"thousands of blanks after a field",
         "01.01.2027;A" + std::string(10000, ' ') + ";C\n",
         shared::kModeNone,
         {"1.1.2027|A|C||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = readCsvDuties(c.bytes, c.mode);
        ASSERT_TRUE(read) << text::cp852ToUtf8(read.error().reason);
        EXPECT_EQ(shownDuties(*read), c.duties);
    }
}

// A row whose names do not all fit its duty is refused as a whole, as every other bad row is: nothing is
// dropped, and nothing of the file is taken.
TEST(CsvImportTest, NamesThatDoNotFitTheirDutyRefuseTheFile) {
    struct Case {
        const char* name;
        std::string bytes;
        std::uint8_t mode;
        std::string_view says;
    };
    const Case cases[] = {
        {"five names in mode 2",
         "Od;Apteka;Apteka;Apteka;Apteka;Apteka\n01.01.2027;A;B;C;D\n02.01.2027;A;B;C;D;E\n",
         shared::kModeOneLine, "wiersz 3: apteka E nie mieści się: wszystkie 4 linie są zajęte"},
        {"three names in mode 4", "Od;Apteka;Apteka;Apteka\n01.01.2027;A;B;C\n", shared::kModeTwoLines,
         "wiersz 2: apteka C nie mieści się: obie pary linii są zajęte"},
        {"a line and four names in mode 2", "Od;Linia 2;Apteka;Apteka;Apteka;Apteka\n01.01.2027;X;A;B;C;D\n",
         shared::kModeOneLine, "wiersz 2: apteka D nie mieści się"},
        {"a line in both pairs and a name in mode 4", "Od;Linia 2;Linia 3;Apteka\n01.01.2027;X;Y;A\n",
         shared::kModeTwoLines, "wiersz 2: apteka A nie mieści się: obie pary linii są zajęte"},
        {"a numbered name on a line taken", "Od;Linia 1;Apteka 1\n01.01.2027;X;A\n", shared::kModeOneLine,
         "wiersz 2: apteka A nie mieści się: linia 1 jest już zajęta"},
        {"a numbered name on a pair taken", "Od;Linia 4;Apteka 2\n01.01.2027;X;A\n", shared::kModeTwoLines,
         "wiersz 2: apteka A nie mieści się: linie 3 i 4 są już zajęte"},
        {"the own duty and a pharmacy", "Od;Apteka;Apteka\n01.01.2027;DYŻUR WŁASNY;APTEKA NR 1\n",
         shared::kModeOneLine, "wiersz 2: dyżur własny nie łączy się z innymi aptekami ani liniami"},
        {"a pharmacy and the own duty", "Od;Apteka;Apteka\n01.01.2027;APTEKA NR 1;DYŻUR WŁASNY\n",
         shared::kModeTwoLines, "wiersz 2: dyżur własny nie łączy się"},
        {"the own duty and a line", "Od;Linia 2;Apteka\n01.01.2027;X;DYŻUR WŁASNY\n", shared::kModeOneLine,
         "wiersz 2: dyżur własny nie łączy się"},
        {"a name after the own duty's line", "Od;Linia 1;Apteka\n01.01.2027;DYŻUR WŁASNY;A\n",
         shared::kModeOneLine, "wiersz 2: dyżur własny nie łączy się"},
        {"a third pharmacy in mode 4", "Od;Apteka 3\n01.01.2027;A\n", shared::kModeTwoLines,
         "wiersz 1: kolumna Apteka 3: w trybie 4 dyżur ma najwyżej 2 apteki"},
        {"a date column twice", "Od;Linia 1;Od\n01.01.2027;A;02.01.2027\n", shared::kModeNone,
         "wiersz 1: kolumna nagłówka powtórzona: Od"},
        {"the date under two names", "Data;Linia 1;Od\n01.01.2027;A;02.01.2027\n", shared::kModeNone,
         "wiersz 1: kolumna nagłówka powtórzona: Od"},
        {"an end column twice", "Od;Do;Linia 1;Koniec\n01.01.2027;;A;\n", shared::kModeNone,
         "wiersz 1: kolumna nagłówka powtórzona: Koniec"},
        {"a numbered pharmacy twice", "Od;Apteka 2;Apteka 2\n01.01.2027;A;B\n", shared::kModeOneLine,
         "wiersz 1: kolumna nagłówka powtórzona: Apteka 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = readCsvDuties(c.bytes, c.mode);
        if (read) {
            ADD_FAILURE() << "accepted: " << testing::PrintToString(shownDuties(*read));
            continue;
        }
        EXPECT_NE(text::cp852ToUtf8(read.error().reason).find(c.says), std::string::npos)
            << text::cp852ToUtf8(read.error().reason);
    }
}

// However long a field is, a refusal quotes at most 60 of its characters, with control bytes as \xNN.
TEST(CsvImportTest, ARefusalQuotesAFieldShortWithControlBytesEscaped) {
    const std::string longField = "\x1B[2J" + std::string(300, 'A');
    struct Case {
        const char* name;
        std::string bytes;
        std::uint8_t mode;
        std::string_view says;
    };
    const Case cases[] = {
        {"a bad date", "01.01.2027;A\n" + longField + ";B\n", shared::kModeNone,
         "wiersz 2: błędna data: \\x1B[2J"},
        {"a line too long", "01.01.2027;" + longField + "\n", shared::kModeNone,
         "wiersz 1: linia 1: tekst dłuższy niż 40 znaków: \\x1B[2J"},
        {"a character the board lacks", "Od;Apteka\n01.01.2027;\x01" + std::string(70, 'A') + "\n",
         shared::kModeTwoLines, "wiersz 2: apteka: znak kod 1, którego tablica nie pokaże: \\x01AAAA"},
        {"an unknown column", "Od;" + longField + "\n01.01.2027;A\n", shared::kModeNone,
         "wiersz 1: nieznana kolumna nagłówka: \\x1B[2J"},
        {"a name that does not fit", "Od;Linia 1;Apteka 1\n01.01.2027;X;" + std::string(80, 'N') + "\n",
         shared::kModeTwoLines, "wiersz 2: apteka NNNN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = readCsvDuties(c.bytes, c.mode);
        if (read) {
            ADD_FAILURE() << "accepted";
            continue;
        }
        const std::string reason = text::cp852ToUtf8(read.error().reason);
        EXPECT_NE(reason.find(c.says), std::string::npos) << reason;
        EXPECT_LE(reason.size(), 160u) << reason;
        EXPECT_NE(reason.find("..."), std::string::npos) << reason;
        for (char ch : read.error().reason) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << reason;
    }
}

TEST(CsvImportTest, AHundredThousandRowsAreRead) {
    std::string bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += std::to_string(1 + i % 28) + "." + std::to_string(1 + (i / 28) % 12) + "." +
                 std::to_string(1900 + i / 336) + ";APTEKA NR " + std::to_string(i % 7) + "\r\n";
    auto read = readCsvDuties(bytes, shared::kModeOneLine);
    ASSERT_TRUE(read) << text::cp852ToUtf8(read.error().reason);
    EXPECT_EQ(read->duties.count(), 100000u);
}

// Builds a duty from at most four lines and leaves the rest empty. Texts must already be in code
// page 852, which is why those with Polish letters carry the _cp suffix.
roster::DutyRecord duty(int day, int month, int year, std::initializer_list<std::string_view> lines) {
    roster::DutyRecord d;
    d.setDate({day, month, year});
    std::size_t i = 0;
    for (std::string_view line : lines) d.line(i++).setText(line);
    return d;
}

// Holds a roster picked for what CSV could lose: Polish letters, a line of blanks, quotes and a
// separator inside a text, an empty line before a filled one, a leap day and a duty with all four
// lines.
class CsvRoundTrip : public testing::Test {
  protected:
    CsvRoundTrip() {
        for (const auto& d :
             {duty(1, 3, 2024, {"APTEKA POD ŁABĘDZIEM"_cp, kBlanks, "APTEKA \"NOVA\"; RYNEK 1"}),
              duty(15, 3, 2024, {"DYŻUR WŁASNY"_cp}), duty(29, 2, 2028, {"", "ŻÓŁĆ"_cp}),
              duty(1, 1, 2030, {"A", "B", "C", "D"})})
            duties.insert(d);
    }
    testing_support::TempDir dir;
    roster::DutyCollection duties;
};

TEST_F(CsvRoundTrip, ExportThenImportGivesTheSameRosterFileByteForByte) {
    const std::string csv = exportCsv(duties, {0, duties.count()});
    auto read = readCsvDuties(csv, shared::kModeNone);
    ASSERT_TRUE(read) << text::cp852ToUtf8(read.error().reason);
    EXPECT_TRUE(read->header);
    ASSERT_TRUE(roster::WriteRosterFile("a.dyz", duties));
    ASSERT_TRUE(roster::WriteRosterFile("b.dyz", read->duties));
    EXPECT_EQ(dir.read("a.dyz"), dir.read("b.dyz"));
}

// Written in pieces to a file, a roster of many pieces' worth is the spreadsheet made whole.
TEST_F(CsvRoundTrip, TheSpreadsheetWrittenInPiecesIsTheWholeOne) {
    for (int i = 0; i < 5000; ++i) {
        roster::DutyRecord d = duty(1, 1, 2040, {"APTEKA NR 1"});
        d.setDate({1 + i % 28, 1 + (i / 28) % 12, 2040 + i / 336});
        duties.insert(d);
    }
    for (const DutyRange range : {DutyRange{0, duties.count()}, DutyRange{3, 4000}, DutyRange{10, 10}}) {
        ASSERT_TRUE(writeCsvFile(dir.path() + "/w.csv", duties, range).ok());
        EXPECT_TRUE(dir.read("w.csv") == exportCsv(duties, range)) << range.first << " " << range.end;
    }
    EXPECT_GT(dir.read("w.csv").size(), 40u);
}

// Python's csv module, which did not write the file, reads it as a spreadsheet would.
TEST_F(CsvRoundTrip, AnotherReaderSeesTheHeaderTheRowsAndThePolishLetters) {
    dir.write("r.csv", exportCsv(duties, {0, duties.count()}));
    const std::string script =
        "import csv,sys\n"
        "raw=open('r.csv','rb').read()\n"
        "assert raw.startswith(b'\\xef\\xbb\\xbf'), 'no BOM'\n"
        "assert raw.count(b'\\r\\n')==5 and raw.replace(b'\\r\\n',b'').count(b'\\n')==0, 'line ends'\n"
        "rows=list(csv.reader(open('r.csv',encoding='utf-8-sig',newline=''),delimiter=';'))\n"
        "for r in rows: print('|'.join(r))\n";
    dir.write("check.py", script);
    FILE* pipe = ::popen("python3 check.py", "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[512];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(out,
              "Od|Do|Linia 1|Linia 2|Linia 3|Linia 4\n"
              "01.03.2024|14.03.2024|APTEKA POD ŁABĘDZIEM|" +
                  kBlanks +
                  "|APTEKA \"NOVA\"; RYNEK 1|\n"
                  "15.03.2024|28.02.2028|DYŻUR WŁASNY|||\n"
                  "29.02.2028|31.12.2029||ŻÓŁĆ||\n"
                  "01.01.2030|14.01.2030|A|B|C|D\n");
}

}  // namespace
}  // namespace schedule
