#include "formats/module/package_repair.h"

#include <array>
#include <cstdint>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/module/package_entry.h"

namespace formats::module {

namespace {

std::uint32_t crc32(std::string_view data) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : data) c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The folder a relationship file's targets are relative to: "xl/" for "xl/_rels/workbook.xml.rels".
std::string_view baseFolder(std::string_view relsName) {
    const auto rels = relsName.rfind("_rels/");
    return rels == std::string_view::npos ? std::string_view{} : relsName.substr(0, rels);
}

// The text of a relationship file with every Target="/..." made relative to base.
std::string relativeTargets(std::string_view text, std::string_view base) {
    constexpr std::string_view kAbsolute = "Target=\"/";
    std::string out;
    std::size_t from = 0;
    while (true) {
        const auto at = text.find(kAbsolute, from);
        if (at == std::string_view::npos) break;
        out.append(text.substr(from, at - from));
        out += "Target=\"";
        std::size_t path = at + kAbsolute.size();
        if (text.substr(path).starts_with(base)) {
            path += base.size();
        } else {
            for (char ch : base)
                if (ch == '/') out += "../";
        }
        from = path;
    }
    out.append(text.substr(from));
    return out;
}

// The texts of a cell's inline string (<is><t>..</t><r><t>..</t></r></is>), still escaped as XML: the
// runs' texts joined, phonetic runs left out.
std::string inlineText(std::string_view is) {
    std::string text;
    std::size_t at = 0;
    while (true) {
        const auto open = is.find("<t", at);
        if (open == std::string_view::npos) break;
        const auto end = is.find('>', open);
        if (end == std::string_view::npos) break;
        const char next = is[open + 2];
        if (next != '>' && next != ' ') {
            at = open + 2;
            continue;
        }
        if (is[end - 1] == '/') {
            at = end + 1;
            continue;
        }
        const auto close = is.find("</t>", end);
        if (close == std::string_view::npos) break;
        const auto phonetic = is.rfind("<rPh", open);
        const auto phoneticEnd = is.rfind("</rPh>", open);
        if (phonetic == std::string_view::npos ||
            (phoneticEnd != std::string_view::npos && phoneticEnd > phonetic))
            text.append(is.substr(end + 1, close - end - 1));
        at = close + 4;
    }
    return text;
}

// A sheet's cells of inline strings (t="inlineStr") made cells of shared strings, the reader's only
// kind, numbered from first on; their texts are added to strings.
std::string sharedInsteadOfInline(std::string_view sheet, std::size_t first, std::string& strings,
                                  std::size_t& added) {
    constexpr std::string_view kInline = "t=\"inlineStr\"";
    std::string out;
    std::size_t from = 0;
    while (true) {
        const auto type = sheet.find(kInline, from);
        if (type == std::string_view::npos) break;
        const auto tagEnd = sheet.find('>', type);
        const auto cellEnd = sheet.find("</c>", type);
        if (tagEnd == std::string_view::npos || sheet[tagEnd - 1] == '/' ||
            cellEnd == std::string_view::npos) {
            out.append(sheet.substr(from, type + kInline.size() - from));
            from = type + kInline.size();
            continue;
        }
        out.append(sheet.substr(from, type - from));
        out += "t=\"s\"";
        out.append(sheet.substr(type + kInline.size(), tagEnd + 1 - type - kInline.size()));
        const std::string_view inside = sheet.substr(tagEnd + 1, cellEnd - tagEnd - 1);
        out += "<v>" + std::to_string(first + added) + "</v>";
        strings += "<si><t xml:space=\"preserve\">" + inlineText(inside) + "</t></si>";
        ++added;
        from = cellEnd;
    }
    out.append(sheet.substr(from));
    return out;
}

// How many strings a shared strings part lists.
std::size_t countStrings(std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = part.find("<si"); at != std::string_view::npos; at = part.find("<si", at + 3)) {
        const char next = at + 3 < part.size() ? part[at + 3] : '\0';
        if (next == '>' || next == ' ' || next == '/') ++count;
    }
    return count;
}

std::string_view textOf(const std::vector<unsigned char>& part) {
    return {reinterpret_cast<const char*>(part.data()), part.size()};
}

}  // namespace

bool usesDate1904(const char* bytes, std::size_t length) {
    std::vector<unsigned char> part;
    if (!readPackageEntry(bytes, length, "xl/workbook.xml", part)) return false;
    const std::string_view text = textOf(part);
    return text.find("date1904=\"1\"") != std::string_view::npos ||
           text.find("date1904=\"true\"") != std::string_view::npos;
}

std::optional<std::string> withRelativeTargets(const char* bytes, std::size_t length) {
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const std::uint8_t*>(bytes), length);
    orcus::zip_archive archive(&stream);
    archive.load();
    const std::size_t count = archive.get_file_entry_count();
    bool needed = false;
    std::vector<unsigned char> part;
    for (std::size_t i = 0; i < count && !needed; ++i) {
        const std::string_view name = archive.get_file_entry_name(i);
        if (!name.ends_with(".rels") || !archive.read_file_entry(name, part)) continue;
        const std::string_view text = textOf(part);
        needed = text.find("Target=\"/") != std::string_view::npos;
    }
    for (std::size_t i = 0; i < count && !needed; ++i) {
        const std::string_view name = archive.get_file_entry_name(i);
        if (!name.starts_with("xl/worksheets/") || !name.ends_with(".xml") ||
            !archive.read_file_entry(name, part))
            continue;
        needed = textOf(part).find("t=\"inlineStr\"") != std::string_view::npos;
    }
    if (!needed) return std::nullopt;

    // The shared strings there are, to which the inline ones are added.
    std::string strings;
    std::size_t existing = 0;
    const bool hadStrings = archive.read_file_entry("xl/sharedStrings.xml", part);
    if (hadStrings) {
        const std::string_view text = textOf(part);
        existing = countStrings(text);
        const auto end = text.rfind("</sst>");
        strings = end == std::string_view::npos ? std::string(text) : std::string(text.substr(0, end));
        // A part with no strings may be one empty element.
        if (strings.ends_with("/>")) {
            strings.erase(strings.size() - 2);
            strings += ">";
        }
    } else {
        strings =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    }
    std::size_t added = 0;
    std::vector<std::pair<std::string, std::string>> parts;

    for (std::size_t i = 0; i < count; ++i) {
        std::string name(archive.get_file_entry_name(i));
        if (name.empty() || name.back() == '/' || name == "xl/sharedStrings.xml") continue;
        if (!archive.read_file_entry(name, part)) continue;
        std::string data(textOf(part));
        std::vector<unsigned char>().swap(part);
        if (name.ends_with(".rels")) data = relativeTargets(data, baseFolder(name));
        if (name.starts_with("xl/worksheets/") && name.ends_with(".xml"))
            data = sharedInsteadOfInline(data, existing, strings, added);
        parts.emplace_back(std::move(name), std::move(data));
    }
    strings += "</sst>";
    if (hadStrings || added > 0) {
        parts.emplace_back("xl/sharedStrings.xml", std::move(strings));
        if (!hadStrings) {
            for (auto& [name, data] : parts) {
                if (name == "xl/_rels/workbook.xml.rels") {
                    const auto end = data.rfind("</Relationships>");
                    if (end != std::string::npos)
                        data.insert(end,
                                    "<Relationship Id=\"rIdSharedStrings\" Type=\"http://schemas."
                                    "openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
                                    "Target=\"sharedStrings.xml\"/>");
                }
                if (name == "[Content_Types].xml") {
                    const auto end = data.rfind("</Types>");
                    if (end != std::string::npos)
                        data.insert(end,
                                    "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
                                    "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>");
                }
            }
        }
    }

    std::string out, directory;
    std::uint32_t written = 0;
    for (const auto& [name, data] : parts) {
        const std::uint32_t crc = crc32(data);
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto size = static_cast<std::uint32_t>(data.size());
        const auto nameSize = static_cast<std::uint32_t>(name.size());
        put32(out, 0x04034B50);
        put16(out, 20);  // version needed
        put16(out, 0);   // flags
        put16(out, 0);   // stored
        put32(out, 0);   // time and date
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, nameSize);
        put16(out, 0);
        out += name;
        out += data;
        put32(directory, 0x02014B50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, nameSize);
        put16(directory, 0);  // extra
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory += name;
        ++written;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    put16(out, written);
    put16(out, written);
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

}  // namespace formats::module
