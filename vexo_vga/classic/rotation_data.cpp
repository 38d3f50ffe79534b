// The category pages' element pictures and geometry: the orbit and fly-in track, the element
// frames of a page, the return button and the tip labels, all from the skin's "data" directory.
#include <cstdio>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/classic/rotation_draw.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/vexo_vga.h"

// Loads and frees the pictures and point tracks behind a category page's circling elements, all
// held in globals that the animation reads. Vexo_Create_Second has to run first: it makes the
// blank surfaces, loads both point files and ends in Vexo_Read_Second1, which sets g_Element and
// moves the page number on by one. The label and frame readers only fill surfaces that already
// exist. A file that cannot be opened is logged and loading goes on without it.
Surface g_Element_Surface[8][26];
Surface* g_Element_Surface_Point[9][26];
Surface g_Element_Surface_Fanhui[50];
short* g_Track1;
int g_Total_Coordinate0;
short* g_Coordinate;
int g_Total_Coordinate;
int g_Top_Coordinate_Index, g_Buttom_Coordinate_Index;
int g_Rotation_Element_Index;
short (*g_VGA_Rang_Point)[4];
int g_Rotation_Element_Flag;
int g_element_flag;

namespace {
// Four bytes a pixel, so a frame takes 25600 bytes, a return-button picture 14400 and a label
// 10000. The sizes have to agree with the dimensions the surfaces are created with in
// Vexo_Create_Second.
constexpr int kFrames = 26, kFrameBytes = 80 * 80 * 4, kFanhuiBytes = 60 * 60 * 4, kTipBytes = 100 * 25 * 4;
// Element counts by page number 0..6 (after Vexo_Read_Second1 the number moves on by one).
constexpr int kElementCount[7] = {8, 7, 3, 4, 8, 0, 2};
// Groups in "ball<n>.dat" of page n (1..7).
constexpr int kGroups[8] = {0, 8, 7, 3, 4, 8, 8, 5};

void data_path(char* out, size_t size, const char* name) {
    char sub[64];
    snprintf(sub, sizeof sub, "data/%s", name);
    vga_path_s(out, size, sub);
}

// The group element i of page n shows, or -1.
int group_of(int page, int i) {
    // On pages 2 and 7 the first three elements share group 0 and the rest follow on: element 3
    // shows group 1, element 6 group 4.
    switch (page) {
    case 1: case 5: case 6: return i < 8 ? i : -1;
    case 2: return i < 3 ? 0 : i - 2;
    case 3: return i < 3 ? i : -1;
    case 4: return i < 5 ? i : -1;
    case 7: return i < 3 ? 0 : (i < 7 ? i - 2 : -1);
    default: return -1;
    }
}

// A point file of the skin's data directory: 16-bit count, then the points. Fills points and
// count (nothing stays allocated when the file is missing or short): 0 whole, 1 short, -1 no
// file, said as "<path> open <missing>".
int load_points(const char* name, short** points, int* count, const char* missing) {
    char path[256];
    data_path(path, sizeof path, name);
    // Released before the file is opened, so a failed load leaves null and 0 instead of the
    // previous points.
    rotation::release(reinterpret_cast<void**>(points));
    *count = 0;
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        printf("%s open %s\n", path, missing);
        return -1;
    }
    unsigned char head[2] = {0, 0};
    bool short_read = fread(head, 1, 2, f) != 2;
    // Low byte first: bytes 0x2C 0x01 give 300 points, which take 1200 bytes as x, y pairs of 16
    // bits.
    const int n = short_read ? 0 : head[0] | head[1] << 8;
    if (n > 0) {
        const size_t bytes = (size_t)n * 4;
        *points = static_cast<short*>(rotation::alloc(bytes));
        // A failed allocation is treated like a short file: nothing is kept and 1 is returned.
        short_read = *points == nullptr || fread(*points, 1, bytes, f) != bytes;
    }
    fclose(f);
    if (short_read || n == 0) {
        rotation::release(reinterpret_cast<void**>(points));
    } else {
        *count = n;
    }
    if (short_read) printf("No planet data file or read file ERR ***\n");
    return short_read ? 1 : 0;
}

// At most 9, so the label loop in Vexo_Read_Second stays out of slot 9, which holds the label from
// tip8.dat.
int clamped_elements() { return g_Element < 0 ? 0 : (g_Element > 9 ? 9 : g_Element); }

// Finds the lowest and highest orbit points on the screen, where y grows downwards. The results
// are point numbers, unlike g_Coordinate_Index, which counts 16-bit values. Of equal y the first
// point wins, and an empty orbit gives 0 for both.
void find_extremes() {
    int largest = 0, smallest = 720;
    g_Buttom_Coordinate_Index = g_Top_Coordinate_Index = 0;
    for (int k = 0; k < g_Total_Coordinate; k++) {
        int y = g_Coordinate[2 * k + 1];
        if (y > largest) largest = y, g_Buttom_Coordinate_Index = k;
        if (y < smallest) smallest = y, g_Top_Coordinate_Index = k;
    }
    printf("%d %d=================g_Top_Coordinate_Index=%d\n", largest, smallest, g_Top_Coordinate_Index);
}

void load_orbit() {
    const int got = load_points("data1.dat", &g_Coordinate, &g_Total_Coordinate, "error");
    if (got < 0) return;
    if (got == 1) g_Element = 0;
    const int e = clamped_elements();
    // Spreads the elements evenly, doubling because each point is two values. With 300 points and
    // 8 elements the spacing is 37 points, so element 3 starts at index 222, the x of point 111.
    // With no elements the loop body, and so the division, is never reached.
    for (int i = 0; i < e; i++) g_Coordinate_Index[i] = g_Total_Coordinate / e * i * 2;
    printf("g_Total_Coordinate=%d\n", g_Total_Coordinate);
    find_extremes();
}

void drop_all() {
    for (auto& group : g_Element_Surface)
        for (Surface& s : group) rotation::drop(&s);
    for (Surface& s : g_Element_Surface_Fanhui) rotation::drop(&s);
    for (int i = 0; i < 10; i++) {
        if (g_Element_Tip_Surface[i] != nullptr) NEXUS_Surface_Destroy(g_Element_Tip_Surface[i]);
        g_Element_Tip_Surface[i] = nullptr;
        g_Element_Tip_Mem[i] = NEXUS_SurfaceMemory{};
    }
    // A null entry means no group, so the frame table must not go on pointing at emptied surfaces.
    for (auto& row : g_Element_Surface_Point)
        for (Surface*& p : row) p = nullptr;
}
}  // namespace

void Vexo_Create_Second(int create_flag) {
    if (create_flag == 1) {
        drop_all();
        // Makes the next Vexo_Read_Second load slot 9 again, as its surface has just been
        // destroyed.
        g_read_fanhui_flag = 0;
        rotation::release(reinterpret_cast<void**>(&g_Track1));
        rotation::release(reinterpret_cast<void**>(&g_Coordinate));
        g_Total_Coordinate0 = g_Total_Coordinate = 0;
        return;
    }
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    // Needed on creation too: make drops what its slot held, but the label slots below are simply
    // overwritten and would lose their old handles.
    drop_all();
    for (auto& group : g_Element_Surface)
        for (Surface& s : group) rotation::make(&s, 80, 80);
    for (Surface& s : g_Element_Surface_Fanhui) rotation::make(&s, 60, 60);
    for (int i = 0; i < 10; i++) {
        g_Element_Tip_Surface[i] = vexo_surface_create(100, 25);
        if (g_Element_Tip_Surface[i] != nullptr) NEXUS_Surface_GetMemory(g_Element_Tip_Surface[i], &g_Element_Tip_Mem[i]);
    }
    load_points("data2.dat", &g_Track1, &g_Total_Coordinate0, "err ");
    load_orbit();
    Vexo_Read_Second1(0, 0);
}

void Vexo_Read_Second1(int, int) {
    char path[256];
    data_path(path, sizeof path, "fanhui.dat");
    if (FILE* f = plat_fopen(path, "rb")) {
        for (Surface& s : g_Element_Surface_Fanhui)
            if (rotation::read_into(f, &s, kFanhuiBytes) != (size_t)kFanhuiBytes) rotation::report(__FILE_NAME__, __LINE__, path);
        fclose(f);
    } else {
        printf("%s open error\n", path);
    }
    // The table has no entry past page number 6: the count then stays as the page set it.
    if (g_Rotation_Element_Index >= 0 && g_Rotation_Element_Index < 7)
        g_Element = kElementCount[g_Rotation_Element_Index];
    // Steps even when the count was left alone. Entering with 0 sets 8 elements and leaves page
    // number 1, the one that picks tip1.dat.
    g_Rotation_Element_Index++;
}

void Vexo_Read_Second_Element(int index) {
    char name[32], path[256];
    snprintf(name, sizeof name, "ball%d.dat", index);
    data_path(path, sizeof path, name);
    const int groups = index >= 1 && index <= 7 ? kGroups[index] : 0;
    if (FILE* f = plat_fopen(path, "rb")) {
        // The file holds the groups one after another, 26 frames each, so the reads must keep this
        // order. An index outside 1..7 reads nothing and leaves the whole frame table null.
        for (int g = 0; g < groups; g++)
            for (Surface& s : g_Element_Surface[g])
                if (rotation::read_into(f, &s, kFrameBytes) != (size_t)kFrameBytes) printf("---read ball error----");
        fclose(f);
    } else {
        printf("%s open error\n", path);
    }
    for (int i = 0; i < 9; i++) {
        const int g = group_of(index, i);
        for (int j = 0; j < kFrames; j++) g_Element_Surface_Point[i][j] = g >= 0 ? &g_Element_Surface[g][j] : nullptr;
    }
}

namespace {
// One 100x25 label from f into tip slot i.
void read_tip(FILE* f, int slot) {
    // The labels keep handle and memory in two separate arrays; this pairs them for read_into.
    Surface s{g_Element_Tip_Surface[slot], g_Element_Tip_Mem[slot]};
    rotation::read_into(f, &s, kTipBytes);
}
}  // namespace

void Vexo_Read_Second(void) {
    const int page = g_Rotation_Element_Index;
    char name[32], path[256];
    snprintf(name, sizeof name, "%s%d.dat", page == 2 || page == 3 ? "tip_" : "tip", page);
    vga_path_l(path, sizeof path, "data/", name);
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        printf("%s open error\n", path);
        return;
    }
    const int e = clamped_elements();
    for (int i = 0; i < e; i++) read_tip(f, i);
    fclose(f);
    if (page == 2) {
        vga_path_l(path, sizeof path, "data/", g_SetupData.Language == '2' ? "tipVietE.dat" : "tipViet.dat");
        f = plat_fopen(path, "rb");
        if (f == nullptr) {
            printf("%s open error\n", path);
            return;
        }
        // Page 2 has seven elements, so this replaces the last label just read with the one chosen
        // by language.
        read_tip(f, 6);
        fclose(f);
    }
    if (g_read_fanhui_flag != 0) return;
    vga_path_l(path, sizeof path, "data/", "tip8.dat");
    DPRINTF(1, "%d %s open", g_Element, path);
    f = plat_fopen(path, "rb");
    if (f != nullptr) {
        read_tip(f, 9);
        fclose(f);
    } else {
        printf("%s open error\n", path);
    }
    // Set even if tip8.dat was missing, so it is not tried again until Vexo_Create_Second(1)
    // clears the flag.
    g_read_fanhui_flag = 1;
}
