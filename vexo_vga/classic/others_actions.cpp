// What the Others pop-up's icons do: the first level's choices, the skin switch, atmosphere
// sounds, scene sounds, the amplifier through the key box and the room lights. Main thread.
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/serial/key_box.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/classic/others_popup.h"
#include "vexo_vga/frame/player_wait.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int STRIP_X = 152, STRIP_Y = 418, STRIP_W = 831, STRIP_H = 120;
constexpr int CLOSE_ITEM = 30;
constexpr int EFFECT_POLLS = 10, EFFECT_POLL_MS = 10;
// An atmosphere sound asked for between two items (public play's short songs leave such gaps
// often) waits this long for the next song. Main thread only, as both of its values.
constexpr uint64_t SOUND_WAIT_MS = 5000;
int g_waiting_sound = 0;  // 1 to 4, 0 none
uint64_t g_waiting_since = 0;

const char* tip1(int row) { return g_VGA_String_Tip1[row][g_Language_Index]; }

// ---- first level ----
void open_level(int level) {
    g_other_pop_flag = level;
    others_load_level(level);
    others_draw_icons(level, true);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_others[0].surface, 0, 0, STRIP_W, STRIP_H, &g_tmp_tbuf.surface[0],
                     STRIP_X, STRIP_Y, STRIP_W, STRIP_H, &g_surface_tbuf, STRIP_X, STRIP_Y, STRIP_W, STRIP_H,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    update_mouse_disp(STRIP_X, STRIP_Y, STRIP_W, STRIP_H);
}

// ---- service: the skin switch ----
void free_picture_buffers() {
    for (void** p : {&g_malloc_point, &g_malloc_point1, &g_malloc_point2}) {
        if (*p != nullptr) NEXUS_Memory_Free(*p);
        *p = nullptr;
    }
}

void to_three_d_skin() {
    free_picture_buffers();
    for (void (*destroy)(int) : {Vexo_1st_ui_furface, Vexo_Create_First, Vexo_Create_Second,
                                 Vexo_Create_Vga_Rotation_Surface, Vexo_Create_Song_List_Surface,
                                 Vexo_Create_Show_Strings_Surface, Vexo_Create_Show_Page_Surface}) {
        destroy(1);
        DPRINTF(4, "**************************************");
    }
    vga_strip_pause();
    Vexo_Set_Pip_Position(0, 0, 0, 0, 3);
    vga_3th_init(0);
    VGA_3th_Update_Cloud_Downlist_Count(0);
}

void to_classic_skin() {
    Vexo_Change_Read_Font_Ico();
    Vexo_Create_First(1);
    Vexo_Create_First(0);
    // The pop-up went with the old skin: while it stayed the current page, the main page would
    // paint without the items of its path modes.
    others_restore_page_handlers();
    Vexo_VGA_Init_Main(0);
}

void change_skin() {
    const unsigned char skin = vga_next_skin(g_SetupData.VGA_BG);
    if (skin == g_SetupData.VGA_BG) {
        DPRINTF(2, "no other skin can be shown: skin %d stays", skin);
        return;
    }
    others_tip("");  // its plate keeps the page under it, which the new skin's page replaces
    others_close_strip();
    if (g_SetupData.VGA_BG == 0 && skin == 1 && (g_vga_preview_flag == 3 || g_BG_play_flag > 0)) {
        g_vga_preview_flag = 2;
        vga_wait_player([] { return g_vga_preview_flag == 2; }, 1, g_other_preview_wait_ms,
                        "the preview's stop before the skin change");
    }
    setting_store(g_SetupData.VGA_BG, skin);
    ReadVGACoordinate();
    memset(g_mouse_effect, 0, sizeof g_mouse_effect);
    memset(g_mouse_effect_time_out, 0, sizeof g_mouse_effect_time_out);
    g_other_pop_flag = 0;
    Vexo_Show_Others(2);
    g_save_background_flag2 = 0;
    Vexo_show32font_strings(600, 520, g_SetupData.Language == '2' ? "Change Skin.." : "换肤切换中...", 2, 0);
    Vexo_Proc_Vga_Skin(0);
    if (skin == 2) {
        to_three_d_skin();
    } else {
        to_classic_skin();
    }
    g_save_back = 0;
}

void service(int k) {
    // Calling the staff is no more served here than drinks, meals or the bill: every one of
    // them answers that it is not available, none stays silent.
    if (k >= 0 && k <= 3) others_tip(tip1(1));
    if (k == 4) change_skin();
}

// ---- scene ----
void scene(int mode) {
    const char* path = scene_audio_path(mode);
    struct stat st;
    // Without its sound the scene is not taken: closing would restart the song for nothing.
    if (path == nullptr || plat_stat(path, &st) != 0) {
        DPRINTF(2, "no scene sound %s", path != nullptr ? path : "");
        return;
    }
    g_SceneMode = (signed char)mode;
    others_tip(scene_text(mode));
    TV_FillSurface(0, 0, 720, 480, 0);
    SendIR(1);
}

// ---- tuning ----
void amplifier_report(int width, int x, const char* banner, const char* line) {
    MTShow_Effect_Banner(width, x, banner);
    others_tip(line);
}

void learned_key_report(int row) {
    char line[64];
    snprintf(line, sizeof line, "%s%s", tip1(15), tip1(row + 8));
    amplifier_report(138, 507, tip1(row + 8), line);
}

// k: amplifier volume up, down, microphone up, down, key down, key reset, key up.
void tuning(int k) {
    const bool box = g_basic_setting.peripheral_device == '3';
    if (!box && k <= 3) {
        others_tip(tip1(16));
        return;
    }
    const bool answered = box && key_box_probe();
    if (!answered && k <= 3) {
        others_tip(tip1(17));
        return;
    }
    if (k >= 4) {
        const int row = 10 - k;  // learned key down, reset, up
        if (!answered) {
            static const uint8_t PITCH_KEY[3] = {69, 112, 67};
            Box_IR = PITCH_KEY[k - 4];
            others_tip(tip1(row + 8));
        } else {
            key_box_send_code(BoxT26_KeyValue[row]);
            learned_key_report(row);
        }
    } else if (k >= 2) {
        key_box_send_code(BoxT26_KeyValue[k]);
        learned_key_report(k);
    } else if (g_basic_setting.Internal_Vol == '0') {
        amplifier_report(170, 475, tip1(9), tip1(9));
    } else {
        key_box_send_code(BoxT26_KeyValue[k]);
        amplifier_report(154, 475, tip1(k + 7), tip1(k + 7));
    }
}

// ---- lighting: modes 0..3 and automatic (4) ----
void lighting(int k) {
    key_box_light((unsigned)k);
    const bool automatic = k == 4;
    amplifier_report(automatic ? 138 : 154, automatic ? 511 : 475, tip1(k + 2), tip1(k + 2));
}

const char* effect_form(unsigned rate) {
    if (rate == 44100) return "/mnt/vod_tolm/effect/effect0%d.wav";
    if (rate == 48000) return "/mnt/vod_tolm/effect/effect1%d.wav";
    return nullptr;
}
}  // namespace

void Vexo_VGA_Proc_Other(void) {
    if (g_item_range != 1) return;
    const int item = g_item_index;
    if (item == CLOSE_ITEM) {
        Vexo_VGA_Esc_Other(0);
        return;
    }
    switch (g_other_pop_flag) {
    case 1:
        if (item >= 0 && item <= 4) open_level(item + 2);
        break;
    case 2:
        if (item >= 5 && item <= 9) service(item - 5);
        break;
    case 3:
        if (item >= 10 && item <= 12) proc_qifen(item - 9);
        break;
    case 4:
        if (item >= 13 && item <= 17) scene(item - 12);
        break;
    case 5:
        if (item >= 18 && item <= 24) tuning(item - 18);
        break;
    case 6:
        if (item >= 25 && item <= 29) lighting(item - 25);
        break;
    default: break;
    }
}

namespace {
// Hands sound n to the player's effect channel of the song that plays.
void play_qifen(int n) {
    if (g_second_decoder_start != 0) return;
    const char* form = effect_form(audio_sample_rate);
    char path[sizeof g_file_effect_path] = "";
    if (form != nullptr) snprintf(path, sizeof path, form, n);
    struct stat st;
    if (form == nullptr || plat_stat(path, &st) != 0) {
        DPRINTF(2, "NOT FOUND: %s", path);
        return;
    }
    memcpy(g_file_effect_path, path, sizeof path);
    Device_Effect_Flag = 1;
    player_wake();
    DPRINTF(1, "===%s", g_file_effect_path);
    for (int i = 0; i < EFFECT_POLLS && Device_Effect_Flag == 1; i++) BKNI_Sleep(EFFECT_POLL_MS);
    if (Device_Effect_Flag == 1) DPRINTF(2, "the player did not take %s within %d ms", path, EFFECT_POLLS * EFFECT_POLL_MS);
    Device_Effect_Flag = 0;
}

bool between_items(void) { return song_restart == 1 && g_second_decoder_start == 0; }
}  // namespace

void proc_qifen(int n) {
    // Only sounds 1 to 4 have files; another number would mix whatever was asked before.
    if (n < 1 || n > 4) return;
    // Between two items the sound waits for the next song and is mixed over it (the main loop
    // hands it over): the touch screens' effect icons show their picture at once, and a tap must
    // not lose its sound to the moment it came at, nor hold the keys while the song starts.
    if (between_items()) {
        g_waiting_sound = n;
        g_waiting_since = plat_clock_ms();
        DPRINTF(1, "atmosphere sound %d waits for the next song", n);
        return;
    }
    g_waiting_sound = 0;
    play_qifen(n);
}

void atmosphere_sound_check(void) {
    if (g_waiting_sound == 0) return;
    if (between_items()) {
        if (plat_clock_ms() - g_waiting_since < SOUND_WAIT_MS) return;
        DPRINTF(1, "no song started within %llu ms: atmosphere sound %d is not played",
                (unsigned long long)SOUND_WAIT_MS, g_waiting_sound);
        g_waiting_sound = 0;
        return;
    }
    const int n = g_waiting_sound;
    g_waiting_sound = 0;
    play_qifen(n);
}
