// Stream readers, text surfaces and the blits every widget draws with.
#include "vexo_vga/widgets/vexo_control_common.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_text.h"
#include "vexo_vga/frame/vga_surface.h"

namespace {
// Stream values are little-endian whatever the host.
int read_le32(FILE* fp, uint32_t* value) {
    uint8_t b[4];
    // A null stream counts as a short read. The value is assembled only after all four bytes have
    // arrived, which is why a failed read leaves *value untouched.
    if (fp == nullptr || fread(b, 1, 4, fp) != 4) return -1;
    *value = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
    return 0;
}

// Common path of the copy and blend helpers below; the destination is the back buffer
// g_surface_tbuf in every case. The blend flag switches the colour and alpha operations together,
// so a copy carries the source's alpha over unchanged, and a copy may pass a null backdrop.
void blit(NEXUS_SurfaceHandle src, const Rect& s, NEXUS_SurfaceHandle* backdrop, const Rect& b, const Rect& out,
          bool blend) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &src, s.x, s.y, s.w, s.h, backdrop, b.x, b.y, b.w, b.h, &g_surface_tbuf,
                     out.x, out.y, out.w, out.h,
                     blend ? NEXUS_BlitColorOp_eUseSourceAlpha : NEXUS_BlitColorOp_eCopySource,
                     blend ? NEXUS_BlitAlphaOp_eCombine : NEXUS_BlitAlphaOp_eCopySource);
}
}  // namespace

int read_rect(Rect* rect_ptr, FILE* fp) {
    // All four values are collected before the Rect is written, so a stream ending after x and y
    // leaves the caller's Rect as it was. Coordinates are signed: the bytes FF FF FF FF arrive as
    // -1.
    uint32_t v[4];
    for (uint32_t& x : v)
        if (read_le32(fp, &x) != 0) return -1;
    *rect_ptr = Rect{(int32_t)v[0], (int32_t)v[1], (int32_t)v[2], (int32_t)v[3]};
    return 0;
}

bool widget_area_ok(const Rect& r) {
    // With these bounds x + w is at most 8192, so callers can add coordinates in plain int. Zero
    // width or height passes here; widget_size_ok is the check that refuses it.
    const int m = WIDGET_MAX_COORD;
    return r.x >= -m && r.x <= m && r.y >= -m && r.y <= m && r.w >= 0 && r.w <= m && r.h >= 0 && r.h <= m;
}

int widget_read_area(FILE* fp, Rect* rect) {
    // A refused rectangle stays in this local and never reaches the caller, but its 16 bytes have
    // been consumed from the stream by then.
    Rect r;
    if (read_rect(&r, fp) != 0 || !widget_area_ok(r)) return -1;
    *rect = r;
    return 0;
}

int widget_read_int(FILE* fp, int* value) {
    uint32_t v;
    if (read_le32(fp, &v) != 0) return -1;
    *value = (int32_t)v;
    return 0;
}

int widget_read_color(FILE* fp, unsigned* value) {
    uint32_t v;
    if (read_le32(fp, &v) != 0) return -1;
    *value = v;
    return 0;
}

bool widget_size_ok(int w, int h) { return w > 0 && h > 0 && w <= WIDGET_MAX_WIDTH && h <= WIDGET_MAX_HEIGHT; }

NEXUS_SurfaceHandle create_surface_fs(int w, int h, FILE* fp) {
    // The size is checked before anything is allocated; the largest accepted block, 1280 x 720,
    // takes 3,686,400 bytes.
    if (!widget_size_ok(w, h) || fp == nullptr) return nullptr;
    NEXUS_SurfaceHandle s = vexo_surface_create(w, h);
    if (s == nullptr) {
        DPRINTF(1, "Create surface error\n");
        return nullptr;
    }
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(s, &mem);
    const size_t bytes = (size_t)w * h * 4;
    // Surfaces here have a pitch of 4 x width, so the block reads straight into them.
    if (mem.pitch != (unsigned)w * 4 || fread(mem.buffer, 1, bytes, fp) != bytes) {
        // The half-filled surface is destroyed here because the caller gets only null and could
        // not release it.
        NEXUS_Surface_Destroy(s);
        return nullptr;
    }
    // The pixels were written by the CPU, so they are flushed before the surface is used in a
    // blit.
    NEXUS_Surface_Flush(s);
    return s;
}

NEXUS_SurfaceHandle widget_read_image(FILE* fp, Rect* area) {
    Rect r;
    if (widget_read_area(fp, &r) != 0 || !widget_size_ok(r.w, r.h)) return nullptr;
    NEXUS_SurfaceHandle s = create_surface_fs(r.w, r.h, fp);
    // The caller's area changes only together with a valid surface, so the two never disagree
    // after a failure.
    if (s != nullptr) *area = r;
    return s;
}

void read_string(FILE* fp, char* str, size_t size) {
    if (str == nullptr || size == 0) return;
    size_t n = 0;
    int c;
    while (fp != nullptr && (c = fgetc(fp)) != EOF && c != 0) {
        // Once str is full the loop keeps reading without storing, which leaves the stream at the
        // start of the next record. With size 4, "abcdef" is stored as "abc" and the other three
        // letters and the NUL are skipped.
        if (n + 1 < size) str[n++] = (char)c;
    }
    str[n] = 0;
}

NEXUS_SurfaceHandle create_common_surface(int w, int h) {
    NEXUS_SurfaceHandle s = (w > 0 && h > 0 && w <= 0xFFFF && h <= 0xFFFF) ? vexo_surface_create(w, h) : nullptr;
    if (s == nullptr) printf("%s %d Create surface error\n", __FILE_NAME__, __LINE__);
    return s;
}

NEXUS_SurfaceHandle create_text_surface_32(char* text, unsigned text_color, unsigned text_border_color) {
    if (text == nullptr || text[0] == 0) return nullptr;
    // A text wider than a surface can be is cut at a character boundary.
    const int bytes = get_string_devision_position(text, WIDGET_MAX_TEXT_BYTES);
    // Each byte takes 16 pixels, so a two-byte character is 32 wide. The longest text, 2048 bytes,
    // gives 32768 pixels, inside the 0xFFFF limit of create_common_surface.
    NEXUS_SurfaceHandle s = create_common_surface(16 * bytes, 32);
    if (s == nullptr) return nullptr;
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(s, &mem);
    // A new surface has undefined contents; zeroing makes every pixel transparent before the
    // glyphs are drawn.
    memset(mem.buffer, 0, mem.bufferSize);
    // The text is cut in a copy, so the caller's string is not modified.
    char cut[WIDGET_MAX_TEXT_BYTES + 1];
    memcpy(cut, text, (size_t)bytes);
    cut[bytes] = 0;
    show_str32v_string(text_color, text_border_color, cut, static_cast<uint32_t*>(mem.buffer), nullptr, 16 * bytes);
    NEXUS_Surface_Flush(s);
    return s;
}

void draw_text_2_tbuf(char* text, int x, int y, int w, int h, unsigned text_color, unsigned text_border_color) {
    if (text == nullptr || text[0] == 0) return;
    NEXUS_SurfaceHandle s = create_text_surface_32(text, text_color, text_border_color);
    // Without memory for the text surface the text is left out; the widget's image stays.
    if (s == nullptr) return;
    // The width comes from the surface rather than from strlen because a long text may have been
    // cut. The whole surface is scaled into w x h: four bytes give 64 x 32, which keeps its
    // proportions in a 48 x 24 target.
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetCreateSettings(s, &cs);
    const Rect out{x, y, w, h};
    blit(s, Rect{0, 0, cs.width, 32}, &g_surface_tbuf, out, out, true);
    NEXUS_Surface_Destroy(s);
}

void widget_draw_text_part(const char* text, int bytes, int x, int y, int w, int h, unsigned text_color,
                           unsigned text_border_color) {
    if (text == nullptr || bytes <= 0) return;
    // This plain limit can fall in the middle of a two-byte character; create_text_surface_32 then
    // drops the half. If such a character starts at byte 2047, the drawn text ends before it.
    if (bytes > WIDGET_MAX_TEXT_BYTES) bytes = WIDGET_MAX_TEXT_BYTES;
    char part[WIDGET_MAX_TEXT_BYTES + 1];
    memcpy(part, text, (size_t)bytes);
    part[bytes] = 0;
    draw_text_2_tbuf(part, x, y, w, h, text_color, text_border_color);
}

int get_string_devision_position(char* text, int length) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    int i = 0;
    while (p != nullptr && i < length && p[i] != 0) {
        if (p[i] >= 0x80) {
            // A two-byte character that would cross length is left out whole. For 'A' followed by
            // one two-byte character, length 2 gives 1 and length 3 gives 3.
            if (length < i + 2) break;
            i += 2;
        } else {
            i++;
        }
    }
    return i;
}

int delete_string_character(char* text) {
    const int len = text ? (int)strlen(text) : 0;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    // The scan starts at the front because a byte seen from the end does not tell whether it is a
    // character of its own or the second half of one. It stops with one or two bytes left, or at
    // once for an empty text.
    int s = 0;
    while (s + 2 < len) s += p[s] >= 0x80 ? 2 : 1;
    if (len == s + 1) {
        text[s] = 0;
    } else if (len == s + 2) {
        // Two bytes remain: either one two-byte character, removed whole, or two single ones, of
        // which the last goes. "AB" becomes "A".
        text[p[s] >= 0x80 ? s : s + 1] = 0;
    } else {
        return -1;
    }
    return 0;
}

void remove_linefeed(char* string) {
    if (string == nullptr) return;
    size_t n = strlen(string);
    while (n > 0 && (string[n - 1] == '\n' || string[n - 1] == '\r')) string[--n] = 0;
}

char* widget_copy_text(const char* text, int max_bytes) {
    // A null text is copied as an empty string, so a null result means the allocation failed.
    if (text == nullptr) text = "";
    const int n = get_string_devision_position(const_cast<char*>(text), max_bytes);
    void* mem = nullptr;
    if (NEXUS_Memory_Allocate((size_t)n + 1, nullptr, &mem) != 0 || mem == nullptr) return nullptr;
    memcpy(mem, text, (size_t)n);
    static_cast<char*>(mem)[n] = 0;
    return static_cast<char*>(mem);
}

void widget_free(void* ptr_to_ptr) {
    // Takes the address of the pointer, not the pointer itself; the void* parameter accepts both,
    // so the compiler will not catch a mix-up.
    void** p = static_cast<void**>(ptr_to_ptr);
    if (*p != nullptr) NEXUS_Memory_Free(*p);
    *p = nullptr;
}

Rect widget_cut(const Rect& scr, const Rect* origin) {
    // Without an origin the background is taken to start at screen (0, 0). For scr at (300, 200)
    // and an origin at (100, 50) the region starts at (200, 150); the size stays that of scr.
    const Rect o = origin ? *origin : Rect{0, 0, 0, 0};
    // Areas from streams are bounded; an origin handed in by a screen is taken as it is.
    auto minus = [](int32_t a, int32_t b) {
        // The difference is formed in 64 bits and then limited, since -4096 minus INT32_MAX does
        // not fit in an int32.
        return (int32_t)std::clamp<int64_t>((int64_t)a - b, INT32_MIN, INT32_MAX);
    };
    return Rect{minus(scr.x, o.x), minus(scr.y, o.y), scr.w, scr.h};
}

void widget_set_image(NEXUS_SurfaceHandle* sur, Rect* area, NEXUS_SurfaceHandle from, const Rect* from_area) {
    *sur = from;
    if (from_area != nullptr) *area = *from_area;
}

void widget_cut_image(NEXUS_SurfaceHandle* sur, Rect* area, NEXUS_SurfaceHandle from, const Rect& scr,
                      const Rect* origin) {
    *sur = from;
    *area = widget_cut(scr, origin);
}

void widget_copy(NEXUS_SurfaceHandle src, const Rect& src_area, const Rect& scr) {
    blit(src, src_area, nullptr, Rect{}, scr, false);
}

void widget_blend(NEXUS_SurfaceHandle src, const Rect& src_area, NEXUS_SurfaceHandle backdrop, const Rect& back_area,
                  const Rect& scr) {
    blit(src, src_area, &backdrop, back_area, scr, true);
}

void widget_blend_over(NEXUS_SurfaceHandle src, const Rect& src_area, const Rect& scr) {
    // Backdrop and destination are the same rectangle of the back buffer, so whatever was drawn
    // there earlier shows through.
    blit(src, src_area, &g_surface_tbuf, scr, scr, true);
}

void widget_publish(const Rect& scr) { update_disp(scr.x, scr.y, scr.w, scr.h); }

void widget_destroy_surface(NEXUS_SurfaceHandle* surface) {
    if (*surface != nullptr) NEXUS_Surface_Destroy(*surface);
    *surface = nullptr;
}

int widget_click_rule(int flag, const Rect& touch_area, int* hili_flag, int* press_flag, bool* redraw) {
    *redraw = false;
    // Without a pointer event the highlight and a pending press stay as they are.
    if (flag == 0) return 0;
    // Leaving the area cancels the press, so releasing elsewhere is no click. Redraw is requested
    // only if the highlight was on, not on each pass outside.
    if (!valid_range(touch_area)) {
        if (*hili_flag == 1) {
            *hili_flag = 0;
            *redraw = true;
        }
        *press_flag = 0;
        return 0;
    }
    if (*hili_flag != 1) {
        *hili_flag = 1;
        *redraw = true;
    }
    if (flag == 1) {
        *press_flag = 1;
    } else if (flag == 2 && *press_flag == 1) {
        *press_flag = 0;
        // Flag 2 also reports plain moves, so only a press remembered from an earlier pass makes a
        // click. Clearing it first makes the click count once: flags 1, 2, 2 inside the area
        // return 0, 1, 0.
        return 1;
    }
    return 0;
}
