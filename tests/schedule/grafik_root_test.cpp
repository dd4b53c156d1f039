// dyzury-grafik started as root in a pharmacy's folder works as the folder's owner: the built binary,
// run by root, with a local user made for the test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "grafik/exit_codes.h"
#include "schedule_fixture.h"
#include "support/local_user.h"
#include "support/temp_dir.h"
#include "text/cp852.h"

namespace schedule_test {
namespace {

using namespace text::literals;
namespace fs = std::filesystem;

constexpr std::string_view kSecret = "TAJNE";

class GrafikAsRoot : public testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "runs only as root (as ./test does in CI)";
        if (!user.ok()) GTEST_SKIP() << "useradd could not make a user";
        fs::permissions(dir.path(), fs::perms(0755));
    }
    // A folder of the pharmacy's user with its settings and pharmacy list.
    void pharmacyFolder(const std::string& name) {
        fs::create_directory(name);
        dir.write(name + "/apteka.ini", "Port COM=1\r\nTryb=2\r\n");
        dir.write(name + "/lista.apt", "APTEKA A\r\nAPTEKA B\r\n");
        own(name);
        own(name + "/apteka.ini");
        own(name + "/lista.apt");
    }
    // A file only root may read.
    void rootOnly(const std::string& name, std::string_view bytes) {
        dir.write(name, bytes);
        fs::permissions(name, fs::perms(0600));
    }
    // A link of the user's in its folder.
    void link(const std::string& to, const std::string& at) {
        fs::remove(at);
        fs::create_symlink(to, at);
        ASSERT_EQ(::lchown(at.c_str(), user.uid(), user.gid()), 0);
    }
    void own(const std::string& name) { ASSERT_EQ(::lchown(name.c_str(), user.uid(), user.gid()), 0); }
    uid_t ownerOf(const std::string& name) {
        struct stat st {};
        EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
        return st.st_uid;
    }
    testing_support::ProgramRun grafik(const std::string& folder, std::vector<std::string> args,
                                       bool asUser = false) {
        args.insert(args.begin(), {DYZURY_GRAFIK, "-C", folder});
        return testing_support::runProgram(args, dir.path(), asUser ? user.uid() : 0, user.gid());
    }
    testing_support::TempDir dir;
    testing_support::LocalUser user;
};

// What a reader that did not write it finds in a PDF.
std::string pdfText(const std::string& path) {
    std::string text;
    if (FILE* pipe = ::popen(("pdftotext -layout '" + path + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
        ::pclose(pipe);
    }
    return text;
}

// A link the user planted towards a file of root's reads as the user would read it: the roster or the
// list is refused, an own-duty text the user cannot read is no text (as the program takes it), and
// nothing of the file reaches the output, the roster or an exported file.
TEST_F(GrafikAsRoot, ALinkToARootOnlyFileIsReadAsTheFoldersOwner) {
    struct Case {
        std::string name;
        std::string linked;  // the data file that is a link to the root-only file
        std::vector<std::string> args;
        int code;
        std::string written;  // the file the run writes, in the user's folder out/ (beside the data folder,
                              // named from the current directory)
    } cases[] = {
        {"list read by a rotation",
         "lista.apt",
         {"rotacja", "--od", "1.1.2027", "--do", "10.1.2027"},
         grafik::kExitUnreadable,
         ""},
        {"roster shown", "dyzury.dyz", {"pokaz"}, grafik::kExitUnreadable, ""},
        {"roster exported", "dyzury.dyz", {"eksport", "out/out.csv"}, grafik::kExitUnreadable, "out.csv"},
        {"own-duty text on the web page",
         "wlasne.apt",
         {"eksport", "--miesiac", "1.2027", "out/out.html"},
         grafik::kExitOk,
         "out.html"},
        {"own-duty text on the door notice",
         "wlasne.apt",
         {"ogloszenie", "--dzien", "1.1.2027", "out/drzwi.pdf"},
         grafik::kExitOk,
         "drzwi.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pharmacyFolder("apteka");
        fs::create_directory("out");
        own("out");
        dir.write("apteka/dyzury.dyz", record(1, 1, 2027, {"DYŻUR WŁASNY"_cp}));
        own("apteka/dyzury.dyz");
        if (c.linked == "dyzury.dyz") {
            rootOnly("secret", record(1, 1, 2027, {kSecret}));
        } else {
            rootOnly("secret", std::string(kSecret) + " A\r\n" + std::string(kSecret) + " B\r\n");
        }
        link("../secret", "apteka/" + c.linked);

        const testing_support::ProgramRun r = grafik(dir.path() + "/apteka", c.args);
        EXPECT_EQ(r.code, c.code) << r.out << r.err;
        EXPECT_EQ(r.out.find(kSecret), std::string::npos) << r.out;
        EXPECT_EQ(r.err.find(kSecret), std::string::npos) << r.err;
        if (c.linked != "dyzury.dyz") {
            EXPECT_EQ(dir.read("apteka/dyzury.dyz").find(kSecret), std::string::npos);
        }
        if (!c.written.empty()) {
            const std::string out = "out/" + c.written;
            EXPECT_EQ(dir.exists(out), c.code == grafik::kExitOk);
            const std::string text = out.ends_with(".pdf") ? pdfText(out) : dir.read(out);
            EXPECT_EQ(text.find(kSecret), std::string::npos) << text;
            if (dir.exists(out)) {
                EXPECT_EQ(ownerOf(out), user.uid()) << "written as the folder's owner";
            }
        }
        fs::remove_all("apteka");
        fs::remove_all("out");
        fs::remove("secret");
    }
}

// A roster shared by two folders of one user through links: root's runs in both leave it the user's, so
// the user's own later saves through the link still work.
TEST_F(GrafikAsRoot, ALinkSharedByTwoFoldersOfOneUserKeepsWorking) {
    pharmacyFolder("a");
    pharmacyFolder("b");
    fs::create_directory("shared");
    own("shared");
    dir.write("shared/dyzury.dyz", "");
    own("shared/dyzury.dyz");
    link("../shared/dyzury.dyz", "a/dyzury.dyz");
    link("../shared/dyzury.dyz", "b/dyzury.dyz");

    struct Step {
        std::string folder;
        std::string from, to;
        bool asUser;
    } steps[] = {{"a", "1.1.2027", "5.1.2027", false},
                 {"b", "6.1.2027", "10.1.2027", false},
                 {"a", "11.1.2027", "15.1.2027", true},
                 {"b", "16.1.2027", "20.1.2027", true}};
    std::size_t duties = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.folder + " from " + s.from + (s.asUser ? " as the user" : " as root"));
        const testing_support::ProgramRun r =
            grafik(dir.path() + "/" + s.folder, {"rotacja", "--od", s.from, "--do", s.to}, s.asUser);
        ASSERT_EQ(r.code, grafik::kExitOk) << r.out << r.err;
        duties += 5;
        EXPECT_TRUE(fs::is_symlink("a/dyzury.dyz"));
        EXPECT_TRUE(fs::is_symlink("b/dyzury.dyz"));
        EXPECT_EQ(dir.read("shared/dyzury.dyz").size(), duties * 176);
        EXPECT_EQ(ownerOf("shared/dyzury.dyz"), user.uid());
    }
}

// Root in a folder of root's stays root: it reads what only root may read.
TEST_F(GrafikAsRoot, AFolderOfRootsIsReadAsRoot) {
    fs::create_directory("apteka");
    dir.write("apteka/apteka.ini", "Port COM=1\r\nTryb=2\r\n");
    rootOnly("apteka/dyzury.dyz", record(1, 1, 2027, {kSecret}));
    const testing_support::ProgramRun r = grafik(dir.path() + "/apteka", {"pokaz"});
    EXPECT_EQ(r.code, grafik::kExitOk) << r.err;
    EXPECT_NE(r.out.find(kSecret), std::string::npos) << r.out;
}

}  // namespace
}  // namespace schedule_test
