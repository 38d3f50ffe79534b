// The circling elements of the category pages: the entry animation (fly-in along the track,
// then a glide onto the orbit) and the steps around the return button.
#include "core/boot/platform_init.h"
#include "platform/host/bkni.h"
#include "vexo_vga/classic/rotation_draw.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/vexo_vga.h"

int g_Coordinate_Index[10], g_Coordinate_Index1[10], g_Interface_Startxy[20];
int g_Scale[10], g_Step[10], g_Y_Old[10], g_Create_Rotate[10];
int g_Create_Index, g_fanhui_index, g_read_fanhui_flag;
const short VGA_ESC_Position[4] = {555, 358, 635, 438};

namespace {
constexpr int kBand = 560, kGlideFrames = 31;

int elements() { return g_Element < 0 ? 0 : (g_Element > 9 ? 9 : g_Element); }
int track_x(int t) { return g_Track1[2 * t]; }
int track_y(int t) { return g_Track1[2 * t + 1]; }
int orbit_y(int k) { return g_Coordinate[2 * k + 1]; }

NEXUS_SurfaceHandle frame_of(int i) {
    Surface* s = g_Element_Surface_Point[i][g_Create_Rotate[i] % 25];
    return s != nullptr ? s->surface : nullptr;
}
void next_frame(int i) { g_Create_Rotate[i] = g_Create_Rotate[i] >= 24 ? 0 : g_Create_Rotate[i] + 1; }

// One fly-in frame; true once the last element has arrived.
bool fly_in_frame(int e) {
    const int prev = g_Create_Index - 1;
    const bool prev_arrived = g_Coordinate_Index1[prev] >= g_Total_Coordinate0 - 32;
    // A track too short to carry an element past point 80 still lets the next one start once
    // its predecessor has arrived; otherwise the fly-in would never end.
    if (g_Create_Index < e && (g_Coordinate_Index1[prev] > 80 || prev_arrived)) g_Create_Index++;
    rotation::restore(0, 0, 1280, kBand);
    bool done = false;
    for (int i = 0; i < g_Create_Index; i++) {
        int& t = g_Coordinate_Index1[i];
        const int x = track_x(t), y = track_y(t), s = g_Scale[i];
        rotation::blend(frame_of(i), 80, 80, &g_surface_tbuf, x - s / 2 - 40, y - s / 2 - 80, 80 + s, 80 + s);
        next_frame(i);
        g_Scale[i] = t / 13 - 60 > 0 ? 0 : t / 13 - 60;
        if (t < g_Total_Coordinate0 - 32) {
            t += 32;
        } else {
            g_Interface_Startxy[2 * i] = x;
            g_Interface_Startxy[2 * i + 1] = y;
            if (i == e - 1) done = true;
        }
    }
    BKNI_Delay(10);
    vga_publish_with_cursor(0, 0, 1280, kBand);
    return done;
}

// The size an element has at orbit point j, replaying the size rule from the top or bottom.
int starting_scale(int j) {
    int count = 0, s;
    if (j < g_Top_Coordinate_Index) {
        int prev = orbit_y(g_Buttom_Coordinate_Index);
        s = 0;
        for (int k = 0; k < j; k += 4) {
            if (orbit_y(k) < prev && ++count > 2) {
                count = 0;
                if (s < -19) break;
                s--;
            }
            prev = orbit_y(k);
        }
    } else {
        int prev = orbit_y(g_Top_Coordinate_Index);
        s = -20;
        for (int k = g_Top_Coordinate_Index; k < j; k += 4) {
            if (orbit_y(k) > prev && ++count > 2) {
                count = 0;
                if (s >= 0) break;
                s++;
            }
            prev = orbit_y(k);
        }
    }
    return s;
}

void places_and_sizes(int e) {
    for (int i = 0; i < e; i++) {
        g_Coordinate_Index1[i] = 0;
        g_Coordinate_Index[i] = g_Total_Coordinate / e * i * 2;
    }
    for (int i = 0; i < e; i++) {
        g_Scale[i] = starting_scale(g_Coordinate_Index[i] / 2);
        g_Step[i] = g_Y_Old[i] = 0;
    }
}

void glide(int e) {
    for (int f = 0; f < kGlideFrames; f++) {
        g_Coordinate_Index1[0] = f;
        rotation::restore(0, 0, 1280, kBand);
        const int d = kGlideFrames - f;
        for (int i = 0; i < e; i++) {
            int &x = g_Interface_Startxy[2 * i], &y = g_Interface_Startxy[2 * i + 1];
            x += (g_Coordinate[g_Coordinate_Index[i]] - x) / d;
            y += (g_Coordinate[g_Coordinate_Index[i] + 1] - y) / d;
            rotation::blend(frame_of(i), 80, 80, &g_surface_tbuf, x - 50, y - 70, 80, 80);
        }
        vga_publish_with_cursor(0, 0, 1280, kBand);
        BKNI_Delay(800);
    }
    g_Coordinate_Index1[0] = 0;
}

// The size rule: three moves in one vertical sense change the size by one.
void resize(int i, int y) {
    if (y < g_Y_Old[i] && ++g_Step[i] > 2) {
        g_Step[i] = 0;
        if (g_Scale[i] > -20) g_Scale[i]--;
    } else if (y > g_Y_Old[i] && ++g_Step[i] > 2) {
        g_Step[i] = 0;
        if (g_Scale[i] < 0) g_Scale[i]++;
    }
    g_Y_Old[i] = y;
}

void step(int e) {
    const int top = VGA_Pip_Position[0][3];
    rotation::restore(0, top, 1280, kBand - top);
    for (int i = 0; i < e; i++) {
        int& idx = g_Coordinate_Index[i];
        const int x = g_Coordinate[idx], y = g_Coordinate[idx + 1], s = g_Scale[i];
        const int X = x - s / 2 - 40, Y = y - s / 2 - 70;
        if (g_VGA_Rang_Point != nullptr) {
            g_VGA_Rang_Point[i][0] = (short)x;
            g_VGA_Rang_Point[i][1] = (short)(y - 30);
        }
        rotation::blend(frame_of(i), 80, 80, &g_tmp_tbuf.surface[0], X, Y, 80 + s, 80 + s);
        rotation::blend(g_Element_Tip_Surface[i], 100, 25, &g_surface_tbuf, x - 50, y + s / 2 + 10, 100, 25);
        next_frame(i);
        if (g_First_mode_index != 2 && (idx += 4) >= 2 * g_Total_Coordinate) idx = 0;
        resize(i, Y);
    }
    const int ex = VGA_ESC_Position[0], ey = VGA_ESC_Position[1];
    rotation::blend(g_Element_Surface_Fanhui[g_fanhui_index % 50].surface, 60, 60, &g_surface_tbuf, ex, ey, 80, 80);
    g_fanhui_index = (g_fanhui_index + 1) % 50;
    rotation::blend(g_Element_Tip_Surface[9], 100, 25, &g_surface_tbuf, ex - 10, ey + 28, 100, 25);
    // The whole band: an element at the orbit's left end reaches left of x 250.
    vga_publish_with_cursor(0, top, 1280, kBand - top);
}

// Orbit indices beyond the orbit (a page that set its elements before a reload) go back to 0.
void keep_on_orbit(int e) {
    for (int i = 0; i < e; i++)
        if (g_Coordinate_Index[i] < 0 || g_Coordinate_Index[i] + 1 >= 2 * g_Total_Coordinate) g_Coordinate_Index[i] = 0;
}
}  // namespace

int rotation::fly_in(int e) {
    g_Create_Index = 1;
    for (int i = 0; i < 9; i++) {
        g_Coordinate_Index1[i] = 0;
        g_Scale[i] = -60;
    }
    int frames = 1;
    while (!fly_in_frame(e)) frames++;
    return frames;
}

void Vexo_Element_Move(int mode) {
    const int e = elements();
    // Without orbit points there is nothing to circle; without track points nothing flies in.
    if (e == 0 || g_Coordinate == nullptr || g_Total_Coordinate <= 0) return;
    if (mode != 0) {
        keep_on_orbit(e);
        step(e);
        return;
    }
    Vexo_Read_Second();
    Vexo_Read_Second_Element(g_Rotation_Element_Index);
    // Without track points the elements start on their orbit places with no entry animation.
    const bool track = g_Track1 != nullptr && g_Total_Coordinate0 > 0;
    if (track) rotation::fly_in(e);
    places_and_sizes(e);
    if (track) glide(e);
}
