// The two-dimensional form of the main page: its six icon pictures. The page always opens as
// the carousel and nothing switches it, so only the loader is kept. Main thread only.
#include <cstdio>
#include <vector>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
constexpr Rect ICON_2D[6] = {{445, 401, 313, 197}, {369, 137, 214, 242}, {93, 65, 230, 185},
                             {126, 412, 258, 152}, {598, 76, 181, 146},  {23, 275, 274, 162}};

// The whole file, or nothing when it cannot be read.
std::vector<unsigned char> read_file(const char* path) {
    std::vector<unsigned char> bytes;
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) return bytes;
    unsigned char block[4096];
    for (size_t n; (n = fread(block, 1, sizeof block, f)) > 0;) bytes.insert(bytes.end(), block, block + n);
    fclose(f);
    return bytes;
}

// Opaque pixels of the picture into the icon's surface.
void decode_into(const Surface& s, const Rect& r, std::vector<unsigned char>& file) {
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(s.surface, &m);
    auto* px = static_cast<uint32_t*>(m.buffer);
    const size_t pixels = (size_t)r.w * (size_t)r.h;
    for (size_t i = 0; i < pixels; i++) px[i] = 0xFF000000u;
    pcx_to_buf(static_cast<unsigned char*>(m.buffer), file.data(), nullptr, file.size(), pixels);
    NEXUS_Surface_Flush(s.surface);
}
}  // namespace

void Load_MainPage_Icon(void) {
    for (int i = 0; i < 6; i++) {
        const Rect& r = ICON_2D[i];
        main_3th.pos_c[i] = r;
        char path[96];
        snprintf(path, sizeof path, "%s/vexo/img_new/main%d.pcx", "/mnt/vod_tolm", i);
        std::vector<unsigned char> file = read_file(path);
        if (file.empty()) {
            DPRINTF_TRACE(2, "pos_c[%d] = (%d, %d) => %d (%s) =======================\n", i, r.x, r.y, -1, path);
            continue;
        }
        pack_free(&main_3th.vga_3th_surface[i]);
        main_3th.vga_3th_surface[i] = pack_surface(r.w, r.h);
        if (main_3th.vga_3th_surface[i].surface == nullptr) continue;
        decode_into(main_3th.vga_3th_surface[i], r, file);
        DPRINTF(3, "pos_c[%d] = (%d, %d) , %d x %d, read_byte = %d (%d) =======================\n", i, r.x, r.y, r.w,
                r.h, (int)file.size(), (int)file.size());
    }
}
