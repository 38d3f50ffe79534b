// The TV's status banners: the information and number-entry strips, the public-play, pause
// and mute marks, the personal message, the volume and the effect banners' clearing.
#include "tv_ui/osd/banners.h"

#include <cstdio>
#include <cstring>

#include "core/settings/side_settings.h"
#include "platform/host/plat_wake.h"
#include "library/disc.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd/banner_draw.h"
#include "tv_ui/osd/banner_texts.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

namespace {
// Draws the TV's status strips and marks and arms the jobs that take the timed ones away again. A
// banner typically checks first whether a menu or another page has the screen, stops the marquee
// if it must, and then draws within an OsdDrawTurn. These turns nest, as when MTShow_Info calls
// banner_clear_osd, so one thread must be able to take the drawing mutex again while holding it.
// Clearing the whole OSD also removes the marks, which banner_redraw_marks restores from their
// flags. Strips and the volume end through banner_arm_job, whose kind decides what is cleared
// later.
constexpr uint32_t PUBLIC_BLUE = 0xFF0080C0u, PUBLIC_BLUE_LATIN = 0x7F0080C0u;
// The top byte is the opacity, so the shade lets the video show through while the green is solid.
constexpr uint32_t MESSAGE_SHADE = 0x50000000u, GREEN = 0xFF00FE00u;

// Turns a missing text into an empty one, so the formatting and drawing calls get no null pointer.
const char* text_of(const char* s) { return s != nullptr ? s : ""; }

// Pause and mute share one place; the mark drawn last shows.
void show_mark(bool pause) {
    if (MainMenu_Flag != 0 || Show_BBE_SetupMenu_Flag == 1) return;
    OsdDrawTurn turn(g_osd_draw_mutex);
    const char* text = text_of(msg[pause ? 1 : 16]);
    if (!banner_latin_ui()) {
        // At 24 pixels a byte, 120 holds five characters and 96 holds four, or two Chinese ones.
        int w = pause && g_SetupData.Language == '2' ? 120 : 96;
        TV_FillSurface(100, 250, w, 48, BANNER_BLUE);
        show_str48(100, 250, BANNER_WHITE, BANNER_BLACK, text);
        return;
    }
    const char* other = text_of(msg[pause ? 16 : 1]);
    // Latin texts differ in width, so the other mark is wiped by its own width first; otherwise
    // the end of a longer one would stick out beside the new box.
    if (pause ? MuteFlag == 1 : g_paused_flag.load()) TV_FillSurface(100, 250, Get_String_Length(1, other), 48, 0);
    TV_FillSurface(100, 250, Get_String_Length(1, text), 48, BANNER_BLUE);
    Show_System_Message(100, 250, BANNER_WHITE, BANNER_BLACK, text, 1, __FILE_NAME__, __LINE__, __func__);
}

// The strip's entry text in the Latin-script UI: the title through the Latin renderer, the
// number and name behind it in the bitmap fonts.
void draw_latin_enter(char xmode, const SONGDATA& entry, bool korean) {
    if (xmode == 1) {
        Show_System_Message(63, 32, BANNER_WHITE, BANNER_BLACK, text_of(msg[10]), 0, __FILE_NAME__, __LINE__,
                            __func__);
        return;
    }
    char prefix[32], rest[40];
    snprintf(prefix, sizeof prefix, "%s:", text_of(msg[xmode == 0 ? 9 : 12]));
    Show_System_Message(63, 32, BANNER_WHITE, BANNER_BLACK, prefix, 0, __FILE_NAME__, __LINE__, __func__);
    // The rest starts where the title ends: a title 80 pixels wide puts it at x 143.
    int w = Get_String_Length(0, prefix);
    // At most 8 bytes of number, a space and 20 bytes of name, 30 with the ending zero, so rest is
    // large enough.
    snprintf(rest, sizeof rest, "%.*s %.20s", 8, entry.SongNo, entry.SongName);
    if (korean)
        show32_korea((uint16_t)(63 + w), 32, BANNER_WHITE, BANNER_BLACK, rest);
    else
        show_str32((uint16_t)(63 + w), 32, BANNER_WHITE, BANNER_BLACK, rest);
}
}  // namespace

bool banner_latin_ui(void) { return g_SetupData.Language >= '3'; }

bool banner_public_play(void) { return F9_Flag == 1 || Multi_PublicPlayFlag != 0; }

void banner_clear_osd(void) {
    OsdDrawTurn turn(g_osd_draw_mutex);  // no picture between the clear and the notice
    TV_FillSurface(0, 0, 720, 480, 0);
    playing_notice_after_clear();
    tv_words_after_clear();
}

void banner_arm_job(char kind) {
    Clean_Sec = BANNER_JOB_MS;
    JOBStep1 = 0;
    // Written last, so a main loop that sees the kind also sees the new time and step.
    JOBFlag1 = kind;
    plat_main_wake();  // the job's time starts at the main loop's next pass
}

// Resets state only and leaves the picture as it is. A half-typed song number is dropped as well,
// so later digits start a new one.
void banner_close_menus(void) {
    MainMenu_Flag = 0;
    TVMenu = 0;
    IPage = 0;
    Enter_Count = 0;
    Enter_NO[0] = 0;
    SongNOInputted = 0;
    JOBFlag1 = 0;
    JOBStep1 = 0;
    Insert_Flag = 0;
    NLanguage = 0;
}

void banner_redraw_marks(bool usb_mode) {
    OsdDrawTurn turn(g_osd_draw_mutex);
    if (!usb_mode) {
        if (banner_public_play()) MTShow_Public();
        MTShow_Wechat();
        if (ForService_Flag != 0) TVShow_Service_Message();
    }
    if (g_paused_flag) MTShow_Pause();
    // Mute comes after pause because they share one place; with both on, mute is the one seen.
    if (MuteFlag == 1) MTShow_Mute();
}

void MTShow_Info(void) {
    // The strip would cover a menu, a setup page or a number being typed, so it is left out then.
    if (MainMenu_Flag != 0 || g_SetupFlag != 0 || Enter_Count != 0 || Device_Effect_Flag == -1 ||
        Show_BBE_SetupMenu_Flag == 1)
        return;
    char text[64];
    banner_info_text(text, sizeof text);
    Stop_Marquee();  // before the drawing turn: it waits for the marquee thread
    OsdDrawTurn turn(g_osd_draw_mutex);
    // A job still pending means an older banner may be on screen. The whole OSD goes, since that
    // job will be replaced below.
    if ((JOBFlag1 != 0 || JOBFlagEC != 0) && Show_BBE_SetupMenu_Flag == 0) banner_clear_osd();
    // An order's word on the strip keeps it for its time; its job clears the strip after it.
    if (tv_word_stands(TV_WORD_STRIP)) {
        // The clear above may have removed the marks, so they are redrawn on this early way out
        // too.
        banner_redraw_marks(false);
        return;
    }
    // Keeps the marquee from restarting while the strip is up.
    MT_Info_Flag = 1;
    // Wipes the full width of the row first, as the blue strip covers only x 60 to 620.
    TV_FillSurface(0, 30, 720, 35, 0);
    TV_FillSurface(60, 30, 560, 35, BANNER_BLUE);
    if (!banner_latin_ui())
        show_str32(63, 32, BANNER_WHITE, BANNER_BLACK, text);
    else
        Show_System_Message(63, 32, BANNER_WHITE, BANNER_BLACK, text_of(msg[8]), 0, __FILE_NAME__, __LINE__,
                            __func__);
    banner_arm_job(1);
    banner_redraw_marks(false);
}

namespace {
// What the number-entry strip says, kept to draw it again while it stands. Under
// g_osd_draw_mutex.
char g_enter_xmode;
// A copy and not a reference, so the strip can be redrawn with the same song after the play list
// has changed.
SONGDATA g_enter_entry;

// Takes no arguments because tv_word_stand keeps it as a callback; all it shows comes from the two
// variables above, which must be set before it runs.
void draw_enter(void) {
    const char xmode = g_enter_xmode;
    const SONGDATA& entry = g_enter_entry;
    char text[64];
    banner_enter_text(xmode, entry, text, sizeof text);
    const bool korean = xmode != 1 && entry.Language == '6';
    TV_FillSurface(60, 30, 560, 35, BANNER_BLUE);
    if (banner_latin_ui()) {
        draw_latin_enter(xmode, entry, korean);
    } else if (korean) {
        // Replaces the first four bytes only and copies no ending zero, so the text behind them
        // stays: four title bytes and ":1234" become "ADD.:1234".
        memcpy(text, "ADD.", 4);  // the Korean font has no Chinese title
        show32_korea(63, 32, BANNER_WHITE, BANNER_BLACK, text);
    } else {
        show_str32(63, 32, BANNER_WHITE, BANNER_BLACK, text);
    }
}
}  // namespace

void MTShow_Enter(char xmode) {
    Stop_Marquee();
    OsdDrawTurn turn(g_osd_draw_mutex);
    // This clear may draw an older entry again, as its word can still be standing. The new strip
    // fills the same box, so it covers that one completely.
    if (JOBFlag1 != 0) banner_clear_osd();
    MT_Info_Flag = 1;
    static const SONGDATA no_entry{};
    g_enter_xmode = xmode;
    // With no such song there is nothing to look up, so an all-zero entry stands in and the play
    // list is not read.
    g_enter_entry = xmode == 1 ? no_entry : banner_enter_entry(xmode);
    draw_enter();
    // The word stands as long as the job armed next, so a clear in between brings the strip back
    // until the job's time.
    tv_word_stand(TV_WORD_STRIP, BANNER_JOB_MS, draw_enter);
    banner_arm_job(1);
}

void MTShow_Public(void) {
    // Does not check that public play is on; banner_redraw_marks does so before calling. A
    // Multi_PublicPlayFlag of 1 without filler play counts as public play but shows no label.
    if (MainMenu_Flag != 0 || Enter_Count != 0 || Show_BBE_SetupMenu_Flag == 1 ||
        (Multi_PublicPlayFlag == 1 && F9_Flag == 0))
        return;
    if (usb_or_disc_on_tv()) return;
    OsdDrawTurn turn(g_osd_draw_mutex);
    const char* text = text_of(msg[15]);
    if (!banner_latin_ui()) {
        TV_FillSurface(470, 72, 138, 38, PUBLIC_BLUE);
        show_str32(475, 75, BANNER_WHITE, BANNER_BLACK, text);
        return;
    }
    int w = Get_String_Length(0, text);
    // Keeps the right edge at x 700 whatever the text: a width of 150 starts at 550.
    TV_FillSurface(700 - w, 72, w, 38, PUBLIC_BLUE_LATIN);
    Show_System_Message((uint16_t)(700 - w), 75, BANNER_WHITE, BANNER_BLACK, text, 0, __FILE_NAME__, __LINE__,
                        __func__);
}

void MTShow_Pause(void) { show_mark(true); }
void MTShow_Mute(void) { show_mark(false); }

void MTShow_Message(void) {
    OsdDrawTurn turn(g_osd_draw_mutex);
    // MTBox takes corners where TV_FillSurface takes a size. This is exactly the bitmap
    // public-play label's box, 470 + 138 and 72 + 38, wiped so it does not show through the shade.
    MTBox(470, 72, 608, 110, 0);
    TV_FillSurface(60, 72, 520, 270, MESSAGE_SHADE);
    // Lines are 50 pixels apart for 48-pixel characters; the fifth starts at 282 and ends at 330,
    // inside the panel that ends at 342.
    for (int i = 0; i < MESSAGE_LINES; i++)
        show_str48(75, (uint16_t)(82 + 50 * i), 0xFF0000FFu, BANNER_WHITE, Message[i]);
    Show_Message = 2;
}

void MTShow_Volume(void) {
    if (MainMenu_Flag != 0 || g_SetupFlag != 0) return;
    Stop_Marquee();
    {
        OsdDrawTurn turn(g_osd_draw_mutex);
        // The limit is written back to the shared value, not just applied to the number shown.
        if (g_BBEVolume > 100) g_BBEVolume = 100;
        if (Show_BBE_SetupMenu_Flag == 0) {
            // For these two video types in USB mode only a small box is wiped, so the rest of the
            // OSD stays.
            if (g_USB_Mode != 0 && (g_video_type == 4 || g_video_type == 5))
                MTBox(160, 367, 550, 431, 0);
            else
                banner_clear_osd();
            MTBox(550, 300, 680, 340, MESSAGE_SHADE);
            if (banner_latin_ui())
                Show_System_Message(550, 300, GREEN, BANNER_BLACK, text_of(msg[11]), 0, __FILE_NAME__, __LINE__,
                                    __func__);
            else
                show_str32(550, 300, GREEN, BANNER_BLACK, text_of(msg[11]));
            // Twelve bytes hold the longest 32-bit number, eleven characters with its sign, and
            // the ending zero.
            char value[12];
            snprintf(value, sizeof value, "%d", (int)g_BBEVolume);
            show_str32(630, 300, GREEN, BANNER_BLACK, value);
            Shwo_TVContentOnHDSurface();
        }
    }
    // Armed after the drawing turn has ended, and also when the effect menu kept the banner from
    // being drawn. Each key press starts the time anew.
    banner_arm_job(3);
}

void MTClean_tv_screen_job_ec(int flag_ec) {
    OsdDrawTurn turn(g_osd_draw_mutex);
    if (flag_ec == 1 || flag_ec == 3) {
        if (!banner_latin_ui()) {
            TV_FillSurface(470, 110, flag_ec == 3 ? 186 : 170, 38, 0);
        } else {
            // Latin banners end at x 670, so the stored width gives the left edge. It is zeroed
            // after use, and a second clear then wipes nothing until a new banner sets it.
            int w = (int)g_ECMessage_Width;
            TV_FillSurface(670 - w, 110, w, 38, 0);
            g_ECMessage_Width = 0;
        }
    } else if (flag_ec == 2 || flag_ec == 4) {
        TV_FillSurface(500, 120, 220, 220, 0);
    }
}

void MTShow_Scene(int mode) {
    const char* text = scene_text(mode);
    if (text == nullptr) return;
    const int n = (int)strlen(text);
    OsdDrawTurn turn(g_osd_draw_mutex);
    // At 24 pixels a byte the box leaves 10 pixels on each side and stays centred on x 335. Eight
    // bytes give a box from 229, 212 wide, with the text at 239.
    TV_FillSurface(325 - 12 * n, 206, 24 * n + 20, 68, BANNER_BLUE);
    show_str48((uint16_t)(335 - 12 * n), 216, BANNER_WHITE, BANNER_BLACK, text);
}
