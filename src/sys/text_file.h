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
struct FileBytes {
    std::string bytes;
};
Result<std::string> readFile(const std::string& path, bool* opened = nullptr);

// Reads a file piece by piece, handing each piece to consume as it arrives, so a large file is never
// held whole in memory. The same errors as readFile.
Status readFileInPieces(const std::string& path, const std::function<void(std::string_view)>& consume,
                        bool* opened = nullptr);

// One stretch of a file: its first byte and its length; the last stretch of a read may run to the end.
struct FileStretch {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// Reads stretches of one regular file side by side, each on a thread of its own (the first on the
// calling thread), handing each stretch's bytes in order to consume(stretch, piece) on its thread. The
// last stretch is read to the end of the file, however long it has become; a stretch past a file that
// has shrunk simply ends early. The same errors as readFileInPieces: the first stretch's error in order
// wins, and what consume throws comes out of this call once every thread has stopped.
Status readFileInStretches(const std::string& path, const std::vector<FileStretch>& stretches,
                           const std::function<void(std::size_t stretch, std::string_view piece)>& consume,
                           bool* opened = nullptr);
// Whether the other stretches wait for the first to be read to its end (their threads start meanwhile,
// and the calling thread goes on with the second), or all are read side by side.
enum class StretchOrder { SideBySide, FirstAlone };

// The same, then the steps in turn for every stretch, each on the thread that read the stretch: work
// each thread can go on with on its own. A step begins for any stretch only once every stretch has done
// the one before (or been read, for the first step); after a fault no further step runs. What a step
// throws comes out of this call like what consume throws.
Status readFileInStretches(const std::string& path, const std::vector<FileStretch>& stretches,
                           const std::function<void(std::size_t stretch, std::string_view piece)>& consume,
                           const std::vector<std::function<void(std::size_t stretch)>>& steps,
                           StretchOrder order, bool* opened = nullptr);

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
