// Keys handed to the player thread, and the front-panel vocal-channel command of an item.
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/play_list.h"

// Any thread posts a key; the player thread takes it and writes 0.
std::atomic<uint8_t> g_ir_key_received{0};
// Pitch keys (main thread) write it; the player resets it at an item's end.
std::atomic<uint8_t> g_YSS915_Key{0};
// Timers write it; the vocal command reads it.
std::atomic<uint8_t> g_MIC_ON{0};
// Disc keys arm the job (main thread) and the player's job check times and clears it: the
// job, its step and its start are atomics; the duration is set by the keys before the job.
std::atomic<char> JOBFlag1{0}, JOBStep1{0};
std::atomic<uint32_t> Clean_Start{0};
uint32_t Clean_Sec;

namespace {
constexpr unsigned char VOCAL_LEFT = 0x9C, VOCAL_RIGHT = 0x9D, GUIDE_LEFT = 0x9E, GUIDE_RIGHT = 0x9F;
constexpr unsigned char VOCAL_RESET = 0x9A;
}  // namespace

void SendIR(unsigned char IR_KEY) {
    g_ir_key_received = IR_KEY;
    int i = 0;
    while (g_ir_key_received != 0 && i < 500) {
        BKNI_Sleep(2);
        i++;
    }
    DPRINTF(1, "i = %d, g_SetupFlag = 0x%x, TVMenu = %d, IR_KEY = 0x%02x", i, (unsigned)g_SetupFlag,
            (int)TVMenu, IR_KEY);
}

void MTSwitch_Audio(unsigned char xmode) {
    if (audio_track_count < 2) {
        const bool standard = g_current_vocal_type == 0;
        if (g_song_type == 'J' || g_SceneMode > 0) {
            Write_COM2(VOCAL_LEFT);
            BKNI_Sleep(300);
            Write_COM2(VOCAL_RESET);
            BKNI_Sleep(2);
        } else {
            unsigned char command;
            if (OrderSongCount == 0 || g_audio_flag == 1)
                command = standard ? VOCAL_RIGHT : VOCAL_LEFT;
            else if (g_audio_flag == 2)
                command = standard ? VOCAL_LEFT : VOCAL_RIGHT;
            else if (standard)
                command = g_MIC_ON == 1 ? GUIDE_LEFT : VOCAL_RIGHT;
            else
                command = g_MIC_ON == 1 ? GUIDE_RIGHT : VOCAL_LEFT;
            Write_COM2(command);
            BKNI_Sleep(10);
        }
    }
    if (xmode == 1) MTShow_Info();
}
