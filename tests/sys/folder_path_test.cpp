/*
 * Checks, as tables of literal strings, how a folder and a file name are joined into a path and
 * which folder is opened when the given one is empty. The expected values keep the folder exactly
 * as typed, with at most one slash added.
 */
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

}  // namespace
