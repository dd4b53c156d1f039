#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/result.h"

namespace sys {

inline constexpr std::size_t kMaxTextLine = 255;
inline constexpr char kCtrlZ = 0x1A;
// The most a text file (settings, pharmacy list, own-duty text, help page) may hold. The largest real
// one, a list of thousands of pharmacies, is a few hundred kilobytes; past this the file is no text file
// of the program's, and reading it whole would only use up memory.
inline constexpr std::size_t kMaxTextFileSize = 16u << 20;

// Splits file bytes into lines by the program's text rules: a line ends at CR, an LF right after
// the CR belongs to the line end, LF alone is an ordinary character, Ctrl-Z ends the file, and a line
// longer than 255 bytes is cut there with the rest skipped. An empty file has no lines.
std::vector<std::string> splitTextLines(std::string_view bytes);

// The same lines one after another, as pieces of the bytes, so nothing is copied.
class TextLineCursor {
  public:
    // Nothing after the first Ctrl-Z counts, so the text is cut there once.
    explicit TextLineCursor(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find(kCtrlZ))) {}
    // The next line, or false at the end of the text.
    bool next(std::string_view& line);

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Reads a whole file. Only a regular file is read: anything else at the name (a directory, a FIFO, a
// device) is refused before a byte is read, as a file that cannot be opened, so a pipe cannot stall the
// program and a device cannot feed it forever. Failing to open it and failing to read it after it was
// opened are both errors; opened tells which one it was.
Result<std::string> readFile(const std::string& path, bool* opened = nullptr);

// Reads a file piece by piece, handing each piece to consume as it arrives, so a large file is never
// held whole in memory. The same errors as readFile. size, when given, is set from the open file's fstat
// before the first piece, for a consumer that reserves room; the file may still grow or shrink while it
// is read.
Status readFileInPieces(const std::string& path, const std::function<void(std::string_view)>& consume,
                        bool* opened = nullptr, std::size_t* size = nullptr);

// The size of a regular file, or nothing when path names no regular file (a hint: it may change).
std::optional<std::size_t> regularFileSize(const std::string& path);

// Reads a text file into lines (splitTextLines). A file larger than kMaxTextFileSize is refused as one
// that cannot be opened.
Result<std::vector<std::string>> readTextLines(const std::string& path, bool* opened = nullptr);
// The bytes of a text file whole, refused past kMaxTextFileSize as readTextLines does, for a reader that
// walks its lines with TextLineCursor.
Result<std::string> readTextFile(const std::string& path, bool* opened = nullptr);

// Writes all of bytes to the open file fd, going on after a short write or a signal.
Status writeAll(int fd, std::string_view bytes);

// Writes bytes to a temporary file in the same directory, flushes it to disk and renames it over path:
// on any failure the old file is left untouched and the error is returned.
Status writeFileAtomic(const std::string& path, std::string_view bytes);

// The same replace, with the bytes handed out piece by piece by next until it gives an empty piece, so
// a large file is never built whole in memory. A piece stays valid until next is called again.
Status writeFileAtomicInPieces(const std::string& path, const std::function<std::string_view()>& next);

// The lines, each followed by CR LF, written with writeFileAtomic.
Status writeTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines);

}  // namespace sys
