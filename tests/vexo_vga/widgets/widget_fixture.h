// Widgets on a ready touch screen: streams made with the widget-stream writer and read from
// memory, a plain page background, the pointer, and the engine's recorded blits.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/nexus_graphics2d.h"
#include "tools/widget_stream.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/widgets/vexo_pic.h"

namespace ws = widget_stream;

// Colours of the fixtures: opaque, so a blend shows the source itself.
constexpr uint32_t BG = 0xFF102030u;
constexpr uint32_t HILI = 0xFFE0C000u;
constexpr uint32_t GREY = 0xFF808080u;
constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr uint32_t BLACK = 0xFF000000u;

class Widgets : public TouchScreen {
protected:
    // The page background: a 400 x 300 picture at the screen's top-left corner.
    pic_stru bg{};
    std::string bytes;
    FILE* fp = nullptr;

    void SetUp() override {
        TouchScreen::SetUp();
        ws::Writer w;
        w.picture(400, 300, ws::solid(BG), ws::Box{0, 0, 400, 300});
        open(w);
        ASSERT_EQ(create_pic_surface_fs(&bg, fp), 0);
        draw_pic(&bg);
    }
    void TearDown() override {
        plat_graphics2d_record(false);
        close();
        destroy_pic_surface(&bg);
        TouchScreen::TearDown();
    }

    // Reads the following initialisers from the writer's stream.
    void open(const ws::Writer& w) {
        open_bytes(w.bytes());
    }
    // Reads from these bytes (none: a stream that ends at once).
    void open_bytes(const std::string& b) {
        close();
        bytes = b.empty() ? std::string(1, '\0') : b;
        fp = fmemopen(bytes.data(), bytes.size(), "rb");
        if (b.empty()) fgetc(fp);
    }
    void close() {
        if (fp) fclose(fp);
        fp = nullptr;
    }

    // The generated touch fonts and skins of the build, so captions are drawn as on the machine.
    void use_generated_fonts() {
        ASSERT_TRUE(place_test_fonts(root.host("/mnt/vod_tolm/font"), "fnt32chs.txt"));
        use_generated_skin();
        Vexo_Create_Mouse_Surface(0);
    }

    static void point(int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
    }
    static uint32_t back_at(int x, int y) { return back()[y * 1280 + x]; }
    // Pixels of the back buffer in the area within 0x30 of the colour in each of R, G and B: the
    // body of a caption drawn in that colour, whatever its edges were blended with.
    static int pixels_near(ws::Box a, uint32_t colour) {
        int n = 0;
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x) {
                bool near = true;
                for (int shift : {0, 8, 16})
                    near = near && std::abs((int)(back_at(x, y) >> shift & 0xFF) - (int)(colour >> shift & 0xFF)) <= 0x30;
                n += near;
            }
        return n;
    }

    // Blits into the back buffer since the last start, with their output rectangles.
    static void record() { plat_graphics2d_record(true); }
    static std::vector<PlatG2dRecord> blits() {
        std::vector<PlatG2dRecord> out;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.output == g_surface_tbuf) out.push_back(r);
        return out;
    }
    // Blits whose source is a rendered text (32 rows high, 16 pixels a byte).
    static std::vector<PlatG2dRecord> text_blits() {
        std::vector<PlatG2dRecord> out;
        for (const PlatG2dRecord& r : blits())
            if (r.source_rect.height == 32 && r.source_rect.width % 16 == 0 && r.colorOp != 0) out.push_back(r);
        return out;
    }
};

// Output rectangle of a blit as x, y, w, h.
inline std::vector<int> out_rect(const PlatG2dRecord& r) {
    return {r.output_rect.x, r.output_rect.y, r.output_rect.width, r.output_rect.height};
}
