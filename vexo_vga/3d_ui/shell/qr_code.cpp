// The pairing code of this machine: "S/N:<serial> IP:<address> S" as a QR Code symbol without
// margin, encoded in process, each module 3 x 3 pixels.
#include <qrencode.h>

#include <cstdio>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
constexpr int MODULE_PX = 3;
constexpr uint32_t WHITE = 0xFFFFFFFF, BLACK = 0xFF000000;

// Error correction M (about 15 % of the symbol may be lost: the code is read off a screen that
// may carry reflections); the smallest version that holds the text. The text is upper case,
// digits and ". : /", so it goes in alphanumeric mode: version 2 (25 x 25) for any address.
QRcode* encode_pairing_text() {
    char text[48];
    snprintf(text, sizeof text, "S/N:%.9s IP:%.15s S", SN, host_ip);
    return QRcode_encodeString(text, 0, QR_ECLEVEL_M, QR_MODE_8, 1);
}

void draw_modules(const QRcode& code, const Surface& s) {
    const int n = code.width;
    auto* pixels = static_cast<uint32_t*>(s.mem.buffer);
    const size_t stride = s.mem.pitch / 4;
    for (int r = 0; r < n; r++)
        for (int c = 0; c < n; c++) {
            if ((code.data[r * n + c] & 1) == 0) continue;
            for (int y = 0; y < MODULE_PX; y++)
                for (int x = 0; x < MODULE_PX; x++)
                    pixels[(size_t)(MODULE_PX * r + y) * stride + MODULE_PX * c + x] = BLACK;
        }
}
}  // namespace

NEXUS_SurfaceHandle get_qr_surface(int* width, int* height) {
    *width = *height = 0;
    QRcode* code = encode_pairing_text();
    Surface s{};
    if (code != nullptr) s = pack_surface(MODULE_PX * code->width, MODULE_PX * code->width);
    if (s.surface == nullptr || s.mem.buffer == nullptr) {
        DPRINTF(2, "QR code ERROR !!!");
        pack_free(&s);
        if (code != nullptr) QRcode_free(code);
        return nullptr;
    }
    const int side = MODULE_PX * code->width;
    vga_3th_surface_fill(&s.surface, Rect{0, 0, side, side}, WHITE);
    draw_modules(*code, s);
    NEXUS_Surface_Flush(s.surface);
    QRcode_free(code);
    *width = *height = side;
    return s.surface;
}
