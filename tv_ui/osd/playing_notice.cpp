// The red notice that a key is refused while songs are queued, with a line under it that says
// why (the number of songs ordered and waiting). It stays up for its time while the main loop
// goes on: the song start that usually follows the refused key clears the OSD, and the notice
// is drawn again over it; digits typed meanwhile (an operator's password after the setup key)
// are dropped rather than shown in the song-number entry. The same notice tells a guest that an
// ordered song has no file and cannot be played now, with its number and name under it, and,
// under the scene sound's banner, that a remote key cannot be used while the scene sound plays.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/boot/main_loop_wait.h"
#include "core/log/vexo_debug.h"
#include "library/disc.h"
#include "platform/host/plat_wake.h"
#include "playback/vexo_player_tv.h"
#include "strings/song_missing_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd/banner_draw.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr uint32_t RED = 0xFFFF0000u;
constexpr int BOX_Y = 150, BOX_H = 35, TEXT_DY = 2;
// The scene sound's notice stands under the scene's banner (206 to 274), which says why.
constexpr int SCENE_BOX_Y = 284;

// The notice's box and the box of its reason line under it (none when there is no reason); the
// area saved under both is their union.
struct NoticeBox {
    int x = 0, width = 0;
    int text_x = 0;
    int why_x = 0, why_width = 0;
    int y = BOX_Y;
    bool why = true;
    int left() const { return why && why_x < x ? why_x : x; }
    int right() const { return why && why_x + why_width > x + width ? why_x + why_width : x + width; }
    int height() const { return why ? 2 * BOX_H : BOX_H; }
};

// Who has the TV: the setup, a TV menu, the disc or a USB media mode (the TV browser too), or
// none of them (the song screen).
struct TvMode {
    signed char setup = 0;
    uint8_t menu = 0;
    char disc = 0;
    int usb = 0;
    bool operator==(const TvMode&) const = default;
};
TvMode tv_mode(void) { return TvMode{g_SetupFlag, MainMenu_Flag, g_DVD_Mode, g_USB_Mode}; }

// The notice shown: its box, the TV's mode it was drawn in, and whether the OSD was cleared
// under it (then its saved area is out of date). Guarded by g_osd_draw_mutex: the main thread
// shows and ends the notice, the song-start display (player thread) draws it again after its
// clear.
NoticeBox g_box;
char g_title[96];
char g_why[64];
TvMode g_drawn_in;
bool g_cleared_under;
bool g_drops_digits;  // the playing notice's: digits typed meanwhile are dropped (main thread)
bool g_for_scene;     // the scene sound's notice: it ends with the scene sound (main thread)
// tv_clock_ms at which the notice ends; 0 while none is up. Stored under g_osd_draw_mutex,
// read without it by the main loop's quick checks.
std::atomic<uint64_t> g_notice_until_ms{0};

// Width of a line of the 32-pixel font: 16 pixels a byte in the Chinese and English UI.
int line_width(const char* text) { return banner_latin_ui() ? Get_String_Length(0, text) : 16 * (int)strlen(text); }

// fixed: the playing notice's own box in the Chinese UI.
NoticeBox notice_box(const char* text, const char* why, bool fixed, int y) {
    NoticeBox b{200, 220, 232};
    if (banner_latin_ui() || !fixed) {
        const int w = line_width(text);
        b = NoticeBox{(720 - w) / 2 - 10, w + 20, (720 - w) / 2};
    }
    b.y = y;
    b.why = why[0] != '\0';
    // Centred under the notice's box.
    b.why_width = line_width(why) + 20;
    b.why_x = b.x + b.width / 2 - b.why_width / 2;
    return b;
}

void draw_line(int x, int y, const char* text) {
    if (!banner_latin_ui())
        show_str32((uint16_t)x, (uint16_t)y, BANNER_WHITE, BANNER_BLACK, text);
    else
        Show_System_Message((uint16_t)x, (uint16_t)y, BANNER_WHITE, BANNER_BLACK, text, 0, __FILE_NAME__, __LINE__,
                            __func__);
}

void draw_notice(void) {
    TV_FillSurface(g_box.x, g_box.y, g_box.width, BOX_H, RED);
    draw_line(g_box.text_x, g_box.y + TEXT_DY, g_title);
    if (!g_box.why) return;
    TV_FillSurface(g_box.why_x, g_box.y + BOX_H, g_box.why_width, BOX_H, RED);
    draw_line(g_box.why_x + 10, g_box.y + BOX_H + TEXT_DY, g_why);
}

// The area under both lines.
void save_area(void) { TV_save_OSD(g_box.left(), g_box.y, g_box.right() - g_box.left(), g_box.height()); }
void restore_area(void) { TV_restore_OSD(g_box.left(), g_box.y, g_box.right() - g_box.left(), g_box.height()); }
void clear_area(void) { TV_FillSurface(g_box.left(), g_box.y, g_box.right() - g_box.left(), g_box.height(), 0); }

// Another mode has taken the TV since the notice was drawn: its pictures stay.
bool tv_taken_over(void) { return !(tv_mode() == g_drawn_in); }

// With g_osd_draw_mutex held.
void end_notice_locked(void) {
    if (g_notice_until_ms.load() == 0) return;
    g_notice_until_ms = 0;
    if (tv_taken_over()) return;
    if (g_cleared_under)
        clear_area();
    else
        restore_area();
}

// With g_osd_draw_mutex held and g_why written (empty: no reason line): the notice with its
// title up for its time.
void show_notice_locked(const char* title, bool playing, int y = BOX_Y) {
    snprintf(g_title, sizeof g_title, "%s", title != nullptr ? title : "");
    g_box = notice_box(g_title, g_why, playing, y);
    g_drops_digits = playing;
    g_for_scene = y == SCENE_BOX_Y;
    g_drawn_in = tv_mode();
    g_cleared_under = false;
    save_area();
    draw_notice();
    g_notice_until_ms = tv_clock_ms() + PLAYING_NOTICE_MS;
    vexo_main_loop_due_in(PLAYING_NOTICE_MS + 1);
}

// A notice posted for the main loop (a song without a file by the next-song thread, work a
// power cut stopped by the start): its title and its line. Under g_posted_mutex (a leaf).
std::mutex g_posted_mutex;
bool g_posted;
char g_posted_title[96];
char g_posted_why[64];

// The song's number and its name, without the name's trailing spaces.
void song_words(const SONGDATA& song, char* out, size_t size) {
    int name = (int)sizeof song.SongName;
    while (name > 0 && (song.SongName[name - 1] == ' ' || song.SongName[name - 1] == '\0')) name--;
    snprintf(out, size, "%.8s %.*s", song.SongNo, name, song.SongName);
}

void show_posted(void) {
    char title[sizeof g_posted_title];
    {
        std::lock_guard<std::mutex> lock(g_posted_mutex);
        if (!g_posted) return;
        g_posted = false;
        memcpy(title, g_posted_title, sizeof title);
    }
    OsdDrawTurn turn(g_osd_draw_mutex);
    end_notice_locked();
    {
        std::lock_guard<std::mutex> lock(g_posted_mutex);
        memcpy(g_why, g_posted_why, sizeof g_why);
    }
    DPRINTF(1, "TV notice: %s / %s", title, g_why);
    show_notice_locked(title, false);
}
}  // namespace

void TVShow_Playing_Message(void) {
    OsdDrawTurn turn(g_osd_draw_mutex);
    end_notice_locked();
    // Why: the songs ordered and waiting, which the refused key would cut off.
    snprintf(g_why, sizeof g_why, "%s %d %s", msg[31] != nullptr ? msg[31] : "", (int)OrderSongCount,
             msg[36] != nullptr ? msg[36] : "");
    show_notice_locked(Tvset_film[4], true);
}

void scene_key_notice(void) {
    const char* text = scene_text(6);
    char title[40];
    int n = snprintf(title, sizeof title, "%s", text != nullptr ? text : "");
    while (n > 0 && title[n - 1] == ' ') title[--n] = '\0';  // the row is padded to a width
    OsdDrawTurn turn(g_osd_draw_mutex);
    end_notice_locked();
    g_why[0] = '\0';
    show_notice_locked(title, false, SCENE_BOX_Y);
}

void song_missing_notice_post(const SONGDATA& song) {
    char why[64];
    song_words(song, why, sizeof why);
    tv_notice_post(song_missing_msg[0], why);
}

void tv_notice_post(const char* title, const char* why) {
    {
        std::lock_guard<std::mutex> lock(g_posted_mutex);
        snprintf(g_posted_title, sizeof g_posted_title, "%s", title != nullptr ? title : "");
        snprintf(g_posted_why, sizeof g_posted_why, "%s", why != nullptr ? why : "");
        g_posted = true;
    }
    plat_main_wake();
}

bool playing_notice_up(void) { return g_notice_until_ms.load() != 0; }

void playing_notice_end(void) {
    if (!playing_notice_up()) return;
    OsdDrawTurn turn(g_osd_draw_mutex);
    end_notice_locked();
}

void playing_notice_forget(void) {
    {
        std::lock_guard<std::mutex> lock(g_posted_mutex);
        g_posted = false;
    }
    OsdDrawTurn turn(g_osd_draw_mutex);
    g_notice_until_ms = 0;
}

void playing_notice_check(void) {
    show_posted();
    const uint64_t until = g_notice_until_ms.load();
    if (until == 0) return;
    const uint64_t now = tv_clock_ms();
    if (now < until && !(g_for_scene && g_SceneMode <= 0)) {
        vexo_main_loop_due_in((unsigned)(until - now) + 1);
        return;
    }
    playing_notice_end();
}

bool playing_notice_drops_key(uint8_t key) {
    if (!playing_notice_up()) return false;
    if (!g_drops_digits) {
        playing_notice_end();
        return false;
    }
    // Only digits on their way to the song-number entry: the setup's and the menus' digits act.
    if (key >= '0' && key <= '9' && g_SetupFlag == 0 && MainMenu_Flag == 0) {
        DPRINTF(1, "key 0x%02x dropped: typed while the playing notice is up", key);
        return true;
    }
    playing_notice_end();
    return false;
}

void playing_notice_after_clear(void) {
    OsdDrawTurn turn(g_osd_draw_mutex);
    if (g_notice_until_ms.load() == 0 || tv_taken_over()) return;
    g_cleared_under = true;
    draw_notice();
}
