// What the dispatcher's key groups share: the queued-songs test, the TV display's closing and
// its banners, the front-panel volume fades.
#include "core/boot/main_loop_wait.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "playback/effects/sound_effects.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/remote/proc_ir_keys.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

namespace {
constexpr unsigned char CMD_VOLUME = 0x81;
constexpr unsigned char KEY_PAUSE = 89;
constexpr uint32_t MENU_TIMEOUT_MS = 15000;
}  // namespace

bool proc_ir_in_setup(void) { return g_SetupFlag != 0; }

bool proc_ir_songs_queued(void) {
    const char coin = g_basic_setting.Coin_InputerFlag;
    if (coin == '1') return OrderSongCount > 1;
    return coin == '0' && F9_Flag == 0 && OrderSongCount != 0;
}

void proc_ir_playing_notice(void) {
    if (Show_Message == 0 && MainMenu_Flag == 0 && Show_BBE_SetupMenu_Flag == 0) TVShow_Playing_Message();
}

void proc_ir_arm_menu_timeout(void) {
    Clean_Sec = MENU_TIMEOUT_MS;
    JOBStep1 = 0;
    JOBFlag1 = 3;
}

void proc_ir_redraw_banners(bool wechat) {
    if (F9_Flag == 1 || Multi_PublicPlayFlag != 0) MTShow_Public();
    if (wechat) MTShow_Wechat();
    if (ForService_Flag != 0) TVShow_Service_Message();
    if (g_paused_flag) MTShow_Pause();
    if (MuteFlag == 1) MTShow_Mute();
}

void proc_ir_clear_tv_display(void) {
    TV_FillSurface(0, 0, 720, 480, 0);
    MainMenu_Flag = 0;
    Show_AudioEffect_SetupMenu_Flag = 0;
    TVMenu = 0;
    IPage = 0;
    number_entry_clear();
    JOBFlag1 = 0;
    JOBStep1 = 0;
    Insert_Flag = 0;
    NLanguage = 0;
}

void proc_ir_close_tv_display(bool wechat) {
    proc_ir_clear_tv_display();
    Start_Marquee();
    proc_ir_redraw_banners(wechat);
}

void proc_ir_send_volume(unsigned level) {
    vexo_pic_pair(CMD_VOLUME, BBEVolumeTable[level / 5]);
}

void proc_ir_fade_up(unsigned to) {
    unsigned v = 0;
    do {
        v += std::min(5u, to - v);
        proc_ir_send_volume(v);
    } while (v < to);
    proc_ir_send_volume(v);
}

void proc_ir_fade_down(unsigned from) {
    unsigned v = from;
    do {
        v -= std::min(5u, v);
        proc_ir_send_volume(v);
    } while (v > 0);
    proc_ir_send_volume(0);
}

void proc_ir_own_volume_limit(void) {
    if (F9_Flag == 0) {
        const unsigned char own = (unsigned char)g_Play_List[g_cur_point].Reserved[0];
        if (own != ' ' && own < g_BBEVolume) g_BBEVolume = own;
    }
    if (g_BBEVolume > 100) g_BBEVolume = 100;
}

namespace {
bool player_took_pause(void) { return g_ir_key_received != KEY_PAUSE; }
}  // namespace

bool proc_ir_wait_for(bool (*done)(void), unsigned step_ms, const char* what) {
    const uint64_t until = plat_clock_ms() + PROC_IR_PLAYER_WAIT_MS;
    while (!done()) {
        if (plat_clock_ms() >= until) {
            DPRINTF(2, "gave up waiting for %s after %u ms", what, PROC_IR_PLAYER_WAIT_MS);
            return false;
        }
        if (!vexo_sleep_unless_shutdown(step_ms)) return false;
    }
    return true;
}

namespace {
// A pause on its way to what plays: whether one was posted, and for which item.
struct PauseOnItsWay {
    bool posted = false;
    uint32_t item = 0;
};

// One step of pausing what plays; true once an item plays on paused. A pause posted as an item
// ends is emptied from the slot with it, and one taken as it ends is undone by its end: the next
// item is paused then. One pause an item, into an empty slot: a pause still waiting there is
// never doubled, which would play on.
bool pause_step(PauseOnItsWay& way) {
    const bool playing = g_song_play_status == 0 && stop_flag == 0;
    if (playing && g_paused_flag) return true;
    const uint32_t item = player_running_item();
    if (playing && (!way.posted || item != way.item) && g_ir_key_received == 0) {
        way.posted = true;
        way.item = item;
        PostIR_For(KEY_PAUSE, item);
    }
    return false;
}

// The password page's pause while it is on its way (main thread only), owed for as long as the
// key used to wait for an item to run and then for it to pause: a song started later (none came,
// the operator went on to the menu and plays its test song) is not paused for it.
bool g_setup_pause_owed;
PauseOnItsWay g_setup_pause;
uint64_t g_setup_pause_until;
constexpr unsigned SETUP_PAUSE_LOOK_MS = 2;
constexpr unsigned SETUP_PAUSE_OWED_MS = 2 * PROC_IR_PLAYER_WAIT_MS;
}  // namespace

bool proc_ir_pause_player(void) {
    const uint64_t until = plat_clock_ms() + PROC_IR_PLAYER_WAIT_MS;
    PauseOnItsWay way;
    while (!pause_step(way)) {
        if (plat_clock_ms() >= until) {
            DPRINTF(2, "the player did not pause an item in %u ms", PROC_IR_PLAYER_WAIT_MS);
            return false;
        }
        if (!vexo_sleep_unless_shutdown(1)) return false;
    }
    return true;
}

void proc_ir_setup_pause_begin(void) {
    g_setup_pause_owed = true;
    g_setup_pause = PauseOnItsWay{};
    g_setup_pause_until = plat_clock_ms() + SETUP_PAUSE_OWED_MS;
    proc_ir_setup_pause_step();
}

void proc_ir_setup_pause_step(void) {
    if (!g_setup_pause_owed) return;
    // A guest's song the pick holds for the setup leaves nothing to pause until it ends.
    if (g_SetupFlag == 0 || g_handover_head_held || pause_step(g_setup_pause)) {
        g_setup_pause_owed = false;
        return;
    }
    // A pause still in the slot is let land; none is posted any more.
    if (plat_clock_ms() >= g_setup_pause_until && g_ir_key_received != KEY_PAUSE) {
        DPRINTF(2, "the player did not pause an item in %u ms", SETUP_PAUSE_OWED_MS);
        g_setup_pause_owed = false;
        return;
    }
    vexo_main_loop_due_in(SETUP_PAUSE_LOOK_MS);
}

void proc_ir_setup_pause_end(void) {
    if (!g_setup_pause_owed) return;
    g_setup_pause_owed = false;
    // A pause posted and not taken yet is let land, so that the page's resume finds it.
    if (g_setup_pause.posted && g_ir_key_received == KEY_PAUSE)
        proc_ir_wait_for(player_took_pause, 1, "the player to take the pause");
}
