// Where tests put pictures for a person to look at.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

// KVOD_SNAPSHOT_DIR when it is set, else the build's "test-pictures" folder; never the working
// directory (the sources, when the tests run from there) nor the host's temporary folder.
inline std::string test_picture_path(const std::string& name) {
    const char* set = getenv("KVOD_SNAPSHOT_DIR");
    const std::string dir = set != nullptr && *set != '\0' ? set : KVOD_TEST_PICTURES;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir + "/" + name;
}
