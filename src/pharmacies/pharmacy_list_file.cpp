#include "pharmacies/pharmacy_list_file.h"

#include <algorithm>
#include <cerrno>

#include "sys/text_file.h"

namespace pharmacies {

PharmacyListLoad LoadPharmacyList(const std::string& path) {
    PharmacyListLoad load;
    load.names = std::make_unique<PharmacyCollection>();
    bool opened = false;
    auto bytes = sys::readTextFile(path, &opened);
    if (!bytes) {
        // A directory opens on Linux but is no list file: treat it as a file that cannot be opened.
        load.openFailed = !opened || bytes.error().code == EISDIR;
        load.error = bytes.error();
        return load;
    }
    // The file's bytes become the list's block and its lines the names, so no name is copied. Files are
    // usually kept in list order, but a hand-made one need not be: it is sorted once.
    PharmacyCollection::Batch batch(std::move(*bytes));
    // Every line but the last ends in CR: the entries are made room for once.
    batch.reserve(static_cast<std::size_t>(std::count(batch.bytes().begin(), batch.bytes().end(), '\r')) + 1);
    sys::TextLineCursor lines(batch.bytes());
    for (std::string_view line; lines.next(line);) batch.add(line);
    load.names->assign(std::move(batch));
    return load;
}

sys::Status SavePharmacyList(const PharmacyCollection& names, const std::string& path) {
    // Handed to the file in pieces of about kSavePiece bytes, so a save needs no second copy of the list.
    constexpr std::size_t kSavePiece = 64 * 1024;
    std::string piece;
    std::size_t next = 0;
    return sys::writeFileAtomicInPieces(path, [&]() -> std::string_view {
        piece.clear();
        for (; next < names.count() && piece.size() < kSavePiece; ++next) {
            const Name name = names.at(next);
            if (!name) continue;
            piece += *name;
            piece += "\r\n";
        }
        return piece;
    });
}

}  // namespace pharmacies
