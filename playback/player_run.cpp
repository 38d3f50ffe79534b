// Running one item between its chain build and its tear-down: the start actions with the
// fade-in, the song loop, and the end actions with the play log and the fade-out.
#include <algorithm>
#include <cstring>

#include "core/log/play_log.h"
#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_wake.h"
#include "playback/keys/player_seek.h"
#include "playback/next_song.h"
#include "playback/player.h"
#include "playback/player_pace.h"
#include "playback/player_time.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/vexo_proc_ir.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr unsigned char CMD_VOLUME = 0x81, CMD_PITCH = 0xCD;
constexpr int PAUSE_ICON_BIT = VGA_ICON_PAUSE;
constexpr unsigned FORCED_24HZ = 24000;

// Player thread only.
uint8_t tmp_volume;  // level last sent during a fade; 0 between items
uint64_t g_boot_ms;

// A whole command: no other writer's byte falls between the pair.
void send_volume_byte(unsigned level) {
    vexo_pic_pair(CMD_VOLUME, BBEVolumeTable[level / 5]);
}

// The song's own volume: the first byte of the ring record's Reserved field, as a number.
unsigned fade_target(void) {
    if (F9_Flag == 1) return g_BBEVolume;
    if (first_play == 2) return 0;
    unsigned char own = (unsigned char)play_list_current().Reserved[0];
    return own != ' ' && own < 100 ? own : 100;
}

void fade_in(void) {
    if (g_BBEVolume == 0 || MuteFlag != 0) return;
    unsigned target = fade_target();
    if (target < g_BBEVolume) g_BBEVolume = target;
    do {
        unsigned step = tmp_volume > g_BBEVolume ? 5 : std::min(5u, g_BBEVolume - tmp_volume);
        tmp_volume = (uint8_t)(tmp_volume + step);
        send_volume_byte(tmp_volume);
        BKNI_Sleep(2);
    } while (tmp_volume < g_BBEVolume);
    tmp_volume = (uint8_t)g_BBEVolume;
    send_volume_byte(g_BBEVolume);
    BKNI_Sleep(2);
    player_set_digital_volume();
}

void fade_out(void) {
    if (MuteFlag == 1) return;
    if (g_BBEVolume == 0) {
        tmp_volume = 0;
        g_BBEVolume = g_org_volume.load();
        return;
    }
    tmp_volume = (uint8_t)g_BBEVolume;
    do {
        tmp_volume = (uint8_t)(tmp_volume - std::min<unsigned>(5, tmp_volume));
        send_volume_byte(tmp_volume);
    } while (tmp_volume != 0);
    send_volume_byte(0);
}

// A 25 Hz video is shown at a forced 24.000 Hz source rate.
void check_frame_rate(void) {
    NEXUS_VideoDecoderStreamInformation info{};
    NEXUS_VideoDecoder_GetStreamInformation(videoDecoder, &info);
    DPRINTF_EACH(1, "Progressive = %d, Rate = %d (%d, %d, %d) ", (int)info.streamProgressive, (int)info.frameRate,
                 (int)NEXUS_VideoFrameRate_e23_976, (int)NEXUS_VideoFrameRate_e24, (int)NEXUS_VideoFrameRate_e29_97);
    if (info.frameRate != NEXUS_VideoFrameRate_e25) return;
    NEXUS_VideoDecoderTrickState trick;
    NEXUS_VideoDecoder_GetTrickState(videoDecoder, &trick);
    trick.forceSourceFrameRate = FORCED_24HZ;
    NEXUS_VideoDecoder_SetTrickState(videoDecoder, &trick);
    DPRINTF_EACH(1, " %d ************** ", (int)trick.forceSourceFrameRate);
}

void item_start(void) {
    PlayerItem& it = g_player_item;
    MICTotalTime = 0;
    if (g_song_type == 'J') g_audio_flag = 1;
    if (!it.pcm_item && !it.wav_song && !it.scene) MTSwitch_Audio(0);
    fade_in();
    if (g_SetupFlag == 0 && g_Preview_Flag == 0 && it.start_scene == 0 && !usb_or_disc_on_tv())
        MTProc_SongStart();
    else if (g_usb_page_on_tv != 0)
        MTProc_UsbPageItemStart();
    // Logged once the fade and the song's own volume have had their say: the level it plays at.
    DPRINTF_EACH(3, "g_BBEVolume = %d", (int)g_BBEVolume);
    if (it.scene) MTShow_Scene(it.start_scene);
    g_paused_flag = false;
    g_player_running_item = it.no;  // keys posted from now on are this item's
    g_song_play_status.store(0, std::memory_order_release);
    song_restart = 0;
    DPRINTF_EACH(3, "enter player loop !!!, stop_flag = %d", (int)stop_flag);
    g_update_playsong_flag = 1;
    plat_main_wake();  // a song starting keeps the main loop's quick pace for a while
    player_log_uptime();
    check_frame_rate();
}

// The pass moves data or serves a request itself, and keeps its 1 ms pace; a file item plays
// on its own and the pass only watches it.
bool pass_feeds(void) {
    const PlayerItem& it = g_player_item;
    return g_playpump_start == 1 || it.pcm_item || it.wav_song || g_file_effect != nullptr ||
           Device_Effect_Flag != 0 || g_DVD_Mode != 0 || g_vga_preview_flag == 1 || g_vga_preview_flag == 2 ||
           g_BG_save_flag == 254 || g_BG_save_flag == 255;
}

bool loop_pass(void) {
    const PlayerItem& it = g_player_item;
    while (first_play == 2 && !g_player_quit) BKNI_Sleep(10);
    if (g_vga_preview_flag == 1 || g_vga_preview_flag == 2) Proc_PlayerPreview();
    if (g_BG_save_flag == 254 || g_BG_save_flag == 255) {
        player_capture_background();
        BKNI_Sleep(1);
    }
    if (g_playpump_start == 1 && !g_paused_flag)
        FillDataForPlaypump();
    else if ((it.pcm_item || it.wav_song) && !g_paused_flag && g_SceneMode == 0 && it.start_scene == 0)
        FillDataForAudioPlayback();
    if (g_video_type != 4 && g_USB_Mode == 0) FillDataForAudioPlayback_Second();
    if (g_ir_key_received != 0) Proc_PlayerIR();
    player_serve_seek();
    if (stop_flag != 0 || g_player_quit) return false;
    player_pass_pause(pass_feeds(), player_play_time_due_ms());
    player_update_play_time();
    if (g_DVD_Mode != 0 && g_USB_Mode == 0 && JOBFlag1 != 0) DVDCheck_Job();
    return true;
}

void item_end(void) {
    const PlayerItem& it = g_player_item;
    if (g_show_score != 0) {
        uint32_t total = g_SongTotalSec;
        DPRINTF_EACH(1, "g_SongTotalSec = %d, MICTotalTime = %d ==> %d%%", (int)total, (int)MICTotalTime,
                     total != 0 ? (int)(MICTotalTime * 100 / total) : 0);
        CalculateScore();
        g_show_score = 0;
    }
    if (g_paused_flag) {
        g_paused_flag = false;
        g_needed_show_flag |= PAUSE_ICON_BIT;
    }
    DPRINTF_EACH(3, "exit player loop !!!, stop_flag = %d", (int)stop_flag);
    // A key left for this item must not act on the next one.
    g_player_running_item = 0;
    ir_key_withdraw_for(it.no);
    play_count++;
    player_log_uptime();
    song_restart = 1;
    player_log_play();
    fade_out();
    if (g_YSS915_Key != 0 && (stop_flag == 1 || it.start_scene != 0)) {
        g_YSS915_Key = 0;
        PRINTF_EACH("(%s %d) g_YSS915_Key = 0x%02x ***************************\n", __FILE_NAME__, __LINE__, 0);
        vexo_pic_pair(CMD_PITCH, 0);
        BKNI_Sleep(2);
    }
}
}  // namespace

void player_log_play(void) {
    if (F9_Flag != 0 || stop_flag != 1 || g_SetupFlag != 0 || g_USB_Mode != 0 || g_player_item.start_scene != 0 ||
        g_DVD_Mode != 0)
        return;
    uint32_t played = g_SongPlaySec, total = g_SongTotalSec;
    DPRINTF_EACH(3, "song time = %d / %d", (int)played, (int)total);
    if (played > total / 2) MTRec_Song();
}

void player_note_boot_time(void) { g_boot_ms = plat_clock_ms(); }

void player_log_uptime(void) {
    uint64_t ms = plat_clock_ms() - g_boot_ms;
    DPRINTF_EACH(
        4, "boot %d.%2.2ld seconds (%d mins, play_count = %d) ************************************************** \n",
        (int)(ms / 1000), (long)(ms % 1000 / 10), (int)(ms / 60000), (int)play_count);
}

void player_set_digital_volume(bool muted) {
    for (NEXUS_AudioOutput output : {player_hdmi_output(), player_spdif_output()}) {
        NEXUS_AudioOutputSettings settings;
        NEXUS_AudioOutput_GetSettings(output, &settings);
        settings.leftVolume = settings.rightVolume = g_digital_volume_table[std::min<uint32_t>(g_BBEVolume, 100) / 5];
        settings.muted = muted;
        NEXUS_AudioOutput_SetSettings(output, &settings);
    }
}

void player_run_item(void) {
    item_start();
    while (loop_pass()) {
    }
    item_end();
}
