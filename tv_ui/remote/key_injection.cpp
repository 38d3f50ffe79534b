// Keys handed to the player thread, the front-panel vocal-channel command of an item, and the
// service notice.
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "playback/player.h"
#include "playback/player_pace.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// Any thread posts a key; the player thread takes it and writes 0.
std::atomic<uint8_t> g_ir_key_received{0};
// Posters write it before the key; the player thread (and the end-of-stream callback) read
// and clear it.
std::atomic<uint64_t> g_ir_key_for{0};
// The player thread writes it at an item's start and end; any thread reads it.
std::atomic<uint32_t> g_player_running_item{0};
// Pitch keys (main thread) write it; the player resets it at an item's end.
std::atomic<uint8_t> g_YSS915_Key{0};
// Timers write it; the vocal command reads it.
std::atomic<uint8_t> g_MIC_ON{0};

namespace {
constexpr unsigned char VOCAL_LEFT = 0x9C, VOCAL_RIGHT = 0x9D, GUIDE_LEFT = 0x9E, GUIDE_RIGHT = 0x9F;
constexpr int SENDIR_WAITS = 500;
constexpr unsigned char KEY_STOP = 25, KEY_MUTE = 98, KEY_EJECT = 88;
constexpr uint32_t WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u, GREEN = 0xFF00FE00u;

bool latin_ui(void) { return g_SetupData.Language >= '3'; }

// Keys of the outputs rather than of an item.
bool outputs_key(unsigned char key) { return key == 2 || key == 3 || key == KEY_MUTE; }

void name_key(unsigned char key, uint32_t item) { g_ir_key_for = ((uint64_t)item << 8) | key; }

unsigned char vocal_command(void) {
    const bool standard = g_current_vocal_type == 0;
    if (OrderSongCount == 0 || g_audio_flag == 1) return standard ? VOCAL_RIGHT : VOCAL_LEFT;
    if (g_audio_flag == 2) return standard ? VOCAL_LEFT : VOCAL_RIGHT;
    if (standard) return g_MIC_ON == 1 ? GUIDE_LEFT : VOCAL_RIGHT;
    return g_MIC_ON == 1 ? GUIDE_RIGHT : VOCAL_LEFT;
}

// Posts the key and waits; a stop key's item is written by the caller. True when the slot is
// empty again (taken).
bool send_and_wait(unsigned char IR_KEY) {
    g_ir_key_received = IR_KEY;
    player_wake();
    int i = 0;
    while (g_ir_key_received != 0 && i < SENDIR_WAITS) {
        BKNI_Sleep(2);
        i++;
    }
    // A key not taken yet stays posted: the player takes it on its next pass (the next item's
    // first, when it comes between items). A stop key names its item, so a late one never ends
    // another item (a guest's song just ordered).
    const uint8_t now = g_ir_key_received;
    DPRINTF(1, "i = %d, g_SetupFlag = 0x%x, TVMenu = %d, IR_KEY = 0x%02x", i, (unsigned)g_SetupFlag,
            (int)TVMenu, IR_KEY);
    if (now != IR_KEY) return now == 0;
    // A stop key while no item plays (a setup page left with its preview gone, the player held)
    // has nothing to stop yet: no failure. Any other key, or a stop an item never took, is one.
    if (IR_KEY == KEY_STOP && player_running_item() == 0)
        DPRINTF(1, "key 0x%02x left posted: no item plays now", IR_KEY);
    else
        DPRINTF(2, "key 0x%02x not taken by the player yet, left posted", IR_KEY);
    return false;
}
}  // namespace

uint32_t stop_key_item(void) { return g_handover_item.load(); }

uint32_t player_running_item(void) { return g_player_running_item.load(); }

bool SendIR_Taken(unsigned char IR_KEY) {
    name_key(IR_KEY, IR_KEY == KEY_STOP ? stop_key_item() : player_running_item());
    return send_and_wait(IR_KEY);
}

void SendIR(unsigned char IR_KEY) { SendIR_Taken(IR_KEY); }

bool SendIR_For(unsigned char IR_KEY, uint32_t item) {
    if (item == 0 || player_running_item() != item) {
        if (item == 0)
            DPRINTF(1, "key 0x%02x not posted: no item plays", IR_KEY);
        else
            DPRINTF(1, "key 0x%02x not posted: item %u no longer plays", IR_KEY, (unsigned)item);
        return false;
    }
    name_key(IR_KEY, item);
    return send_and_wait(IR_KEY);
}

void SendIR_Stop(uint32_t item) {
    name_key(KEY_STOP, item);
    send_and_wait(KEY_STOP);
}

void PostIR_Stop(void) { PostIR_For(KEY_STOP, stop_key_item()); }

void PostIR_For(unsigned char IR_KEY, uint32_t item) {
    name_key(IR_KEY, item);
    g_ir_key_received = IR_KEY;
    player_wake();
}

uint32_t ir_key_item(unsigned char IR_KEY) {
    const uint64_t named = g_ir_key_for.load();
    // A name left from an earlier post of another code is none: direct posts write no name.
    if ((named & 0xFF) != IR_KEY) return 0;
    return (uint32_t)(named >> 8);
}

void ir_key_clear(void) {
    g_ir_key_for = 0;
    g_ir_key_received = 0;
}

void ir_key_taken(unsigned char key) {
    uint8_t held = key;
    // A newer post came while the player handled this key: it stays for the next pass.
    if (!g_ir_key_received.compare_exchange_strong(held, 0)) return;
    uint64_t named = g_ir_key_for.load();
    if ((named & 0xFF) == key) g_ir_key_for.compare_exchange_strong(named, 0);
}

void ir_key_withdraw_for(uint32_t item) {
    uint8_t key = g_ir_key_received;
    // The eject key stays for the tear-down, which ejects the disc.
    if (key == 0 || key == KEY_EJECT || outputs_key(key) || ir_key_item(key) != item) return;
    if (!g_ir_key_received.compare_exchange_strong(key, 0)) return;
    g_ir_key_for = 0;
    DPRINTF(1, "key 0x%02x posted for item %u withdrawn: the item ended", key, (unsigned)item);
}

void MTSwitch_Audio(unsigned char xmode) {
    if (audio_track_count < 2) {
        if (g_song_type == 'J' || g_SceneMode > 0) {
            player_vocal_reset_sequence();
        } else {
            Write_COM2(vocal_command());
            BKNI_Sleep(10);
        }
    }
    if (xmode == 1) MTShow_Info();
}

void TVShow_Service_Message(void) {
    if (g_ECMessage_Width != 0) TV_FillSurface(670 - (int)g_ECMessage_Width, 110, (int)g_ECMessage_Width, 38, 0);
    const char* text = Tvset_service[0];
    if (!latin_ui()) {
        TV_FillSurface(470, 110, 124, 38, GREEN);
        show_str32(475, 113, WHITE, BLACK, text);
        return;
    }
    g_ECMessage_Width = (uint32_t)Get_String_Length(0, text);
    int x = 670 - (int)g_ECMessage_Width;
    TV_FillSurface(x, 110, (int)g_ECMessage_Width, 38, GREEN);
    Show_System_Message((uint16_t)x, 113, WHITE, BLACK, text, 0, __FILE_NAME__, __LINE__, __func__);
}
