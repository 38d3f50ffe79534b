// The song-start hook of the player thread: clears the OSD, shows the singer-loading notice,
// brings the front panel to the song's volume and refreshes the banners and the marquee text.
#include <cstring>

#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/osd/banner_draw.h"
#include "tv_ui/osd/banner_texts.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr unsigned char CMD_VOLUME = 0x81;

// One volume setting as a whole command, so no other writer's byte falls between the pair.
// The table covers levels up to 124; a level above 100 is sent as 100.
void send_volume(unsigned level) {
    if (level > 100) level = 100;
    vexo_pic_pair(CMD_VOLUME, BBEVolumeTable[level / 5]);
}

// The notice's box, as wide as the text in 24-pixel half cells.
struct NoticeBox {
    const char* text = LoadAllSingerMsg[0] != nullptr ? LoadAllSingerMsg[0] : "";
    int n = (int)strlen(text);
    int x1 = 310 - 12 * n, x2 = 130 + 24 * n;
};

// Only while the singers load (3): 5 while drawing, the marquee thread waits; 4 hands the
// notice to the load's end, which takes it off.
void show_loading_notice(void) {
    char loading = MARQUEE_LOADING;
    if (!g_Marquee_Flag.compare_exchange_strong(loading, MARQUEE_NOTICE_DRAWING)) return;
    const NoticeBox box;
    {
        OsdDrawTurn turn(g_osd_draw_mutex);
        MTBox(box.x1, 215, box.x2, 265, 0xFFFF0000u);
        show_str48((uint16_t)(330 - 12 * box.n), 215, BANNER_WHITE, BANNER_BLACK, box.text);
        g_TVtoVGA_Fresh = 1;
    }
    Disp_tv_vga();
    char drawing = MARQUEE_NOTICE_DRAWING;
    g_Marquee_Flag.compare_exchange_strong(drawing, MARQUEE_NOTICE_SHOWN);
    marquee_wake();
}
// The song's own volume lowers the saved one, except in public play.
void song_start_volume(void) {
    if (MuteFlag == 1) {
        send_volume(0);
        return;
    }
    if (g_BBEVolume != 0) {
        g_BBEVolume = g_org_volume.load();
        if (F9_Flag == 0) {
            const SONGDATA& playing =
                play_recorded_song != 0 ? g_Play_Record : g_Play_List[banner_ring_index(g_cur_point)];
            const unsigned char own = (unsigned char)playing.Reserved[0];
            if (own != ' ' && own < g_org_volume) g_BBEVolume = own;
        }
        send_volume(g_BBEVolume);
        return;
    }
    // Faded out to 0: ramp up in steps of 5, the last step the remainder below 6.
    do {
        const unsigned diff = g_org_volume > g_BBEVolume ? g_org_volume - g_BBEVolume : 0;
        g_BBEVolume += diff < 6 ? diff : 5;
        send_volume(g_BBEVolume);
    } while (g_BBEVolume < g_org_volume);
}
}  // namespace

void marquee_clear_loading_notice(void) {
    if (g_Marquee_Flag != MARQUEE_NOTICE_SHOWN) return;
    const NoticeBox box;
    {
        OsdDrawTurn turn(g_osd_draw_mutex);
        MTBox(box.x1, 215, box.x2, 265, 0);
    }
    // Only the load's end leaves 4.
    char shown = MARQUEE_NOTICE_SHOWN;
    g_Marquee_Flag.compare_exchange_strong(shown, MARQUEE_IDLE);
    marquee_wake();
}

void MTProc_SongStart(void) {
    if (MainMenu_Flag == 0 && Enter_Count == 0 && Show_BBE_SetupMenu_Flag == 0) {
        OsdDrawTurn turn(g_osd_draw_mutex);
        banner_clear_osd();
    }
    if (first_play != 2) show_loading_notice();
    if (g_BBEVolume > 100) g_BBEVolume = 100;
    if (first_play != 2) song_start_volume();
    if (OrderSongCount != 0 || first_play == 1) MTShow_Info();
    if ((F9_Flag == 1 || OrderSongCount == 0) && Show_Message == 1 && MainMenu_Flag == 0 && Enter_Count == 0 &&
        OriginalF9_Flag == 0 && Show_BBE_SetupMenu_Flag == 0) {
        MTShow_Message();
        banner_arm_job(3);
    }
    if (TVMenu == 7) TVShow_InqueryList(0);
    if (Device_Effect_Flag == -1 && MainMenu_Flag == 0 && Show_BBE_SetupMenu_Flag == 0) {
        OsdDrawTurn turn(g_osd_draw_mutex);
        banner_clear_osd();
        if (MuteFlag == 1) MTShow_Mute();
    }
    UpdateNextSongContent();  // outside any drawing turn: it waits for the marquee
}

void MTProc_UsbPageItemStart(void) {
    {
        OsdDrawTurn turn(g_osd_draw_mutex);
        banner_clear_osd();
    }
    banner_redraw_marks(true);
}
