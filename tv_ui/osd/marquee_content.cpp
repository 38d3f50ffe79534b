// The three marquee texts: the playing and next song, the personal message with the WeChat id,
// and handwritten text; each drawn into its strip while no pass shows it. The song names also
// go to the touch screen's strip.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "net/zav_thread_communication.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd/marquee_strips.h"
#include "tv_ui/osd/play_strings.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
constexpr uint32_t BLUE = 0xFF0000FFu, WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u, YELLOW = 0xFFFFFF00u;
constexpr unsigned STOP_WAIT_MS = 2000, STRIPS_WAIT_MS = 2000;
constexpr char KOREAN = '6';
constexpr int NAME_BYTES = 20;

// A name of the list: its 20 bytes, cut at the first two spaces in a row (a lead byte takes
// its trail byte along, so a trail byte never pairs with a space).
struct Name {
    char text[NAME_BYTES + 1] = {};
    explicit Name(const char* bytes) {
        snprintf(text, sizeof text, "%.20s", bytes);
        for (size_t i = 0; text[i] != 0; i++) {
            if ((uint8_t)text[i] >= 0x81) {
                if (text[i + 1] == 0) break;
                i++;
            } else if (text[i] == ' ' && text[i + 1] == ' ') {
                text[i] = 0;
                break;
            }
        }
    }
};

void publish(char* out, const SONGDATA& entry) {
    out[0] = entry.Language == KOREAN ? 2 : 1;
    memcpy(out + 1, entry.SongName, NAME_BYTES);
    out[NAME_BYTES + 1] = 0;
}

// A label of msg at cell `at`; its length in cells.
int draw_label(const char* label, int at) {
    if (g_SetupData.Language < '3') {
        Fill_Marquee_Message(at, BLUE, WHITE, label, g_NextSongSurface);
        return (int)strlen(label);
    }
    DPRINTF_EACH(3, "(%d)=>[%s]:(%d, %d), TVMenu = %d", __LINE__, label, at, 0, (int)TVMenu);
    Fill_Foreign_Message(16 * at, BLUE, WHITE, label, g_NextSongSurface);
    return (Get_String_Length(0, label) + 8) / 16;
}

// A song name at cell `at` (the Korean font for a Korean song); its length in cells.
int draw_name(const Name& name, bool korean, int at) {
    if (korean)
        Fill_Korea_Marquee_Message(at, BLUE, WHITE, name.text, g_nextsong_addr);
    else
        Fill_Marquee_Message(at, BLUE, WHITE, name.text, g_NextSongSurface);
    return (int)strlen(name.text);
}

void log_lengths() {
    DPRINTF_EACH(3, "g_Marquee_Mode = %d, g_Marquee_Flag = %d, g_nextsong_length = %d, g_message_length = %d",
                 (int)g_Marquee_Mode, (int)g_Marquee_Flag, (int)g_nextsong_length, (int)g_message_length);
}

// The message: the five lines when shown on the TV, then the WeChat id while it is fresh.
void compose_message(char* text, size_t size) {
    size_t total = 0;
    text[0] = 0;
    if (setting_load(g_basic_setting.MessageOnTV) == 1) {
        for (int i = 0; i < MESSAGE_LINES; i++) {
            total += (size_t)snprintf(text + total, size - total, "%s", Message[i]);
            if (total >= size) total = size - 1;
            DPRINTF_EACH(3, "i = %d, total_length = %d", i, (int)total);
        }
    }
    char bind_id[sizeof g_wechat_bind_id];
    wechat_bind_id_copy(bind_id);
    if (bind_id[0] != 0 && g_wechat_id_time_out)
        snprintf(text + total, size - total, " %sID:%s", g_basic_setting.system_language == '2' ? "Wechat " : "微信",
                 bind_id);
}
}  // namespace

void UpdateNextSongContent(void) {
    if (g_nextsong_addr == nullptr || setting_load(g_SetupData.VGA_ShowMsg) != '1') return;
    if (g_Marquee_Surface == 0) marquee_request_stop(STOP_WAIT_MS);
    const PlayListHead head = play_list_head();
    const int n = head.count;
    const Name name1(n == 0 ? msg[15] : head.playing.SongName);
    const Name name2(head.next.SongName);
    {
        std::lock_guard<std::mutex> lock(g_play_string_mutex);
        if (n == 0) g_current_play_string[0] = 0;
        else publish(g_current_play_string, head.playing);
        if (n < 2) g_next_play_string[0] = 0;
        else publish(g_next_play_string, head.next);
    }
    g_need_update_vga_msg = 1;

    {
        // The main thread (an order) and the player thread (a song's start) both redraw the strip.
        OsdDrawTurn turn(g_osd_draw_mutex);
        marquee_strip_clear(g_NextSongSurface);
        int length = draw_label(msg[19], 0);
        DPRINTF_EACH(3, "OrderSongCount = %d", n);
        length += draw_name(name1, n >= 1 && head.playing.Language == KOREAN, length);
        if (n >= 2) {
            length += 4;
            length += draw_label(msg[20], length);
            length += draw_name(name2, head.next.Language == KOREAN, length);
        }
        NEXUS_Surface_Flush(g_NextSongSurface);
        g_nextsong_length = length;
    }
    if (g_Marquee_Surface == 0) Restart_Marquee();
    log_lengths();
}

void UpdateMessageContent(void) {
    // Real time, like the marquee's other waits on its thread; with no thread no strips come.
    const uint64_t until = plat_real_ms() + STRIPS_WAIT_MS;
    while (g_message_addr == nullptr) {
        if (!marquee_thread_started()) return;
        if (plat_real_ms() >= until) {
            DPRINTF(2, "no marquee strips after %u ms", STRIPS_WAIT_MS);
            return;
        }
        BKNI_Sleep(1);
    }
    if (g_Marquee_Surface == 1) marquee_request_stop(STOP_WAIT_MS);
    char text[128];
    compose_message(text, sizeof text);
    marquee_strip_clear(g_MessageSurface);
    Fill_Marquee_Message(0, WHITE, BLACK, text, g_MessageSurface);
    g_message_length = (int)strlen(text);
    marquee_wake();  // mode 2 waits for a message
    log_lengths();
}

void UpdateHandWriteContent(void) {
    {
        std::lock_guard<std::mutex> lock(g_play_string_mutex);
        if (g_current_play_string[0] != 3) return;
    }
    if (g_HandWriteSurface == nullptr) return;
    marquee_request_stop(STOP_WAIT_MS);
    char text[sizeof g_HWMsg_Input];
    snprintf(text, sizeof text, "%.40s", g_HWMsg_Input);
    marquee_strip_clear(g_HandWriteSurface);
    Fill_Marquee_Message(0, YELLOW, BLACK, text, g_HandWriteSurface);
    g_handwrite_length = (int)strlen(text);
    Restart_Marquee();
    // The count before the start, so the first pass after it already shows the handwriting.
    handwrite_show_count = g_hw_msg_show_count;
    Start_Marquee();
    g_need_update_vga_msg = 1;
    DPRINTF(3, "g_HWMsg_Input = %.20s, g_handwrite_length = %d ************ ", text, (int)g_handwrite_length);
}
