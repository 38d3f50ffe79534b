// Sparse bitmap font files with a few known cells, for the text tests of both screens.
#pragma once
#include <cstdint>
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
    {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        for (const auto& [offset, bytes] : cells) {
            out.seekp((std::streamoff)offset);
            out.write(bytes.data(), (std::streamsize)bytes.size());
        }
    }
    std::filesystem::resize_file(p, total);
}
