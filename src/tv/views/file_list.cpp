#include "tv/views/file_list.h"

#include <algorithm>
#include <cctype>

#include "sys/directory.h"
#include "sys/file_name.h"
#include "text/cp852.h"
#include "tv/core/commands.h"
#include "tv/views/group.h"
#include "tv/views/message_box.h"

namespace tv {

using namespace text::literals;

namespace {

// Names in the order a person looks them up: letters of either case together, then exact bytes.
bool nameLess(const std::string& a, const std::string& b) {
    // std::tolower takes values in the unsigned char range, and a plain char above 127 may be
    // negative.
    auto lower = [](unsigned char c) { return static_cast<unsigned char>(std::tolower(c)); };
    auto r = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
        return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
    });
    auto s = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [&](char x, char y) {
        return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
    });
    // r says a sorts first when case is ignored, s says b does. With neither, the exact bytes
    // decide: "Abc" precedes "abc", yet "abc" precedes "ABD".
    return r || (!s && a < b);
}

SearchRec toSearchRec(const sys::DirEntry& e) {
    return SearchRec{e.attr, e.time, e.size, e.name};
}

}  // namespace

FileList::FileList(const Rect& bounds, int aNumCols, ScrollBar* scrollBar)
    : ListViewer(bounds, aNumCols, nullptr, scrollBar) {
    setRange(0);
}

std::string FileList::getText(int item, int maxLen) {
    if (item < 0 || static_cast<std::size_t>(item) >= entries_.size()) return {};
    const SearchRec& e = entries_[static_cast<std::size_t>(item)];
    std::string text = sys::shownFileName(e.name);
    if (e.attr & sys::kAttrDirectory) text += '/';
    if (maxLen >= 0 && text.size() > static_cast<std::size_t>(maxLen))
        text.resize(static_cast<std::size_t>(maxLen));
    return text;
}

void FileList::focusItem(int item) {
    ListViewer::focusItem(item);
    if (item >= 0 && static_cast<std::size_t>(item) < entries_.size())
        message(owner, evBroadcast, cmFileFocused, &entries_[static_cast<std::size_t>(item)]);
}

void FileList::selectItem(int item) {
    if (item < 0 || static_cast<std::size_t>(item) >= entries_.size()) return;
    // The entry is announced before cmOK is put in, so the owner knows the choice when the dialog
    // is confirmed.
    message(owner, evBroadcast, cmFileDoubleClicked, &entries_[static_cast<std::size_t>(item)]);
    putEvent(Event::command(evCommand, cmOK));
}

void FileList::readDirectory(std::string_view pattern) {
    std::vector<SearchRec> files;
    std::vector<SearchRec> dirs;
    bool parent = false;
    SearchRec parentRec;
    auto listed = sys::listDirectory(".", "*");
    if (!listed) {
        // An empty list alone would look like a directory without files.
        messageBox(std::string("Nie można odczytać katalogu: "_cp) + listed.error().reason,
                   mfError | mfOKButton);
    } else {
        for (const sys::DirEntry& e : *listed) {
            // Hidden names (the lock file, editors' backups) are no files the user keeps rosters in.
            if (e.name != ".." && e.name.starts_with('.')) continue;
            if (e.name == "..") {
                parent = true;
                parentRec = toSearchRec(e);
            } else if (e.isDirectory) {
                dirs.push_back(toSearchRec(e));
            } else if (sys::matchesPattern(e.name, pattern)) {
                files.push_back(toSearchRec(e));
            }
        }
    }
    auto byName = [](const SearchRec& a, const SearchRec& b) { return nameLess(a.name, b.name); };
    std::sort(files.begin(), files.end(), byName);
    std::sort(dirs.begin(), dirs.end(), byName);
    entries_ = std::move(files);
    entries_.insert(entries_.end(), std::make_move_iterator(dirs.begin()),
                    std::make_move_iterator(dirs.end()));
    if (parent) entries_.push_back(std::move(parentRec));
    if (entries_.size() > kMaxFileListEntries) {
        entries_.resize(kMaxFileListEntries);
        messageBox("Too many files.", mfWarning | mfOKButton);
    }
    topItem = 0;
    focused = 0;
    setRange(static_cast<int>(entries_.size()));
    if (range > 0) focusItem(0);
    drawView();
}

}  // namespace tv
