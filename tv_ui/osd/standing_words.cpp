// The words the TV says of an order stand their whole time. A song's start clears the whole OSD
// and paints its status line on the strip: a word within its time is drawn again over the clear,
// and the status line leaves its place to it.
#include <cstdint>

#include "library/disc.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd/banner_draw.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
struct Word {
    uint64_t until_ms = 0;  // tv_clock_ms the word stands until; 0: none
    void (*draw)(void) = nullptr;
};
// Under g_osd_draw_mutex: the main thread says the words, the song start (player thread) draws
// them again.
Word g_words[TV_WORD_PLACES];

// The songs' screen: no setup, menu, number being typed or mode over it. A word said there goes
// with the screen once another page takes the TV.
bool songs_screen(void) {
    return g_SetupFlag == 0 && MainMenu_Flag == 0 && Enter_Count == 0 && Show_BBE_SetupMenu_Flag == 0 &&
           g_USB_Mode == 0 && g_DVD_Mode == 0;
}
}  // namespace

void tv_word_stand(TvWordPlace place, uint32_t ms, void (*draw)(void)) {
    OsdDrawTurn turn(g_osd_draw_mutex);
    g_words[place] = Word{tv_clock_ms() + ms, draw};
}

bool tv_word_stands(TvWordPlace place) {
    OsdDrawTurn turn(g_osd_draw_mutex);
    Word& w = g_words[place];
    if (w.until_ms != 0 && (tv_clock_ms() >= w.until_ms || !songs_screen())) w = Word{};
    return w.until_ms != 0;
}

void tv_word_end(TvWordPlace place) {
    OsdDrawTurn turn(g_osd_draw_mutex);
    g_words[place] = Word{};
}

void tv_words_after_clear(void) {
    OsdDrawTurn turn(g_osd_draw_mutex);
    for (int p = 0; p < TV_WORD_PLACES; p++)
        if (tv_word_stands((TvWordPlace)p)) g_words[p].draw();
}
