// Icon packs of the 3-D skin: a text part of rectangle lines, then raw A8R8G8B8 pictures back to
// back whose sizes come from the rectangles just read or from sizes the loader fixes.
#pragma once
#include <cstddef>
#include <cstdio>

#include "vexo_vga/frame/vga_surface.h"

// Where a pack lies for the UI language: img<n>/cht/ ('1'), img<n>/english/ ('2'), for '3'
// img_new/german/ when the pack has a German variant, else img_new/. name may hold a subfolder.
void pack_path(char* out, size_t size, const char* name, bool german_variant);
// The same for the skin directory img<n> whatever skin is set.
void pack_path_of_skin(char* out, size_t size, int n, const char* name, bool german_variant);

// A pack in the skin directory's own language folders: img<n><sub>name, sub being "/cht/" for
// '1', english for '2', german for '3' and "/" otherwise (the chart and featured-category packs
// keep English and German in folders beside img<n>, such as "_english/").
void pack_path_skin(char* out, size_t size, const char* name, const char* english, const char* german);

// A surface of w x h pixels in A8R8G8B8 with its memory mapped, or a null handle when a side is
// not 1..65535 (the sizes come from the pack unchecked) or creation fails.
Surface pack_surface(int w, int h);
// Destroys a surface the packs made and zeroes its handle; nothing when it is 0 already.
void pack_free(Surface* s);
void pack_free(NEXUS_SurfaceHandle* h);
void pack_free(Singer_Slide* s);

// One open pack, read front to back. The line buffer starts with the path, so a text line the
// file does not have parses the previous line again (or nothing while the path is there).
class IconPack {
public:
    explicit IconPack(const char* path);
    ~IconPack();
    IconPack(const IconPack&) = delete;
    IconPack& operator=(const IconPack&) = delete;
    bool ok() const { return f_ != nullptr; }

    // Reads the next text line and parses it with fmt into the ints given; returns the count.
    int line(const char* fmt, ...) __attribute__((format(scanf, 2, 3)));
    void rect(Rect* r);                  // "%d,%d,%d,%d"
    void rects(Rect* first, Rect* last);  // eight numbers: two rectangles

    // Creates a surface of the size and reads one picture into it. A size that gives no surface
    // still has its bytes passed over, so the pictures after it stay in place.
    void picture(Surface* s, int w, int h);
    void picture(Surface* s, const Rect& size) { picture(s, size.w, size.h); }
    void picture(NEXUS_SurfaceHandle* h, const Rect& size);
    // Reads one picture into an existing surface (never past its memory) and flushes it.
    void fill(const Surface& s, int w, int h);
    // Passes over one picture's bytes.
    void skip(int w, int h);
    FILE* file() { return f_; }

private:
    FILE* f_;
    char line_[256];
};

// The level-4 line that ends most loads, and the report of a pack that is missing.
void pack_log_end();
void pack_log_missing(const char* path, bool with_path);
