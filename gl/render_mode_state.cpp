// The render-mode state with its start values.
#include "gl/render_mode.h"

// Gives the render thread and the pages a state at rest: nothing draws until render_3d_on becomes
// 1.
std::atomic<signed char> render_mode{1};
std::atomic<char> render_3d_on{0};
// At -3 the first Set_Direction_Mode can arm a turn.
std::atomic<int> frame_count{-3};
std::atomic<int> totalDrawCount{0};
std::atomic<signed char> direction{0};
std::atomic<int> draw_fram{0};
std::atomic<int> singer_position{0};
std::atomic<int> main_icon_index[3] = {0, 1, 2};
std::atomic<int> iBackIndex{0};

char g_MainPage_3Dflag;
char g_SigerPage_3Dflag;
char g_SpecialPage_3Dflag;
