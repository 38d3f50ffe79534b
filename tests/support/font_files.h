// Sparse bitmap font files with a few known cells, for the text tests of both screens.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <map>
#include <unistd.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/test_root.h"

// A cell of w x h bytes, every byte the same value.
inline std::string solid_cell(int w, int h, uint8_t value) { return std::string((size_t)w * h, (char)value); }

// Writes a file of total bytes at a machine path, holding the given cells at their offsets and
// zeros (a sparse hole) elsewhere.
inline void write_font(const TestRoot& root, const std::string& machine_path, uint64_t total,
                       const std::vector<std::pair<uint64_t, std::string>>& cells) {
    std::filesystem::path p = root.host(machine_path);
    std::filesystem::create_directories(p.parent_path());
    std::filesystem::remove(p);  // it may be a link to the build's fonts: replaced, not written into
    {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        for (const auto& [offset, bytes] : cells) {
            out.seekp((std::streamoff)offset);
            out.write(bytes.data(), (std::streamsize)bytes.size());
        }
    }
    std::filesystem::resize_file(p, total);
}

#ifdef KVOD_MAKE_FONTS
// A folder of the named font files of the build's generator (files: space-separated names),
// placed once a run under gtest's temporary folder and removed at the end of the process. One tag,
// one set of files.
inline const std::string& generated_font_dir(const std::string& tag, const char* files) {
    struct Dir {
        std::string path;
        Dir(const std::string& tag, const char* files)
            : path(::testing::TempDir() + "/" + tag + "_fonts_" + std::to_string(getpid())) {
            EXPECT_TRUE(place_test_fonts(path, files)) << files;
        }
        ~Dir() { std::filesystem::remove_all(path); }
    };
    static std::map<std::string, Dir> made;
    return made.try_emplace(tag, tag, files).first->second.path;
}
#endif
