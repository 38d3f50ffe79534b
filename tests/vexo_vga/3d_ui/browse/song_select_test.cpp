// Touches on the song tiles: which tile and part act on the release, what the favourite button and
// the singer name do, and the preview's tips.
#include <string>

#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/browse/order_song.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/queue/song_delete.h"
#include "vexo_vga/3d_ui/shell/preview_window.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
void other_init(int) {}

class SongSelect : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        VEXO_CUR_INIT_PROC = other_init;
        VEXO_CUR_PROC_MOUSE = nullptr;  // no flight
        use_numbered(12);
        VGA_SongCLimit = 9;
        song.list_click = -1;
        for (int& s : song.list_state) s = 1;
        g_cur_point = g_save_point = 0;
        OrderSongCount = 1;  // one song plays
        g_time_out_3th = -1;
    }
    void TearDown() override {
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        g_msflag = 0;
        g_registration_flag = 0;
        g_registration_flag_prev = 0;
        VEXO_CUR_INIT_PROC = nullptr;
        g_time_out_3th = -1;
        favor_login_free();  // a favourite without a member opened the login
        VgaSongDelCount = 0;
        SongListRig::TearDown();
    }
    // A point of tile t inside the part rectangle r (relative to the tile), or the body's corner.
    static void touch(int event, int t, const Rect* r = nullptr) {
        const Rect& c = song.sl_c[t];
        g_cur_mousex = r ? c.x + r->x + r->w / 2 : c.x + 2;
        g_cur_mousey = r ? c.y + r->y + r->h / 2 : c.y + c.h - 3;
        g_msflag = event;
        Song_select_proc();
    }
    static std::string ordered_last() {
        const int i = play_list_prev(g_save_point);
        const std::string name(g_Play_List[i].SongName, sizeof g_Play_List[i].SongName);
        return name.substr(0, name.find(' '));
    }
};

TEST_F(SongSelect, TheReleaseActsOnTheTileUnderTheFinger) {
    touch(EV_DOWN, 0);
    EXPECT_EQ(song.list_click, 0);
    EXPECT_EQ(song.list_state[0], 2);
    touch(EV_UP, 5);
    EXPECT_EQ(song.list_click, -1);
    ASSERT_EQ(OrderSongCount, 2);
    EXPECT_EQ(ordered_last(), "song6");
    EXPECT_EQ(song.list_state[0], 1);
    EXPECT_EQ(song.list_state[5], 2);
}

// A release whose press the tiles never saw (it closed a search keypad over the page): a finger's
// orders nothing and lights no tile, which would look ordered; a mouse's lights the tile it
// hovers over, ordering nothing either.
TEST_F(SongSelect, AReleaseWithoutItsPressLightsATileOnlyUnderAMouse) {
    const int kept = g_pointer_source;
    const struct {
        const char* name;
        int source;
        int state;
    } cases[] = {{"finger", 1, 1}, {"mouse", 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_pointer_source = c.source;
        for (int& s : song.list_state) s = 1;
        song.list_click = -1;
        touch(EV_UP, 4);
        EXPECT_EQ(song.list_state[4], c.state);
        EXPECT_EQ(song.list_click, -1);
        EXPECT_EQ(OrderSongCount, 1);
    }
    g_pointer_source = kept;
}

TEST_F(SongSelect, TilesPastTheListFindNothing) {
    use_numbered(4);
    VGA_SongCLimit = 4;
    for (int t = 4; t < 9; t++) {
        touch(EV_DOWN, t);
        EXPECT_EQ(song.list_click, -1) << t;
        touch(EV_UP, t);
    }
    EXPECT_EQ(OrderSongCount, 1);
}

TEST_F(SongSelect, PlayNextAndTheFavouriteButton) {
    records[2] = song_of(3, "cloud", "Q", '1', true);
    struct Case {
        const char* name;
        int tile, button;
        char member;
        int count;  // songs in the ring after
        int prev;   // g_registration_flag_prev after
    } const cases[] = {
        {"play next", 1, 0, 0, 2, 0},
        {"favourite without a member opens the login", 1, 1, 0, 1, 1},
        // ordered: it goes to the download queue, not the ring, and no login opens
        {"the favourite of a cloud-only song orders it", 2, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderSongCount = 1;
        g_cur_point = g_save_point = 0;
        g_registration_flag = c.member;
        g_registration_flag_prev = 0;
        song.list_click = -1;
        touch(EV_DOWN, c.tile, &song.op_c[c.button]);
        touch(EV_UP, c.tile, &song.op_c[c.button]);
        EXPECT_EQ(OrderSongCount, c.count);
        EXPECT_EQ(g_registration_flag_prev, c.prev);
    }
}

// A song without a singer, or a singer tapped on that singer's own page, opens nothing; a
// singer elsewhere opens the page of their songs.
TEST_F(SongSelect, TheSingerNameOpensTheSingersSongs) {
    memcpy(records[0].Singer, " \t\t       ", 10);
    struct Case {
        const char* name;
        int tile;
        void (*init)(int);
        bool opens;
    } const cases[] = {
        {"no singer", 0, other_init, false},
        {"on the singer's own page", 1, VGA_3th_Init_Singer_Song_List, false},
        {"a singer", 1, other_init, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VEXO_CUR_INIT_PROC = c.init;
        VEXO_CUR_PROC_MOUSE = nullptr;
        song.list_click = -1;
        touch(EV_DOWN, c.tile, &song.singer_c);
        touch(EV_UP, c.tile, &song.singer_c);
        EXPECT_EQ(OrderSongCount, 1);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE == VGA_3th_Singer_Song_Proc, c.opens);
        if (c.opens) { EXPECT_EQ(std::string(g_VGA_NSinger).substr(0, 8), "singer2 "); }
    }
    VEXO_CUR_PROC_MOUSE = nullptr;
    VEXO_ESC_PROC = nullptr;
}

// The tip names why, in the page's language; only a busy system keeps the background video
// stopped.
TEST_F(SongSelect, APreviewThatCannotStartShowsWhy) {
    real_fonts();
    struct Case {
        int flag, language;
        const char* tip;
        bool video_again;
    } const cases[] = {
        {-10, 0, "\xCF\xB5\xCD\xB3\xC3\xA6...", false},  // 系统忙...
        {-1, 0, "\xB8\xE8\xC7\xFA\xCE\xC4\xBC\xFE\xB2\xBB\xB4\xE6\xD4\xDA", true},  // 歌曲文件不存在
        {-10, 2, "System busy", false},
        {-1, 2, "File does not exist", true},
        {-3, 2, "Audio: no preview", true},
        {5, 2, "Decoder in use", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        g_Language_Index = c.language;
        g_vga_preview_flag = c.flag;
        g_BG_play_flag = 0;
        g_play_mp3_flag = 0;
        g_need_chang_msg = 0;
        g_time_out_3th = -1;
        song.list_click = -1;
        touch(EV_DOWN, 7, &song.priev_s);
        touch(EV_UP, 7, &song.priev_s);
        char text[64];
        snprintf(text, sizeof text, "%s", c.tip);
        const int w = str_to_buf(24, text, 0xFFFFFF00, 0xFFFFFFFF, '1');
        EXPECT_GT(w, 0);
        // At the end of the title row, left of the search keys (at 700), over no tile.
        EXPECT_EQ(g_tip_rect_3th.x + g_tip_rect_3th.w, 690);
        EXPECT_EQ(g_tip_rect_3th.y, 76);
        EXPECT_EQ(g_tip_rect_3th.w, w);
        EXPECT_GE(g_time_out_3th, 0);
        EXPECT_EQ(g_BG_play_flag, c.video_again ? 1 : 0);
        EXPECT_EQ(g_need_chang_msg, c.video_again ? 1 : 0);
        EXPECT_EQ(OrderSongCount, 1);
        EXPECT_EQ(song.list_click, -1);
    }
    g_Language_Index = 0;
    g_vga_preview_flag = 0;
    g_BG_play_flag = 0;
    g_need_chang_msg = 0;
}

// A preview that runs is placed at the tile, above it when it would pass the bottom, and leaves
// the tile pressed; an MP3 playing makes the system busy.
TEST_F(SongSelect, APreviewThatRunsOpensAtTheTile) {
    struct Case {
        int tile;
        int mp3;
        int align, y;  // y -1: the tile's own
    } const cases[] = {{1, 0, 0, -1}, {7, 0, 1, 345}, {4, 1, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        // Shown already (the background video gave way to it), or asked for while an MP3 plays.
        g_vga_preview_flag = 3;
        g_BG_play_flag = c.mp3;
        g_play_mp3_flag = c.mp3;
        g_align = -1;
        g_preview_alpha = 0;
        g_preview_width_step = 5;
        g_time_out_3th = -1;
        song.list_click = -1;
        touch(EV_DOWN, c.tile, &song.priev_s);
        touch(EV_UP, c.tile, &song.priev_s);
        if (c.mp3 != 0) {
            EXPECT_EQ(g_vga_preview_flag, -10);
            EXPECT_GE(g_time_out_3th, 0);
            EXPECT_EQ(song.list_click, -1);
            continue;
        }
        EXPECT_EQ(song.list_click, c.tile) << "the release returns at once";
        EXPECT_EQ(g_align, c.align);
        EXPECT_EQ(g_preview_x, song.sl_c[c.tile].x);
        EXPECT_EQ(g_preview_y, c.y < 0 ? song.sl_c[c.tile].y : c.y);
        EXPECT_EQ(g_preview_alpha, 127);
        EXPECT_EQ(g_preview_width_step, 0);
        EXPECT_LT(g_time_out_3th, 0) << "no tip";
        prev_button_sur_free();
    }
    g_vga_preview_flag = 0;
    g_BG_play_flag = g_play_mp3_flag = 0;
}

// A cloud-only song has no preview, favourite or delete mark: a release on any of them orders
// the song (to the download queue); on a local song the delete mark and a member's favourite
// order nothing and open no login.
TEST_F(SongSelect, CloudOnlyTilesOnlyOrder) {
    records[2] = song_of(3, "cloud", "Q", '1', true);
    g_registration_flag = 1;
    snprintf(g_Register_Number, sizeof g_Register_Number, "88888");  // the member logged in
    struct Case {
        const char* name;
        int tile;
        const Rect* part;
        const char* log;  // what the release did, by the log
    } const cases[] = {
        {"preview area", 2, &song.priev_s, "Song in Cloud"},
        {"favourite", 2, &song.op_c[1], "Song in Cloud"},
        {"delete mark", 2, &order_del.vga_icon, "Song in Cloud"},
        {"delete mark of a local song", 1, &order_del.vga_icon, nullptr},
        {"a member's favourite", 1, &song.op_c[1], nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_vga_preview_flag = 0;
        g_time_out_3th = -1;
        song.list_click = -1;
        FtpDownSongCount = 0;  // each case queues the song anew (else the "already queued" tip shows)
        testing::internal::CaptureStderr();
        touch(EV_DOWN, c.tile, c.part);
        touch(EV_UP, c.tile, c.part);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("Song in Cloud") != std::string::npos, c.log != nullptr) << log;
        EXPECT_EQ(OrderSongCount, 1);
        EXPECT_EQ(g_registration_flag_prev, 0);
        EXPECT_EQ(g_vga_preview_flag, 0);
        EXPECT_GE(g_time_out_3th, 0) << "each says what it did";
        EXPECT_EQ(song.list_click, -1);
    }
    FtpDownSongCount = 0;
    g_Register_Number[0] = '\0';
    g_collection_song_count = 0;
}
// Each tap on a tile says what it did in the page tip, also over a tip that still shows; only a
// song that went to the play list or the download queue leaves its tile lit under a finger (a
// lit tile looks ordered).
TEST_F(SongSelect, EveryTileActionSaysWhatItDid) {
    records[2] = song_of(3, "cloud", "Q", '1', true);
    g_registration_flag = 1;
    snprintf(g_Register_Number, sizeof g_Register_Number, "88888");
    const int kept = g_pointer_source;
    g_pointer_source = 1;  // a finger
    struct Case {
        const char* name;
        int tile;
        const Rect* part;
        const char* tip;  // the UI-language text shown
        int state;        // the tile's after the release
    } const cases[] = {
        {"delete mark", 1, &order_del.vga_icon, VGA_3th_other_string[29][0], 1},
        {"favourite", 4, &song.op_c[1], "[00000005\xD2\xD1\xCA\xD5\xB2\xD8]", 1},  // 已收藏
        {"cloud-only song", 2, nullptr, VGA_3th_other_string[30][0], 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpDownSongCount = 0;
        g_collection_song_count = 0;
        for (int& st : song.list_state) st = 1;
        song.list_click = -1;
        g_time_out_3th = 1;  // an earlier tip still shows
        g_tip_rect_3th = Rect{0, 76, 1, 24};
        touch(EV_DOWN, c.tile, c.part);
        touch(EV_UP, c.tile, c.part);
        EXPECT_EQ(g_tip_rect_3th.w, 12 * (int)strlen(c.tip));
        EXPECT_EQ(song.list_state[c.tile], c.state);
        EXPECT_EQ(OrderSongCount, 1);
    }
    EXPECT_EQ(VgaSongDelCount, 1);
    EXPECT_EQ(FtpDownSongCount, 1);
    g_pointer_source = kept;
    FtpDownSongCount = 0;
    g_Register_Number[0] = '\0';
    g_collection_song_count = 0;
}
}  // namespace
