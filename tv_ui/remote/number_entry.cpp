// Song-number entry: the digits typed on the TV, the special numbers and the hidden service
// code, and the order that ends the filler.
#include <cstdlib>
#include <cstring>

#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "playback/effects/sound_effects.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/remote/proc_ir_keys.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

// Main thread only.
char Enter_NO[9];
std::atomic<uint32_t> Enter_Count{0};  // main thread writes, the song-start display reads
// Set by the first digit and kept when deletions empty the entry, so that one more delete knows
// there is still a box to close.
uint8_t SongNOInputted;
int set_service_flag;
int flag_service_timeout;

namespace {
constexpr uint32_t BLUE = 0xFF0000FF, RED = 0xFFFF0000, WHITE = 0xFFFFFFFF, BLACK = 0xFF000000;
constexpr uint32_t ENTRY_TIMEOUT_MS = 15000, FULL_NOTICE_MS = 5000;
constexpr int SERVICE_WINDOW_S = 4;
constexpr uint8_t KEY_INSERT = 21, KEY_DELETE = 85, KEY_OK = 81;

int whole_seconds(void) {
    struct timeval tv{};
    plat_gettimeofday(&tv);
    return (int)tv.tv_sec;
}

// The guest's own keys take the strip from a word still on it.
void clear_report_line(void) {
    tv_word_end(TV_WORD_STRIP);
    TV_FillSurface(60, 30, 560, 35, 0);
}
// Covers both the prompt drawn at y 200 and the number box at y 250, which ends at y 298.
void clear_entry_box(void) { TV_FillSurface(430, 200, 195, 100, 0); }

void draw_number_box(void) {
    TV_FillSurface(430, 250, 192, 48, BLUE);
    show_str48(430, 250, WHITE, BLACK, Enter_NO);
}

// Resetting the step along with the time makes each accepted digit start the full wait again.
void arm_timeout(uint32_t ms) {
    Clean_Sec = ms;
    JOBStep1 = 0;
    JOBFlag1 = 3;
}

void digit_key(uint8_t key) {
    if (OrderSongCount > SONG_LIMIT - 1) {
        number_entry_full_notice();
        return;
    }
    // Eight digits and the terminator fill Enter_NO, so a ninth digit is ignored and does not
    // renew the timeout.
    if (Enter_Count >= 8) return;
    Stop_Marquee();
    clear_report_line();
    SongNOInputted = 1;
    // Only the first digit wipes the page and draws the prompt; later digits repaint just the
    // number box.
    if (Enter_Count == 0) {
        TV_FillSurface(0, 0, 720, 480, 0);
        Show_Message = 0;
        show_str48(430, 200, BLUE, WHITE, msg[0]);
        IPage = 0;
    }
    // The key code is already the ASCII digit. With "12" typed, '3' goes to index 2, the count
    // becomes 3 and the terminator goes to index 3.
    Enter_NO[Enter_Count++] = (char)key;
    Enter_NO[Enter_Count] = '\0';
    draw_number_box();
    arm_timeout(ENTRY_TIMEOUT_MS);
}

// Works in two stages: each press removes one digit, and a press on an already empty entry closes
// the box and brings the marquee and banners back.
void delete_key(void) {
    if (Enter_Count > 0) {
        clear_report_line();
        Enter_NO[--Enter_Count] = '\0';
        draw_number_box();
        return;
    }
    if (Show_Message != 2 && SongNOInputted == 1) {
        SongNOInputted = 0;
        clear_entry_box();
        Start_Marquee();
        proc_ir_redraw_banners(false);
    }
}

// Sub-code 975: the factory or customer sound effect again, and only the playing song kept.
void restore_sound_effect(void) {
    TV_FillSurface(200, 180, 220, 35, RED);
    show_str32(212, 182, WHITE, BLACK, Tvset_effect[0]);
    if (BBE_Default_Value == '1') {
        Surround_Sound = g_BBE_Infomation.surroud_effect;
        Bass_Value = g_BBE_Infomation.bass_value;
        Treble_Value = g_BBE_Infomation.treble_value;
    } else {
        Surround_Sound = 0;
        Bass_Value = -3;
        Treble_Value = -5;
    }
    // With the effect switched off zeros are sent, while the restored values stay in the globals.
    if (BBE_Switch_Flag == 1) Send_BBE_Setup(Surround_Sound, Bass_Value, Treble_Value, 7, 9);
    else Send_BBE_Setup(0, 0, 0, 0, 0);
    number_entry_clear();
    // Holds the main thread for a second so the notice can be read before the same rectangle is
    // erased.
    BKNI_Sleep(1000);
    TV_FillSurface(200, 180, 220, 35, 0);
    if (F9_Flag == 0) play_list_keep_current();
}

// A special number or a service sub-code took the key: true.
bool service_code(uint8_t key) {
    if (key == KEY_OK && Enter_Count == 5 && strcmp(Enter_NO, SERVICE_CODE) == 0 && set_service_flag == 0) {
        set_service_flag = 1;
        flag_service_timeout = whole_seconds();
        return false;  // also tried as a song number
    }
    if (set_service_flag != 1) return false;
    // Cleared before the checks, so a confirmed service code allows one attempt: a late or wrong
    // sub-code uses it up too.
    set_service_flag = 0;
    // Both times are cut to whole seconds, so the real window is between 3 and 4 seconds:
    // confirmed at 10.9, it is over at 14.0.
    if (whole_seconds() - flag_service_timeout >= SERVICE_WINDOW_S || Enter_Count != 3) return false;
    if (strcmp(Enter_NO, "975") == 0) {
        restore_sound_effect();
        return true;
    }
    if (strcmp(Enter_NO, "897") == 0) {
        MTReset_System_Setting();
        return true;
    }
    return false;
}

void end_banner_jobs(void) {
    JOBStepEC = 0;
    JOBFlagEC = 0;
    ForService_Flag = 0;
}

// running: the item that ran before this key changed anything (the stop key ends only it).
bool special_play(uint8_t key, uint32_t running) {
    if (key != KEY_OK || Enter_Count != 5) return false;
    if (strcmp(Enter_NO, RANDOM_PLAY_NO) == 0 && F8_Flag == 0 && g_local_song_cnt != 0) {
        struct timeval tv{};
        const long seed = plat_gettimeofday(&tv) == 0 ? (long)tv.tv_usec : (long)rand();
        // The remainder keeps the index within the local songs: with 1000 songs, 123456
        // microseconds gives 456. The test for a zero count above also protects this division.
        F8_Song_Index = (uint32_t)(seed % (long)g_local_song_cnt);
        F8_Flag = 1;
        F9_Flag = 1;
        number_entry_clear();
        SendIR_Stop(running);
        end_banner_jobs();
        return true;
    }
    if (strcmp(Enter_NO, PUBLIC_PLAY_NO) == 0 && g_SetupData.AutoPlay == '0' &&
        g_basic_setting.Coin_InputerFlag == '0' && F9_Count != 0) {
        g_SetupData.AutoPlay = '1';
        SendIR_Stop(running);
        F8_Flag = 0;
        F9_Flag = 1;
        number_entry_clear();
        end_banner_jobs();
        return true;
    }
    return false;
}

// Tries the service codes first, then the special numbers, then a song search. An entry under five
// digits that is no sub-code is simply emptied.
void order_key(uint8_t key) {
    if (Enter_Count == 0) return;
    // Taken before the list changes: the song ordered here is never the item the key ends.
    const uint32_t running = stop_key_item();
    Stop_Marquee();
    clear_report_line();
    clear_entry_box();
    if (service_code(key)) return;
    bool start_now = false;
    if (Enter_Count >= 5 && OrderSongCount < SONG_LIMIT) {
        if (special_play(key, running)) return;
        // Must follow the special numbers, which are compared as five digits: 99998 would become
        // 00099998 here.
        number_entry_fill_short();
        const int rt = MTSearch_Song(Enter_NO, key == KEY_INSERT ? 1 : 0);
        if (rt != 1) {
            number_entry_clear();
            if (rt == -1) MTShow_Enter(1);
            return;
        }
        // An order placed while F9_Flag is set ends that mode and has the running item stopped,
        // however many songs are waiting.
        if (F9_Flag == 1) {
            F9_Flag = 0;
            start_now = true;
        }
        F8_Flag = 0;
        MTShow_Enter(key == KEY_INSERT ? 2 : 0);
    }
    // A count of 1 means the song just ordered is alone in the list. The length test keeps a
    // short, rejected entry from stopping the item when one song was already there.
    if ((OrderSongCount == 1 && Enter_Count > 4) || start_now) {
        // Emptied before the stop key, whose wait can last a second, so the song-start display
        // does not read a finished entry's length.
        number_entry_clear();
        SendIR_Stop(running);
    }
    number_entry_clear();
}
}  // namespace

namespace {
// Takes no arguments because it is also handed to tv_word_stand as the drawing function. The width
// allows 24 pixels for each byte of the text.
void draw_full_notice(void) {
    const char* text = msg[7];
    TV_FillSurface(60, 250, 24 * (int)strlen(text), 48, RED);
    show_str48(60, 250, WHITE, BLACK, text);
}
}  // namespace

void number_entry_full_notice(void) {
    TV_FillSurface(0, 0, 720, 480, 0);
    Stop_Marquee();
    {
        // Held across both the drawing and the registration, and released at the end of this
        // block, before the timeout is armed.
        OsdDrawTurn turn(g_osd_draw_mutex);
        draw_full_notice();
        tv_word_stand(TV_WORD_LIST_FULL, FULL_NOTICE_MS, draw_full_notice);
    }
    arm_timeout(FULL_NOTICE_MS);
}

bool number_entry_fill_short(void) {
    const uint32_t typed = Enter_Count;
    if (typed >= 5 && typed < 8) {
        char padded[9];
        memset(padded, '0', 8);
        // Right-aligns the digits over the zeros: "12345" is copied to offset 3 and gives
        // "00012345". The separate buffer avoids an overlapping copy within Enter_NO.
        memcpy(padded + 8 - typed, Enter_NO, typed);
        padded[8] = '\0';
        memcpy(Enter_NO, padded, sizeof padded);
        Enter_Count = 8;
    }
    // Also true for eight digits typed in full; with fewer than five the entry is left as it was.
    return Enter_Count == 8;
}

// Resets the state only; what is drawn on the TV stays until the caller clears it.
void number_entry_clear(void) {
    Enter_Count = 0;
    Enter_NO[0] = '\0';
    SongNOInputted = 0;
}

void number_entry_slots(char* out) {
    // The bound of 8 keeps the fill length from going negative; an empty entry gives eight
    // underscores.
    const size_t typed = strnlen(Enter_NO, 8);
    memcpy(out, Enter_NO, typed);
    memset(out + typed, '_', 8 - typed);
    out[8] = '\0';
}

void Proc_NOInput(unsigned char IR_KEY) {
    if (IR_KEY >= '0' && IR_KEY <= '9') digit_key(IR_KEY);
    else if (IR_KEY == KEY_DELETE) delete_key();
    else if (IR_KEY == KEY_OK || IR_KEY == KEY_INSERT) order_key(IR_KEY);
}
