// The main page's frame picture and the member badge, both drawn into the saved screen.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/settings/side_settings.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/frame/vga_surface.h"

namespace {
// The band covers x 17 to 1262 and y 175 to 495, the same rows that tab 1 blanks when it is
// opened.
constexpr int kBandX = 17, kBandY = 175, kBandW = 1246, kBandH = 321;
constexpr unsigned kWhite = 0xFFFFFFFF, kBlueEdge = 0xFF0000FF;

// The text surface's picture blended (source alpha) onto the saved screen.
void blend_text(int w, int h, int x, int y) {
    // The saved screen is both background and destination, so transparent parts of the text keep
    // what was drawn there before.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &song.sl_base[0].surface, 0, 0, w, h, &g_tmp_tbuf.surface[0], x, y, w,
                     h, &g_tmp_tbuf.surface[0], x, y, w, h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

// An empty result makes the path point straight into the img directory, which serves every
// language other than '1' and '2'.
const char* language_dir(void) {
    if (g_SetupData.Language == '2') return "english/";
    if (g_SetupData.Language == '1') return "cht/";
    return "";
}

// Reads the rows of the log-out picture into the text surface, rows stride pixels apart; what
// lies beyond the surface is skipped. False when a row came short.
bool read_rows(FILE* fp, int w, int h, int stride) {
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetCreateSettings(song.sl_base[0].surface, &cs);
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(song.sl_base[0].surface, &m);
    const size_t capacity = (size_t)cs.width * cs.height;
    // Cut to the narrowest of picture, stride and surface, so a row does not run over the start of
    // the next one.
    const int cols = std::min({w, stride, (int)cs.width});
    std::vector<uint32_t> row((size_t)w);
    for (int r = 0; r < h; r++) {
        // The full w pixels are read even when the row is clipped or dropped below, which keeps
        // the file position at the start of the next row.
        if (fread(row.data(), 4, (size_t)w, fp) != (size_t)w) return false;
        const size_t at = (size_t)r * stride;
        if (cols <= 0 || at + cols > capacity) continue;
        memcpy(static_cast<uint32_t*>(m.buffer) + at, row.data(), (size_t)cols * 4);
    }
    return true;
}
}  // namespace

void read_main_bg(void) {
    NEXUS_SurfaceHandle frame = vexo_surface_create(1280, 720, NEXUS_PixelFormat_eA8_B8_G8_R8);
    if (frame == nullptr) return;
    FILE* fp = plat_fopen("/mnt/vod_tolm/vexo/img3/main_frame.pcx", "rb");
    if (fp != nullptr) {
        DPRINTF(1, "Open success");
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(frame, &m);
        for (int r = 0; r < kBandH; r++) {
            auto* at = static_cast<uint8_t*>(m.buffer) + (size_t)(kBandY + r) * m.pitch + kBandX * 4;
            if (fread(at, 4, kBandW, fp) != (size_t)kBandW) break;
        }
        fclose(fp);
        // The rows were written through mapped memory and must be flushed before the copy below
        // reads the surface.
        NEXUS_Surface_Flush(frame);
    } else {
        DPRINTF(1, "Open error");
    }
    // Copying the band alone leaves the rest of the saved screen as it was.
    vga_copy(&frame, kBandX, kBandY, &g_tmp_tbuf.surface[0], kBandX, kBandY, kBandW, kBandH);
    NEXUS_Surface_Destroy(frame);
}

void display_register_to_surface0(void) {
    constexpr int kTextY = MEMBER_ROW_Y + (MEMBER_ROW_H - 24) / 2;
    // The number and the log-out picture share one text surface, so the number is blended before
    // the picture is read over it. It ends at x 1132, 10 pixels left of the log-out label.
    str_to_buf(24, g_Register_Number, kWhite, kBlueEdge, '1');
    blend_text(132, 24, 1000, kTextY);
    char path[128];
    snprintf(path, sizeof path, "%s/vexo/img%d/%szhuxiao.pcx", "/mnt/vod_tolm", VGA_BG[g_SetupData.VGA_BG],
             language_dir());
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) return;
    const int w = VGA_Song_List_Icon_Size[8][0], h = VGA_Song_List_Icon_Size[8][1];
    // A file cut short gets the label as text instead; with no file at all the function has
    // already returned, leaving the number alone.
    if (!read_rows(fp, w, h, 2 * song.sl_b[0].w)) {
        char text[] = "注销";
        str_to_buf(24, text, kWhite, kBlueEdge, '1');
        blend_text(48, 24, 1142, kTextY);
    } else {
        NEXUS_Surface_Flush(song.sl_base[0].surface);
        blend_text(w, h, 1142, MEMBER_ROW_Y + (MEMBER_ROW_H - h) / 2);
    }
    fclose(fp);
}
