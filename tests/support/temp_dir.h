#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// A fresh temporary directory that becomes the current directory for the test's life, then is removed.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Writes bytes exactly as given into a file of the directory.
    void write(const std::string& name, std::string_view bytes) const;
    // The bytes of a file, or nullopt-like empty string with exists() false.
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

  private:
    std::string path_;
    std::string previous_;
};

}  // namespace testing_support
