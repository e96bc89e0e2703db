/*
 * Ties a scratch folder to a scope, so a test can hand out paths in it as plain strings; those
 * paths are of no use once the object is gone.
 */
#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it.

#include <filesystem>
#include <random>
#include <string>

namespace tb::testing {

class TempDir {
public:
    TempDir() {
        std::random_device device;
        path_ = std::filesystem::temp_directory_path() /
                ("tb-test-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error_code a failed removal is ignored; an exception leaving a destructor would
        // end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string str() const { return path_.string(); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace tb::testing
