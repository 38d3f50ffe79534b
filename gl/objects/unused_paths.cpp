// Parts of the GFX3D page path that nothing in this machine calls: the singer picture maker, the
// per-frame object update, the drifting advertisement, the overlay onto another surface and the
// screen dump.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "gl/objects/object_blit.h"
#include "gl/objects/page_objects.h"
#include "gl/render_handles.h"
#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/vexo_vga.h"

// Main thread only, like the objects they move.
float afPositionX[20], afPositionY[20], afPositionZ[20], afVelocityY[20];
// Depth lost per step by each icon. From 8 down to the restart at -1 takes about 9 / 0.005 = 1800
// steps.
float fVeloctityZ = 0.005f;
// The icon that drift_icon last put through its fade, which begins once the depth falls to -2/3.
int iFadeIndex;

namespace {
// Turns a row index into a list position, or -1 when there is no singer. Mode 1 takes the one
// before and wraps to the end: index 0 of 20 gives 19. Mode 2 takes the one after a row of eight:
// index 15 of 20 gives 23 % 20 = 3. Other modes use the index itself if it is in range.
int list_position(char xmode, int index) {
    const int count = VGA_SingerListCount;
    if (count <= 0) return -1;
    if (xmode == 1) return index - 1 < 0 ? count - 1 : index - 1;
    if (xmode == 2) return (index + 8) % count;
    return index >= 0 && index < count ? index : -1;
}

// Raw 32-bit rows of w pixels into the 512-pixel-wide target; false when the file is missing.
bool read_raw(const char* path, NEXUS_SurfaceHandle target, int w, int h) {
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) return false;
    NEXUS_SurfaceMemory mem{};
    NEXUS_Surface_GetMemory(target, &mem);
    // With another flag value no pixels are read, yet the result is still true, because true means
    // only that the file opened. A short row ends the reading and keeps the rows before it.
    if (g_basic_setting.SingerPixFlag == '1')
        for (int row = 0; row < h && row < 512; row++)
            if (fread(static_cast<char*>(mem.buffer) + (size_t)row * mem.pitch, 4, (size_t)w, f) != (size_t)w) break;
    fclose(f);
    return true;
}

// Sets pixels to transparent black. Nothing is clipped, so w and h must lie within a surface of
// 32-bit pixels.
void clear(NEXUS_SurfaceHandle s, int w, int h) {
    NEXUS_SurfaceMemory mem{};
    NEXUS_Surface_GetMemory(s, &mem);
    for (int row = 0; row < h; row++)
        for (int x = 0; x < w; x++) static_cast<uint32_t*>(mem.buffer)[(size_t)row * (mem.pitch / 4) + x] = 0;
}
}  // namespace

GFX3D_Image Create_Singer_Image(char xmode, int index, NEXUS_SurfaceHandle target_surface) {
    if (target_surface == nullptr) return nullptr;
    const int position = list_position(xmode, index);
    const char* name = position >= 0 && g_SingerData != nullptr ? g_SingerData[search_singer_result[position]].sname : "";
    const char* sno = position >= 0 && g_SingerData != nullptr ? g_SingerData[search_singer_result[position]].sno : "";
    char path[256];
    int w = 270, h = 360;
    // Mode 3 loads the page's frame instead of a singer, from a file chosen by skin and language.
    // Its 210 x 320 size is the rectangle that make_singers cuts for g_Object_Frame.
    if (xmode == 3) {
        const char* variant = g_SetupData.Language == '2' ? "_english" : (g_SetupData.Language == '3' ? "_german" : "");
        snprintf(path, sizeof path, "%s/vexo/img%d%s/frame.raw", "/mnt/vod_tolm", vga_skin_number(), variant);
        w = 210, h = 320;
    } else {
        snprintf(path, sizeof path, "%s/vexo/large_singer/%.4s.pcx", "/mnt/vod_tolm", sno);
        // The large picture is preferred. The small one needs its own w and h because read_raw
        // finds no size in the file: a wrong width would shift each row against the one before.
        // The suffix plays no part in how the bytes are read.
        if (!plat_exists(path)) {
            snprintf(path, sizeof path, "%s/vexo/singer/%.4s.pcx", "/mnt/vod_tolm", sno);
            w = 132, h = 154;
        }
    }
    // Done before reading, since a 132 x 154 picture covers only a corner and the rest must not
    // keep an earlier picture.
    clear(target_surface, 512, 512);
    if (read_raw(path, target_surface, w, h)) {
        QOB_LOG(1, "path = [%s], xmode = %d ==> %d / %d, name = %.10s", path, (int)xmode, position,
                VGA_SingerListCount, name);
    } else {
        clear(target_surface, 270, 360);
        QOB_LOG(2, "path = [%s] open error !!!  ==> %d /%d, name = %.10s", path, position, VGA_SingerListCount, name);
    }
    // The frame carries no name and no background shape, so it leaves before both steps.
    if (xmode == 3)
        return GFX3D_Image_Create_From_Surface(g_hDisplay, (unsigned long)target_surface, 0, 0, 256, 512, 0);
    char text[16];
    snprintf(text, sizeof text, "%.10s", name);
    Show_Str_On_Surface(0, 360, 0xFF0000FF, 0xFFFFFFFF, text, 32, target_surface);
    // Keeps the picture's colour but takes its alpha from picture_bg_surface, so the background's
    // shape masks the picture. The blit stops at row 360, so the name strip keeps its own alpha.
    if (picture_bg_surface != nullptr) {
        NEXUS_Graphics2DBlitSettings bs;
        NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
        bs.source = {target_surface, {0, 0, 270, 360}};
        bs.dest = {picture_bg_surface, {0, 0, 270, 360}};
        bs.output = {target_surface, {0, 0, 270, 360}};
        bs.colorOp = NEXUS_BlitColorOp_eCopySource;
        bs.alphaOp = NEXUS_BlitAlphaOp_eCopyDest;
        NEXUS_Graphics2D_Blit(g_graphics2d, &bs);
    }
    return GFX3D_Image_Create_From_Surface(g_hDisplay, (unsigned long)target_surface, 0, 0, 512, 512, 0);
}

void Show_3DOnAnotherSurface(NEXUS_SurfaceHandle destination, NEXUS_SurfaceHandle output) {
    if (g_pip_status == 2 || g_SetupFlag != 0) return;
    const bool special = render_mode == 4;
    if (special && g_vga_msg_start_flag == 1 && g_SetupData.VGA_ShowMsg != '0' &&
        g_vga_scoll_x != g_vga_scoll_x_start)
        qob::copy(g_vga_msg_scoll[2].surface, Rect{32, 32, g_vga_scoll_width, 32}, destination, g_vga_scoll_x_end,
                  g_vga_scoll_y);
    // On the special page the hand also appears over an icon. Results 20 (none) and 21 (the
    // ordered-songs page is open) fail the test and keep the normal pointer, unless
    // g_chang_mouse_flag is set.
    const bool hand = g_chang_mouse_flag || (special && Get_Special_IconIndex(g_cur_mousex, g_cur_mousey) < 20);
    // The pointer goes into the flip surface first, because the full-screen blend below is what
    // carries it to the output. The message was copied to the destination, so it ends up beneath
    // the 3-D picture.
    if (g_flipSurfaceHandle != nullptr)
        qob::blend(hand ? g_mouse_surface1 : g_mouse_surface, Rect{0, 0, 32, 32}, g_flipSurfaceHandle,
                   g_flipSurfaceHandle, g_cur_mousex, g_cur_mousey);
    qob::blend(g_flipSurfaceHandle, Rect{0, 0, 1280, 720}, destination, output, 0, 0);
}

void save_VGA_screen(void) {
    static int number;
    char path[64];
    // The number advances even when the file cannot be opened, so a failed call leaves a gap.
    snprintf(path, sizeof path, "/mnt/nfs/BCM7231/VGA_%02d.pnm", number++);
    FILE* f = plat_fopen(path, "wb");
    if (f == nullptr) {
        printf("fopen fail\n");
        return;
    }
    NEXUS_SurfaceMemory mem{};
    // The header is 3 + 9 + 4 = 16 bytes; the string's terminator is not written.
    size_t written = fwrite("P6\n1280 720\n255\n", 1, 16, f);
    if (NEXUS_Surface_GetMemory(g_surface_VGA, &mem) == NEXUS_SUCCESS && mem.buffer != nullptr) {
        static unsigned char row[1280 * 3];
        for (int y = 0; y < 720; y++) {
            const uint32_t* px = reinterpret_cast<const uint32_t*>(static_cast<const char*>(mem.buffer) + (size_t)y * mem.pitch);
            for (int x = 0; x < 1280; x++) {
                // PNM wants red, green, blue. A pixel 0xFF102030 gives the bytes 0x10, 0x20, 0x30
                // and its alpha is dropped.
                row[x * 3] = (unsigned char)(px[x] >> 16);
                row[x * 3 + 1] = (unsigned char)(px[x] >> 8);
                row[x * 3 + 2] = (unsigned char)px[x];
            }
            written += fwrite(row, 1, sizeof row, f);
        }
    }
    // A complete dump counts 16 + 1280 * 720 * 3 = 2764816 bytes; a count of 16 means the surface
    // gave no memory.
    printf("=================write ok all = %d, frame_count = %d\n", (int)written, frame_count.load());
    fclose(f);
    sync();
}
