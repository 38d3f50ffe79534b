// font-preview: draws sample lines of every TV text renderer from the fonts of a machine root
// and writes the TV picture as PNG, the OSD laid over a plain background as the video would be.
//
//   font-preview ROOT OUT.png
#include <cstdio>
#include <png.h>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/text_convert.h"

namespace {
constexpr int W = 720, H = 480;

// Colour of the picture behind the OSD: a dark gradient.
uint32_t background(int x, int y) { return 0xFF000000u | (uint32_t)(20 + y / 8) << 16 | (uint32_t)(40 + x / 10) << 8 | 90; }

uint8_t over(uint32_t osd, uint32_t bg, int shift) {
    uint32_t a = osd >> 24, o = (osd >> shift) & 0xFF, b = (bg >> shift) & 0xFF;
    return (uint8_t)((o * a + b * (255 - a)) / 255);
}

bool write_png(const char* path, const std::vector<uint32_t>& osd) {
    FILE* fp = fopen(path, "wb");
    if (!fp) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(fp);
        return false;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(W * 3);
    for (int y = 0; y < H; y++) {
        for (int x = 0; x < W; x++) {
            uint32_t o = osd[(size_t)y * W + x], b = background(x, y);
            row[x * 3] = over(o, b, 16);
            row[x * 3 + 1] = over(o, b, 8);
            row[x * 3 + 2] = over(o, b, 0);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return fclose(fp) == 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: font-preview ROOT OUT.png\n");
        return 2;
    }
    plat_set_root(argv[1]);
    std::vector<uint32_t> osd(W * H, 0);
    g_TV_surface_addr = osd.data();
    Open_FNT();
    OpenGBKToBIG5Index();

    g_SetupData.Language = '0';
    show_str48(30, 30, 0xFFFFFFFF, 0xFF000000, "中文歌曲 点歌系统 ABC");
    show_str32(30, 90, 0xFFFFFF00, 0xFF0000FF, "简体 32: 请输入歌号 0123 abc");
    g_SetupData.Language = '1';
    show_str48(30, 140, 0xFFFFFFFF, 0xFFC00000, "繁體: 點歌 華語 中文歌曲");
    show_str32(30, 200, 0xFF00FF00, 0xFF000000, "繁體 32: 國語 臺灣 歌手");
    show32_korea(30, 250, 0xFFFFFFFF, 0xFF008000, "\xb3\xeb\xb7\xa1\xb9\xe6 \xc7\xd1\xb1\xb9\xbe\xee \xb0\xa1\xbf\xe4 K-Pop");
    g_SetupData.Language = '3';
    Show_Latin_Str(30, 300, 0xFFFFFFFF, 0xFF000000, "Deutsch: Lieder singen, 123!", 1, g_surface_TV);
    Show_Latin_Str(30, 360, 0xFFFFFF00, 0xFF800000, "Latin 32: The quick brown fox jumps (Wq)", 0, g_surface_TV);
    // Edge levels over the cleared OSD: the picture shows through the soft outline.
    show_str48(30, 410, 0xFFFF4040, 0xFFFFFFFF, "音量 Volume 88");
    Close_FNT();
    if (!write_png(argv[2], osd)) {
        fprintf(stderr, "font-preview: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
