// "coordinate.txt" of the skin directory: sections of four-number rows that place the keys,
// buttons and elements of the classic pages.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/host/plat_fs.h"
#include "vexo_vga/frame/vga_coordinate.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vexo_vga.h"

short VGA_FunctionButtons[10][4];
short VGA_FunctionButtons1[10][4];
short VGA_Main[1250][4];
short VGA_Singer[8][4];
short VGA_Spare[26][4];
short VGA_Language[9][4];
short VGA_Lang1[3][4];
short VGA_Advance[4][4];
short VGA_Number[10][4];
short VGA_Songtype[8][4];
short VGA_Dance[8][4];
short VGA_Top[7][4];

namespace {
struct Section {
    const char* name;
    short (*rows)[4];
    int count;
};
const Section kSections[] = {
    {"common", VGA_FunctionButtons, 10}, {"common1", VGA_FunctionButtons1, 10}, {"main", VGA_Main, 1250},
    {"singer", VGA_Singer, 8},           {"spare", VGA_Spare, 26},              {"language", VGA_Language, 9},
    {"lang1", VGA_Lang1, 3},             {"advance", VGA_Advance, 4},           {"number", VGA_Number, 10},
    {"songtype", VGA_Songtype, 8},       {"dance", VGA_Dance, 8},               {"top", VGA_Top, 7},
};

const Section* find_section(const char* name) {
    for (const Section& s : kSections)
        if (strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads the next number of a row: non-digits before it are separators, at most four digits
// count and the character after a fourth is skipped. False at the end of the text or at the
// next section's '[': a short section never takes the next section's numbers.
bool read_number(const char*& p, short* value) {
    while (*p != '\0' && *p != '[' && !is_digit(*p)) p++;
    if (!is_digit(*p)) return false;
    int v = 0, digits = 0;
    while (digits < 4 && is_digit(*p)) v = v * 10 + (*p++ - '0'), digits++;
    if (digits == 4 && *p != '\0') p++;
    *value = (short)v;
    return true;
}

void skip_line(const char*& p) {
    while (*p != '\0' && *p != '\n') p++;
    if (*p == '\n') p++;
}

void read_rows(const char*& p, const Section& s) {
    for (int row = 0; row < s.count; row++) {
        if (row > 0) skip_line(p);
        for (int i = 0; i < 4; i++)
            if (!read_number(p, &s.rows[row][i])) return;
    }
}

// A failure: where, and the system's error text; the reading's result becomes -1.
char* report(int line, int* result) {
    fprintf(stderr, "[%s,%d]", __FILE_NAME__, line);
    fprintf(stderr, "%s\n", strerror(errno));
    *result = -1;
    return nullptr;
}

void set_main_video_window() {
    static const short kWindow[2][4] = {{425, 7, 400, 225}, {438, 7, 405, 232}};
    int n = vga_skin_number();
    if (n == 1 || n == 2) memcpy(VGA_Pip_Position[0], kWindow[n - 1], sizeof kWindow[0]);
}

// The whole file as text ending in a zero byte (platform memory), or null after a failure.
char* read_text(FILE* f, int* result) {
    if (fseek(f, 0, SEEK_END) != 0) return report(__LINE__, result);
    long length = ftell(f);
    if (length == -1) return report(__LINE__, result);
    if (fseek(f, 0, SEEK_SET) != 0) return report(__LINE__, result);
    void* text = nullptr;
    if (NEXUS_Memory_Allocate((size_t)length + 1, nullptr, &text) != NEXUS_SUCCESS || text == nullptr)
        return report(__LINE__, result);
    size_t got = fread(text, 1, (size_t)length, f);
    printf("read coordinate.txt %d bytes\n", (int)got);
    if (got < (size_t)length) {
        NEXUS_Memory_Free(text);
        return report(__LINE__, result);
    }
    static_cast<char*>(text)[length] = '\0';
    return static_cast<char*>(text);
}
}  // namespace

void vga_parse_coordinates(const char* text) {
    const char* p = text;
    while ((p = strchr(p, '[')) != nullptr) {
        p++;
        char name[128];
        size_t n = 0;
        while (*p != '\0' && *p != ']') {
            if (n < sizeof name - 1) name[n++] = *p;
            p++;
        }
        name[n] = '\0';
        if (*p == '\0') return;
        skip_line(p);
        printf("%s\n", name);
        // Rows past the table, and every row of a section not known, wait for the next '['.
        if (const Section* s = find_section(name)) read_rows(p, *s);
    }
}

int ReadVGACoordinate(void) {
    set_main_video_window();
    char path[256];
    snprintf(path, sizeof path, "%s/vexo/img%d/coordinate.txt", "/mnt/vod_tolm", vga_skin_number());
    printf("%s\n", path);
    int result = 0;
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        report(__LINE__, &result);
    } else {
        if (char* text = read_text(f, &result)) {
            vga_parse_coordinates(text);
            NEXUS_Memory_Free(text);
        }
        fclose(f);
    }
    printf(result == 0 ? "Read the Coordinate.txt ok\n" : "Read the Coordinate.txt failue\n");
    return result;
}
