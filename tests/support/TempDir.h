#pragma once
// A fresh folder under the system temporary folder, removed with its contents
// when the test ends.
#include <string>

namespace tsl::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder with a trailing '/'.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

} // namespace tsl::test
