// Writes the touch screen's first-stroke table as a C++ source: 65 536 bytes indexed by a GBK
// character read as a little-endian 16-bit number (lead byte low), each the ASCII class '1'..'5'
// of the character's first stroke, '0' where the stroke dictionary has none.
#include <cstdio>
#include <exception>

#include "tools/stroke_classes.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: make-stroke-table OUT.cpp\n");
        return 2;
    }
    unsigned char table[65536];
    for (unsigned char& b : table) b = '0';
    try {
        for (unsigned code = STROKE_FIRST_CODE; code <= STROKE_LAST_CODE; code++) {
            const int cls = stroke_class((uint16_t)code);
            if (cls >= 1 && cls <= 5) table[(code >> 8) | (code & 0xFF) << 8] = (unsigned char)('0' + cls);
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "make-stroke-table: %s\n", e.what());
        return 1;
    }
    FILE* out = fopen(argv[1], "w");
    if (out == nullptr) {
        perror(argv[1]);
        return 1;
    }
    fprintf(out, "// Made by make-stroke-table from the rime stroke dictionary at build time.\n");
    fprintf(out, "#include \"vexo_vga/classic/song_list.h\"\n\nconst unsigned char g_stroke[65536] = {\n");
    for (unsigned i = 0; i < 65536; i++) fprintf(out, "%u,%s", table[i], i % 32 == 31 ? "\n" : "");
    fprintf(out, "};\n");
    return fclose(out) == 0 ? 0 : 1;
}
