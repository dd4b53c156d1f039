#include "sys/folder_path.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderPath, JoinsANameToTheFolderAsTheUserWroteIt) {
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {
        {"", "lista.apt", "lista.apt"},  // the current folder: the bare name
        {"dane", "lista.apt", "dane/lista.apt"},
        {"dane/", "lista.apt", "dane/lista.apt"},
        {"dane//", "lista.apt", "dane//lista.apt"},  // only a slash that is missing is added
        {"/", "lista.apt", "/lista.apt"},
        {".", "lista.apt", "./lista.apt"},
        {"/srv/apteka", ".dyzury.lock", "/srv/apteka/.dyzury.lock"},
        {"dane", "tty/COM1", "dane/tty/COM1"},
        {"dane", "", "dane/"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::pathInFolder(c.folder, c.name), c.path)
            << '"' << c.folder << "\" + \"" << c.name << '"';
}

TEST(FolderPath, OpensTheCurrentFolderForAnEmptyOne) {
    // Joining can leave an empty folder out, but opening a directory needs a name, so the empty
    // one becomes "."; other folders come back unchanged.
    EXPECT_EQ(sys::folderToOpen(""), ".");
    EXPECT_EQ(sys::folderToOpen("."), ".");
    EXPECT_EQ(sys::folderToOpen("dane/"), "dane/");
    EXPECT_EQ(sys::folderToOpen("/"), "/");
}

// A link's relative text is taken from the link's folder, and a save opens the folder of its target:
// both split a path at its last slash.
TEST(FolderPath, SplitsAPathIntoItsFolderAndName) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"lista.apt", ".", "lista.apt"},
        {"dane/lista.apt", "dane", "lista.apt"},
        {"/srv/apteka/dyzury.dyz", "/srv/apteka", "dyzury.dyz"},
        {"/dyzury.dyz", "/", "dyzury.dyz"},
        {"dane/", "dane", ""},
        {"../inne/wlasne.apt", "../inne", "wlasne.apt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sys::folderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(sys::nameOf(c.path), c.name) << c.path;
    }
}

}  // namespace
