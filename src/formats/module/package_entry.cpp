#include "formats/module/package_entry.h"

#include <cstdint>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

namespace formats::module {

bool readPackageEntry(const char* bytes, std::size_t length, std::string_view name,
                      std::vector<unsigned char>& part) {
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const std::uint8_t*>(bytes), length);
    orcus::zip_archive archive(&stream);
    archive.load();
    return archive.read_file_entry(name, part);
}

}  // namespace formats::module
