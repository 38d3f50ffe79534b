#include "font_fixture.h"

#include <filesystem>
#include <fstream>

#include "core/boot/platform_init.h"

std::string solid_cell(int w, int h, uint8_t value) { return std::string((size_t)w * h, (char)value); }

void write_font(const TestRoot& root, const std::string& machine_path, uint64_t total,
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

TvPixels::TvPixels() : px(720 * 480, 0) { g_TV_surface_addr = px.data(); }
TvPixels::~TvPixels() { g_TV_surface_addr = nullptr; }

bool TvPixels::untouched(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (px[(size_t)y * 720 + x] != 0) return false;
    return true;
}
