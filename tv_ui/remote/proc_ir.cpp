// The remote-key dispatcher: one key a main-loop pass, by the machine's mode, through the key
// table shared by every TV handler.
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/boot/main_loop_wait.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/record/record_wizard.h"
#include "platform/host/bkni.h"
#include "platform/nexus_platform.h"
#include "platform/host/plat_clock.h"
#include "playback/effects/sound_effects.h"
#include "playback/player_pace.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/remote/proc_ir_keys.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/setup_password.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/vexo_vga.h"

const uint8_t pc_key[10] = {0x4D, 0x13, 0x10, 0x11, 0x0F, 0x0C, 0x0D, 0x0B, 0x08, 0x09};
// Main thread only.
uint32_t ShowScoreTime;
unsigned char tmp_Multi_PublicPlayFlag;

namespace {
// The front-panel eject button: bit 25 of this chip register reads 0 while it is held.
constexpr uint32_t EJECT_REGISTER = 0x406644;
constexpr uint32_t EJECT_RELEASED_BIT = 1u << 25;
constexpr uint8_t KEY_EJECT_BUTTON = 210;
// What the disc mode's handler leaves in the player's slot when the mode ends: eject, leave.
constexpr uint8_t KEY_EJECT = 88, KEY_LEAVE_DISC = 127;
// How soon a disc mode key waiting for the player's slot looks at it again.
constexpr unsigned DISC_KEY_LOOK_MS = 5;

// A failed register read is taken as "released": Read_REG answers 0 then, which would read
// as the button held and eject on every idle pass.
bool eject_button_held(void) {
    uint32_t value = 0;
    if (NEXUS_Platform_ReadRegister(EJECT_REGISTER, &value) != NEXUS_SUCCESS) return false;
    return (value & EJECT_RELEASED_BIT) == 0;
}

// Keys the song-deletion tool takes first while it is open.
bool delete_tool_key(uint8_t key) {
    static constexpr uint8_t keys[] = {20, 21, 22, 23, 24, 25, 27, 28, 29, 64, 68, 72, 81, 85, 89, 92};
    if (key >= 48 && key <= 57) return true;
    for (uint8_t k : keys)
        if (k == key) return true;
    return false;
}

void open_menu(uint16_t menu, void (*draw)(void)) {
    if (Show_BBE_SetupMenu_Flag == 1) Show_BBE_SetupMenu_Flag = 0;
    if (proc_ir_in_setup()) return;
    Show_Message = 0;
    MainMenu_Flag = 1;
    Show_AudioEffect_SetupMenu_Flag = 0;
    proc_ir_arm_menu_timeout();
    NLanguage = 0;
    // An open menu ends the number being typed.
    number_entry_clear();
    TVMenu = menu;
    draw();
}

using MenuHandler = void (*)(unsigned char);

MenuHandler menu_handler(uint16_t menu) {
    if (menu >= 100 && menu <= 599) return Proc_TVSongList;
    if ((menu >= 10 && menu <= 19) || menu == 24 || menu == 25) return Proc_TVSingerList;
    if (menu >= 31 && menu <= 33) return Proc_TVChineseMenu;
    switch (menu) {
    case 0: return Proc_TVMainMenuInput;
    case 1: return Proc_TVSingerMenuInput;
    case 2: return Proc_TVSpareMenu;
    case 3: return Proc_TVLanguageMenuInput;
    case 4: return Proc_TVSongTypeMenu;
    case 5: return Proc_TVDanceMenu;
    case 7: return Proc_TVInquery;
    case 8: return Proc_TvMyLove;
    case 21: case 23: return Proc_TVWSpare;
    case 22: return Proc_TVQSpare;
    case 34: return Proc_TVEnglishMenu;
    case 36: return Proc_TVKoreaMenu;
    case 39: return Proc_TVOtherLanguage;
    case 80: return Proc_TVMyLoveList;
    default: return nullptr;
    }
}

// Digits, paging, moves, OK, delete and the like: the number entry, the setup or the open menu.
void menu_and_entry_key(uint8_t key) {
    if (MainMenu_Flag == 0 && !proc_ir_in_setup()) {
        if (!g_paused_flag && Show_BBE_SetupMenu_Flag != 1) Proc_NOInput(key);
        if (Show_BBE_SetupMenu_Flag == 1) Proc_BBE_Setup(key);
        if (Show_AudioEffect_SetupMenu_Flag == 1) Proc_AudioEffect_Setup(key);
        return;
    }
    if (g_SetupFlag == 1) {
        Proc_SetupPassword(key);
        return;
    }
    if (g_SetupFlag == 2) {
        Proc_SetupMenu((char)key);
        return;
    }
    DPRINTF(1, "TVMenu = %d, IR_KEY = 0x%02x", (int)TVMenu, key);
    proc_ir_menu_handler_key(key);
    if (SetupPageFlag == 0) proc_ir_arm_menu_timeout();
}

void clear_service_call(void) {
    ForService_Flag = 0;
    TV_FillSurface(470, 110, 170, 38, 0);
    vexo_uart_command(UART_PORT_KEY_BOX, {{213, 100}, {1, 1}});
}

void next_key(void) {
    if (!proc_ir_in_setup()) {
        PostIR_Stop();
    } else if (g_SetupFlag == 2 && SetupPageFlag == 816) {
        Proc_SetupMenu(25);
    }
}

// Main thread only: the key at the head of the key queue waits for the disc mode's slot, since
// g_disc_key_waits_since.
bool g_disc_key_waiting;
uint64_t g_disc_key_waits_since;

// Ends a disc mode key's wait: that key and the keys typed behind it were meant for the mode.
// Keys pressed as the mode ends are no failure (a guest typing as the disc is ejected); a player
// that kept its slot is.
void drop_disc_keys(const char* why, bool failure) {
    DPRINTF(failure ? 2 : 1, "disc mode keys dropped: %s", why);
    g_disc_key_waiting = false;
    vexo_uart_drop_keys();
}

// The disc mode's keys go to the player one at a time through its slot. A key typed while the
// player still handles the one before (a time typed digit by digit, a key right after OK) waits
// its turn at the head of the key queue, the keys typed after it behind it, and is posted once
// the slot is free. They are dropped when the mode is ending (the slot holds the leave or eject
// code) or the player kept the slot for longer than PROC_IR_PLAYER_WAIT_MS.
void disc_mode_post(uint8_t key) {
    uint8_t held = 0;
    if (g_ir_key_received.compare_exchange_strong(held, key)) {
        g_disc_key_waiting = false;
        player_wake();
        return;
    }
    const uint64_t now = plat_clock_ms();
    if (!g_disc_key_waiting) {
        g_disc_key_waiting = true;
        g_disc_key_waits_since = now;
    }
    if (held == KEY_EJECT || held == KEY_LEAVE_DISC) {
        drop_disc_keys("the mode ends", false);
    } else if (now - g_disc_key_waits_since >= PROC_IR_PLAYER_WAIT_MS) {
        drop_disc_keys("the player kept its key slot", true);
    } else {
        vexo_uart_key_again(key);
        vexo_main_loop_due_in(DISC_KEY_LOOK_MS);
    }
}

// Keys that waited for the disc mode's slot while the mode ended are dropped rather than acting
// on the song screen. True when they were.
bool disc_keys_outlived_their_mode(bool disc_mode) {
    if (!g_disc_key_waiting) return false;
    if (!vexo_uart_key_taken_again()) {
        g_disc_key_waiting = false;  // the waiting keys were thrown away: this one is new
        return false;
    }
    if (disc_mode) return false;
    drop_disc_keys("the mode has ended", false);
    return true;
}

void act_on_key(uint8_t key) {
    switch (key) {
    case 2: case 3:
        if (!g_paused_flag && !proc_ir_in_setup()) proc_ir_volume_key(key);
        break;
    case 10: open_menu(4, TVShow_SongTypeMenu); break;
    case 18: open_menu(5, TVShow_DanceMenu); break;
    case 31: open_menu(2, TVShow_SpareMenu); break;
    case 73: open_menu(1, TVShow_SingerMenu); break;
    case 84: open_menu(3, TVShow_LanguageMenu); break;
    case 22: proc_ir_ordered_songs_key(); break;
    case 24: proc_ir_vocal_key(); break;
    case 25: next_key(); break;
    case 27:
        if (!(g_paused_flag && g_SetupFlag == 1)) {
            g_ir_key_received = 27;
            player_wake();
        }
        break;
    case 39: clear_service_call(); break;
    case 66: proc_ir_main_menu_key(); break;
    case 67: case 69: case 112:
        if (!proc_ir_in_setup()) proc_ir_pitch_key(key);
        break;
    case 71: proc_ir_setup_key(); break;
    case 76: case 97: case 215: proc_ir_media_key(key); break;
    case 80:
        if (MainMenu_Flag == 1) proc_ir_close_tv_display(false);
        break;
    case 81:
        InputTimer = 0;
        menu_and_entry_key(key);
        break;
    case 88: case KEY_EJECT_BUTTON: proc_ir_bbe_eject_key(key); break;
    case 89: proc_ir_pause_key(); break;
    case 92:
        InputTimer = 0;
        if (!proc_ir_in_setup()) proc_ir_microphone_key();
        menu_and_entry_key(key);
        break;
    case 98:
        if (!proc_ir_in_setup()) proc_ir_mute_key();
        break;
    case 113: case 114: case 115: case 116: case 117: proc_ir_light_key(key); break;
    case 123: case 124: case 125: case 126: proc_qifen(127 - key); break;
    case 20: case 21: case 23: case 28: case 29: case 64: case 68: case 72: case 85:
        menu_and_entry_key(key);
        break;
    default:
        if (key >= 48 && key <= 57) menu_and_entry_key(key);
        break;
    }
}
}  // namespace

void proc_ir_menu_handler_key(uint8_t key) {
    if (MenuHandler handler = menu_handler(TVMenu)) handler(key);
}

int vexo_change_to_pc(int irkey) {
    for (int i = 0; i < 10; i++)
        if (irkey == pc_key[i]) return '0' + i;
    return irkey;
}

void vexo_proc_ir(void) {
    proc_ir_setup_pause_step();
    const uint8_t key = (uint8_t)vexo_change_to_pc(Box_IR);
    Box_IR = 0;
    // A full-screen mode takes every pass and every key until it leaves.
    const bool full_screen_mode = tv_ir_ui.flag && tv_ir_ui.proc != nullptr;
    if (key == 0) {
        if (full_screen_mode) {
            tv_ir_ui.proc(0);
            return;
        }
        if (eject_button_held()) {
            DPRINTF(3, "Press DVD-ROM eject key");
            Box_IR = KEY_EJECT_BUTTON;
        }
        if (copy_disc_flag != 0) record_preview_say_lost();
        return;
    }
    // A key that waits its turn comes back at every pass; it was logged when it came.
    if (!vexo_uart_key_taken_again())
        DPRINTF(1, "g_SetupFlag = 0x%x, TVMenu = %d, IR_KEY = 0x%02x, Multi_PublicPlayFlag = %d, copy_disc_flag = %d",
                (unsigned)(uint8_t)g_SetupFlag, (int)TVMenu, key, (int)Multi_PublicPlayFlag, copy_disc_flag);
    if (full_screen_mode) {
        tv_ir_ui.proc((char)key);
        return;
    }
    const bool disc_mode = g_N_Cdrom == 0 && g_DVD_Mode == 1;
    if (disc_keys_outlived_their_mode(disc_mode)) return;
    if (disc_mode) {
        disc_mode_post(key);
        return;
    }
    if (copy_disc_flag != 0 || usb_copy_flag != 0) {
        Proc_AddDelSong_IR(key);
        return;
    }
    if (g_SceneMode > 0 && key != 2 && key != 3 && key != 98) {
        DPRINTF(1, "key 0x%02x dropped: a scene sound plays", key);
        scene_key_notice();
        return;
    }
    if (SetupPageFlag == 35 && delete_tool_key(key) && proc_ir_delete_tool(key)) return;
    if (playing_notice_drops_key(key)) return;
    act_on_key(key);
}

void check_string_length(unsigned char* string, unsigned start, unsigned length) {
    const size_t len = strlen((const char*)string);
    if (len < (size_t)start + length) {
        DPRINTF(2, "ERROR!!! start = %d, length = %d, strlen ((char *) string) = %ld", (int)start, (int)length,
                (long)len);
        return;
    }
    const size_t end = (size_t)start + length;
    size_t i = start;
    while (i < end) i += string[i] >= 0x81 ? 2 : 1;
    if (i == end + 1) string[i - 2] = i > len ? '\0' : ' ';
}
