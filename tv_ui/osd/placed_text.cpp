// The Thai and Vietnamese renderers: glyph cells that carry their own placement, so a combining
// mark steps back over the letter before it and every glyph sits at its own height.
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/osd_font_layout.h"
#include "tv_ui/tv_osd.h"

using namespace osd_font;

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u;
constexpr int SPACE_WIDTH = 12;  // a blank whose cell gives no width

struct Placed {
    const char* path;
    uint32_t glyphs;
};
constexpr Placed THAI{"/mnt/vod_tolm/font/fnt48tha.txt", THAI_GLYPHS};
constexpr Placed VIETNAMESE{"/mnt/vod_tolm/font/fnt48vie.txt", VIETNAMESE_GLYPHS};

class PlacedWriter {
public:
    PlacedWriter(const Placed& font, uint16_t x, uint16_t y)
        : turn_(g_osd_draw_mutex), font_(font), fp_(plat_fopen(font.path, "rb")), pen_(x), y_(y), dst_(osd_tv_pixels()),
          ink_(osd_ink(WHITE, BLACK)) {
        if (fp_ == nullptr) DPRINTF(2, "open [%s] fail", font.path);
    }
    ~PlacedWriter() {
        if (fp_ != nullptr) fclose(fp_);
        NEXUS_Surface_Flush(g_surface_TV);
        Shwo_TVContentOnHDSurface();
    }
    PlacedWriter(const PlacedWriter&) = delete;
    PlacedWriter& operator=(const PlacedWriter&) = delete;

    void blank() { pen_ += SPACE_WIDTH; }
    // Draws glyph g where its placement row puts it; a glyph the font lacks draws nothing.
    void glyph(uint32_t g) {
        if (g <= 0x20) return blank();
        if (fp_ == nullptr || g >= font_.glyphs ||
            osd_font_pread(fp_, placed_offset(g), full_cell(PLACED_SIZE), cell_) != (int)full_cell(PLACED_SIZE))
            return;
        const int width = cell_[PLACED_WIDTH], height = cell_[PLACED_HEIGHT];
        const int back = cell_[PLACED_BACK], shift = (int8_t)cell_[PLACED_SHIFT];
        const int rows = height < (int)PLACED_ROWS ? height : (int)PLACED_ROWS;
        osd_draw_cell(dst_, pen_ - back, y_ + shift, cell_ + PLACED_SIZE, PLACED_SIZE, PLACED_SIZE, rows, ink_);
        if (cell_[PLACED_KIND] != PLACED_MARK) pen_ += width;
    }

private:
    OsdDrawTurn turn_;  // the OSD's pixels, for the whole text
    const Placed& font_;
    FILE* fp_;
    int pen_, y_;
    OsdPixels dst_;
    OsdInk ink_;
    uint8_t cell_[PLACED_SIZE * PLACED_SIZE];
};
}  // namespace

void show_thai_str(uint16_t x_begin, uint16_t y_begin, char, const char* message) {
    if (message == nullptr) return;
    PlacedWriter out(THAI, x_begin, y_begin);
    const auto* s = reinterpret_cast<const uint8_t*>(message);
    for (size_t i = 0; s[i] != 0; i++) {
        if (s[i] == 0x0E && s[i + 1] != 0) {
            const unsigned g = s[++i] + 0xA0u;
            if (g <= 0xFF) out.glyph(g);
            else out.blank();
        } else {
            out.glyph(s[i]);
        }
    }
}

void show_vietnam_str(uint16_t x_begin, uint16_t y_begin, char, const char* message) {
    if (message == nullptr) return;
    PlacedWriter out(VIETNAMESE, x_begin, y_begin);
    const auto* s = reinterpret_cast<const uint8_t*>(message);
    for (size_t i = 0; s[i] != 0; i++) {
        unsigned code = s[i];
        if ((code == 0x01 || code == 0x1E) && s[i + 1] != 0) code = code << 8 | s[++i];
        out.glyph(vin2ser(code));
    }
}
