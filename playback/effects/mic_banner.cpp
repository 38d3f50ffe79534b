// The TV's microphone-effect banner: one item at a time (volume, treble, bass, echo, delay,
// repeat) with its level; the arrows change it through the sound panel's control.
#include <cstdio>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "playback/effects/sound_effects.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/3d_ui/shell/karaoke_audio.h"

namespace {
constexpr unsigned char KEY_LEFT = 28, KEY_RIGHT = 72, KEY_BACK = 64;
constexpr uint32_t BLUE = 0xFF0000FFu, WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u, RED = 0xFFFF0000u;
constexpr int ITEMS = 6;

struct MicItem {
    const char* chinese;
    const char* english;
    int* level;
};
// Row order matters twice: SetupCount, counted from 1, picks the row, and Proc_AudioEffect_Setup
// derives the control number from the same position. The pointers reach the live levels, so each
// redraw reads the current value.
const MicItem kItems[ITEMS] = {
    {"MIC 音量", "MIC Vol", &Mic1_Value},           {"高音(dB)", "Treble(dB)", &Treble_Effect_Value},
    {"低音(dB)", "Bass(dB)", &Bass_Effect_Value},   {"混响", "Echo", &Surroud_Effect_Value},
    {"延时(毫秒)", " Delay(ms)", &Delay_Effect_Value}, {" Repeat(%)", " Repeat(%)", &MIC_REPEAT_value},
};

// The number shown beside the bar for an item's level.
int shown_value(int item, int v) {
    // Item numbers start at 1 here, as in SetupCount. Volume level 4 shows as 50; a level outside
    // 0..8 is shown unchanged, so the table is not read past its end.
    static const int kVolume[9] = {0, 15, 30, 40, 50, 65, 75, 85, 100};
    switch (item) {
    case 1: return v >= 0 && v <= 8 ? kVolume[v] : v;
    case 2:
    // Treble and bass are centred on level 4: level 0 shows -8, level 4 shows 0, level 8 shows 8.
    case 3: return (v - 4) * 2;
    case 5: return v >= 0 && v <= 8 ? Mic_Delay_Text[v] : v;
    // Zero is its own case, since the formula would show 10 for it; level 1 gives 20 and level 8
    // gives 90.
    case 6: return v == 0 ? 0 : (v + 1) * 10;
    default: return v;
    }
}
}  // namespace

void Show_AudioEffect_SetupMenu(void) {
    // SetupCount is shared with the BBE page, so it is bounded before it indexes kItems: 7 or more
    // draws nothing, below 1 becomes the volume row.
    if (SetupCount >= 7 || MainMenu_Flag != 0) return;
    if (SetupCount < 1) SetupCount = 1;
    const MicItem& item = kItems[SetupCount - 1];
    const int v = *item.level;
    TV_FillSurface(130, 35, 380, 60, BLUE);
    const int x = SetupCount == 1 || SetupCount == 4 ? 140 : 130;
    show_str32((uint16_t)x, 45, WHITE, BLACK, g_SetupData.Language < '2' ? item.chinese : item.english);
    // The track is 120 wide and the bar grows by 15 per level, so level 8 fills it exactly.
    TV_FillSurface(300, 60, 120, 10, WHITE);
    // A level outside 0..8 (from the file) draws no bar rather than one past the track.
    if (v > 0 && v <= 8) TV_FillSurface(300, 61, 15 * v, 8, RED);
    char text[12];
    snprintf(text, sizeof text, "%d", shown_value(SetupCount, v));
    show_str32(450, 45, WHITE, BLACK, text);
    Show_AudioEffect_SetupMenu_Flag = 1;
}

void Proc_AudioEffect_Setup(unsigned char IR_KEY) {
    if (IR_KEY == KEY_LEFT || IR_KEY == KEY_RIGHT) {
        AudioEffect_Timer_Flag = 1;
        if (SetupCount < 1 || SetupCount > ITEMS) return;
        // Control numbers run from 9 in steps of two: volume is 9, echo (row 4) is 9 + 2 * 3 = 15,
        // repeat is 19.
        const int index = 9 + 2 * (SetupCount - 1), mode = IR_KEY == KEY_LEFT ? 0 : 1;
        DPRINTF_TRACE(2, "SetupCount = %d, set_index = %d, mode = %d", SetupCount, index, mode);
        VGA_proc_KARAOKE_Audio((char)index, (char)mode);
    } else if (IR_KEY == KEY_BACK && Show_AudioEffect_SetupMenu_Flag == 1) {
        if (!Save_AudioEffect_Setting(0)) sound_settings_unsaved_note();
        // Closed: further arrows must not change levels behind a closed banner.
        Show_AudioEffect_SetupMenu_Flag = 0;
        sound_effects_close_page();
        AudioEffect_Timer = AudioEffect_Timer_Flag = 0;
    }
}

void sound_effects_close_page(void) {
    // The wipe comes first because the marks below are drawn afterwards on the cleared screen;
    // wiping later would erase them.
    TV_FillSurface(0, 0, 720, 480, 0);
    MainMenu_Flag = 0;
    TVMenu = 0;
    Show_BBE_SetupMenu_Flag = 0;
    Start_Marquee();
    if (F9_Flag == 1 || Multi_PublicPlayFlag != 0) MTShow_Public();
    if (ForService_Flag != 0) TVShow_Service_Message();
    if (g_paused_flag) MTShow_Pause();
    if (MuteFlag == 1) MTShow_Mute();
}
