// Render-mode state: where the 3-D pages (main thread) and the GL render thread meet.
// Every variable is atomic because the render thread reads and writes it while the
// main thread changes it; writers store in the order the request functions document.
#pragma once
#include <atomic>

extern std::atomic<signed char> render_mode;   // effect of the page on show; -1: none
extern std::atomic<char> render_3d_on;         // 1: the render thread draws a frame per pass
extern std::atomic<int> frame_count;           // -3: idle, no transition armed or running
extern std::atomic<int> totalDrawCount;        // frame total of the armed effect
extern std::atomic<signed char> direction;     // 0 right, 1 left, 2 down, 3 up
extern std::atomic<int> draw_fram;             // frames begun and not yet handed over
extern std::atomic<int> singer_position;       // first singer of the singer page's 3-D row
extern std::atomic<int> main_icon_index[3];    // icon pair of each main-page object
extern std::atomic<int> iBackIndex;            // rearmost special-page icon

// Page flags that choose a mode (main thread only).
extern char g_MainPage_3Dflag;
extern char g_SigerPage_3Dflag;
extern char g_SpecialPage_3Dflag;
