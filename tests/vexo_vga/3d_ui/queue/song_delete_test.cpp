// The delete list and its panel: adding with the tips, pages, dropping rows, swipes, closing by a
// press outside, the page indicator's width, the deletion after the password (last to first,
// the playing song skipped first, a player that never leaves it) and the TV banner; with
// pictures to look at.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/catalogue/song_data.h"
#include "tools/catalogue_gen.h"
#include "net/ftp_server.h"
#include "library/delete/whole_delete.h"
#include "platform/display/plat_png.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_mount.h"
#include "playback/next_song.h"
#include "strings/vexo_all_strings.h"
#include "tests/vexo_vga/3d_ui/queue/favourites_rig.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_osd.h"

namespace {

class DeleteList : public FavouritesRig {
protected:
    void SetUp() override {
        FavouritesRig::SetUp();
        memset(g_Del_List, 0, sizeof g_Del_List);
    }
    void TearDown() override {
        if (VEXO_CUR_INIT_PROC == VGA_3th_Del_Init_order) VGA_3th_Del_Init_order(0);
        memset(g_Del_List, 0, sizeof g_Del_List);
        FavouritesRig::TearDown();
    }
    static void listed(int n) {
        VgaSongDelCount = 0;
        for (int i = 1; i <= n; i++) g_Del_List[VgaSongDelCount++] = song_of(20000000 + i, "del", "who", '1');
    }
    static bool panel_open() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Del_Order_Proc; }
    static Rect mark(int row) {
        const ORDER_Del& o = order_del;
        return Rect{o.icon_d[3].x + o.icon_bg.x, o.icon_d[3].y + o.list_d[row].y, o.icon_d[3].w, o.icon_d[3].h};
    }
};

TEST_F(DeleteList, AddingRefusesFullListedAndBadNumbers) {
    use_numbered(4);
    records[3].SongNo[2] = 'x';  // not eight digits
    const struct {
        int before;  // songs listed before (1000: full)
        int index;
        int after;
        bool tip;
        int tip_row;
    } cases[] = {
        {0, 0, 1, true, 29},    // added, and said
        {1000, 1, 1000, true, 25},
        {0, 3, 0, false, 0},     // not 8 digits: no tip
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        listed(c.before);
        g_time_out_3th = -1;
        Vexo_VGA_Del_Song_3th(c.index);
        EXPECT_EQ(VgaSongDelCount, c.after);
        EXPECT_EQ(g_time_out_3th >= 0, c.tip);
        if (c.tip) {
            EXPECT_EQ(g_tip_rect_3th.w, 12 * (int)strlen(VGA_3th_other_string[c.tip_row][0]));
        }
    }
    listed(0);
    Vexo_VGA_Del_Song_3th(1);
    g_time_out_3th = -1;
    Vexo_VGA_Del_Song_3th(1);  // listed: tip 26
    EXPECT_EQ(VgaSongDelCount, 1);
    EXPECT_EQ(g_tip_rect_3th.w, 12 * (int)strlen(VGA_3th_other_string[26][0]));
    const long long shown = g_time_out_3th;
    Vexo_VGA_Del_Song_3th(1);  // within the tip's 3 s: nothing drawn
    EXPECT_EQ(g_time_out_3th, shown);
}

// The rows' texts are as high as the other lists' songs (24), each within its row, in every UI
// language.
TEST_F(DeleteList, RowsAreWrittenAsLargeAsTheOtherLists) {
    listed(6);
    memcpy(g_Del_List[1].SongName, "YEU TRANG XUAN", 14);
    const char* languages[] = {"chs", "cht", "en"};
    for (int lang = 0; lang < 3; lang++) {
        SCOPED_TRACE(languages[lang]);
        g_SetupData.Language = (char)('0' + lang);
        g_Language_Index = lang;
        plat_graphics2d_record(true);
        VGA_3th_Del_Init_order(0);
        ASSERT_TRUE(panel_open());
        int texts = 0;
        for (const PlatG2dRecord& r : plat_graphics2d_records()) {
            if (r.source != song.sl_base[0].surface || r.output != g_surface_tbuf) continue;
            const Rect& first = order_del.list_d[0];
            const int row = (r.output_rect.y - first.y) / (order_del.list_d[1].y - first.y);
            if (row < 0 || row >= 6) continue;
            texts++;
            EXPECT_EQ((int)r.output_rect.height, 24);
            EXPECT_LE(r.output_rect.x + (int)r.output_rect.width, mark(row).x) << "clear of the remove mark";
        }
        plat_graphics2d_record(false);
        EXPECT_EQ(texts, 18) << "number, name and singer of six rows";
        snapshot((std::string("delete_panel_rows_") + languages[lang] + ".png").c_str());
        VGA_3th_Del_Init_order(0);
    }
    g_SetupData.Language = '0';
    g_Language_Index = 0;
}

TEST_F(DeleteList, PagesRowsAndSwipes) {
    listed(13);
    VGA_3th_Del_Init_order(0);
    ASSERT_TRUE(panel_open());
    snapshot("delete_panel_13_songs.png");
    EXPECT_EQ(order_del.total_page, 3);
    EXPECT_EQ(order_del.cur_limit, 6);
    tap(order_del.icon_d[1]);  // page up on the first: the last
    EXPECT_EQ(order_del.current_page, 2);
    EXPECT_EQ(order_del.cur_limit, 1);
    tap(order_del.icon_d[2]);  // page down on the last: the first
    EXPECT_EQ(order_del.current_page, 0);

    const Rect l = order_del.list_d[0];
    const int h = order_del.list_d[5].y + order_del.list_d[5].h - l.y;
    const int x0 = l.x + 200, y0 = l.y + 10;
    const struct {
        int dx, dy, page;
    } swipes[] = {{101, 0, 2}, {-101, 0, 0}, {100, 0, 0}, {-150, h / 3, 0}, {150, h / 3 - 1, 2}};
    for (const auto& s : swipes) {
        pass(9, x0, y0);
        pass(8, x0 + s.dx, y0 + s.dy);
        EXPECT_EQ(order_del.current_page, s.page) << s.dx << "," << s.dy;
    }
    // Page 3's only row dropped: page 2.
    tap(mark(0));
    EXPECT_EQ(VgaSongDelCount, 12);
    EXPECT_EQ(order_del.current_page, 1);
    EXPECT_EQ(order_del.cur_limit, 6);
    // Every entry dropped: page 0, no rows, no indicator.
    while (VgaSongDelCount > 0) tap(mark(0));
    EXPECT_EQ(order_del.current_page, 0);
    EXPECT_EQ(order_del.cur_limit, 0);
    EXPECT_EQ(order_del.total_page, 0);
    // The delete button with an empty list opens nothing.
    tap(order_del.icon_d[0]);
    EXPECT_TRUE(panel_open());
}

// With nothing listed the panel says so in its list, the delete button answers by showing the
// line in another colour (no password is asked), and the close mark at the title's right, which
// the skin draws there, closes the panel.
TEST_F(DeleteList, AnEmptyListSaysSoAndTheCloseMarkClosesThePanel) {
    listed(0);
    VGA_3th_Del_Init_order(0);
    ASSERT_TRUE(panel_open());
    const ORDER_Del& o = order_del;
    const Rect line{o.list_d[0].x, o.list_d[0].y + 2 * (o.list_d[1].y - o.list_d[0].y), o.list_d[0].w, 24};
    const auto drawn = [&] {
        int n = 0;
        for (int y = line.y; y < line.y + line.h; y++)
            for (int x = line.x; x < line.x + line.w; x++)
                n += word(g_surface_tbuf, x, y) != word(o.sur_bg, x - o.icon_bg.x, y - o.icon_bg.y);
        return n;
    };
    const auto line_pixels = [&] {
        std::vector<uint32_t> px;
        for (int y = line.y; y < line.y + line.h; y++)
            for (int x = line.x; x < line.x + line.w; x++) px.push_back(word(g_surface_tbuf, x, y));
        return px;
    };
    EXPECT_GT(drawn(), 100) << "the empty list says nothing";
    const std::vector<uint32_t> said = line_pixels();
    tap(o.icon_d[0]);
    EXPECT_TRUE(panel_open());
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Del_Order_Proc) << "no password dialog";
    EXPECT_NE(line_pixels(), said) << "the delete button answers nothing";
    const Rect close{o.icon_bg.x + o.icon_bg.w - 60, o.icon_bg.y + 5, 36, 30};
    EXPECT_EQ(word(o.sur_bg, close.x - o.icon_bg.x + 18, close.y - o.icon_bg.y + 2), 0xFFB71C1Cu)
        << "the skin draws no close mark there";
    press_flag = false;
    pass(9, close.x + close.w / 2, close.y + close.h / 2);
    EXPECT_FALSE(panel_open());
}

TEST_F(DeleteList, PressOutsideClosesKeepsTheListAndReopensOnPageOne) {
    listed(8);
    VGA_3th_Del_Init_order(0);
    tap(order_del.icon_d[2]);
    ASSERT_EQ(order_del.current_page, 1);
    const Rect bar = comm.pos_d[12];
    pass(9, bar.x + bar.w / 2, bar.y + bar.h / 2);  // the bar's own button toggles it itself
    EXPECT_TRUE(panel_open());
    pass(8, bar.x + bar.w / 2, bar.y + bar.h / 2);
    vol_passwd_flag = true;
    pass(9, 5, 100);
    EXPECT_FALSE(panel_open());
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, shell_test_page);
    EXPECT_FALSE(vol_passwd_flag);
    EXPECT_EQ(VgaSongDelCount, 8);
    press_flag = false;
    VGA_3th_Del_Init_order(0);
    EXPECT_EQ(order_del.current_page, 0);
}

void tiles_page(int) {}

// A song dropped from the panel loses the red square of its tile on the page below, shown as
// soon as the panel closes.
TEST_F(DeleteList, ADroppedSongsTileIsUnmarkedWhenThePanelCloses) {
    listed(0);
    VEXO_CUR_INIT_PROC = tiles_page;
    use_numbered(12);
    Show_SongList_3th(0);
    Vexo_VGA_Del_Song_3th(1);
    Show_SongList_3th(0);  // the page shown with its mark
    const Rect& t = song.sl_c[1];
    const int x = t.x + order_del.vga_icon.x + 1, y = t.y + order_del.vga_icon.y + 1;
    constexpr uint32_t kListedRed = 0xFFE03030;
    ASSERT_EQ(at_screen(x, y), kListedRed);
    VGA_3th_Del_Init_order(0);
    ASSERT_TRUE(panel_open());
    tap(mark(0));
    ASSERT_EQ(VgaSongDelCount, 0);
    VGA_3th_Del_Init_order(0);
    ASSERT_FALSE(panel_open());
    snapshot("delete_tile_unmarked.png");
    EXPECT_NE(at_screen(x, y), kListedRed);
    VEXO_CUR_INIT_PROC = nullptr;
}

TEST(DeletePageIndicator, WidthOfItsText) {
    const struct {
        const char* text;
        int width;
    } cases[] = {{"1/1", 36}, {"12/34", 60}, {"167/167", 64}};
    for (const auto& c : cases) EXPECT_EQ(del_page_text_width(16 * (int)strlen(c.text)), c.width) << c.text;
}

// The deletion itself over a generated catalogue, with a player that takes the next-song key.
class Deletion : public DeleteList {
protected:
    static inline std::atomic<int> stops{0};
    static inline bool player_takes = true;
    static inline std::string playing_media;
    static inline bool media_there_at_stop = false;
    static inline TestRoot* the_root = nullptr;

    void SetUp() override {
        DeleteList::SetUp();
        use_catalogue(0, 0);
        CatalogueShape shape;  // the songs on the second drive, whose lists the deletion edits
        shape.data_songs = 0;
        shape.drive_songs = {30};
        shape.five_digit_percent = 0;
        shape.singers = 4;
        shape.stroke_dictionary = false;
        make_catalogue(shape);
        g_MountCount = 2;  // the mount table may be as old as the last test's, then it is not read again
        Open_Song();
        ASSERT_EQ(g_local_song_cnt, 30u);
        stops = 0;
        player_takes = true;
        playing_media.clear();
        the_root = &root;
        plat_clock_set_sleep_hook(player);
    }
    void TearDown() override {
        plat_clock_set_sleep_hook(nullptr);
        PictureWorkerDouble::install();
        g_del_playing_wait_ms = 10000;
        Cloud_Show_Refresh_Flag = 0;
        DeleteList::TearDown();
    }
    // The player: takes a next-song key and hands over the filler (a new item). The hook runs
    // on every thread that sleeps: only the one that clears the key takes it.
    static void player(uint64_t) {
        uint8_t next_song = 25;
        if (!player_takes || !g_ir_key_received.compare_exchange_strong(next_song, 0)) return;
        stops++;
        if (!playing_media.empty()) media_there_at_stop = the_root->exists(playing_media);
        g_handover_item.fetch_add(1);
    }
    // Eight-digit songs of the catalogue, with a media file on drive 2 each.
    std::vector<SONGDATA> songs(int n) {
        std::vector<SONGDATA> out;
        for (uint32_t i = 0; i < g_local_song_cnt && (int)out.size() < n; i++)
            if (memcmp(g_SongData[i].SongNo, "000", 3) != 0) {
                out.push_back(g_SongData[i]);
                root.write(media(g_SongData[i]), "m");
            }
        return out;
    }
    static std::string media(const SONGDATA& s) {
        const std::string no(s.SongNo, 8);
        return "/mnt/net2/song/" + no.substr(0, 2) + "/" + no.substr(2, 2) + "/" + no.substr(4, 2) + "/" + no + ".mpg";
    }
    static bool in_catalogue(const SONGDATA& s) {
        char no[9];
        snprintf(no, sizeof no, "%.8s", s.SongNo);
        return search_song_by_no(g_SongData, (int)g_local_song_cnt, no) >= 0;
    }
    void list_and_delete(const std::vector<SONGDATA>& list) {
        VgaSongDelCount = 0;
        for (const SONGDATA& s : list) g_Del_List[VgaSongDelCount++] = s;
        VGA_3th_Del_Init_order(0);
        tap(order_del.icon_d[0]);  // the delete button: the password dialog
        ASSERT_TRUE(dialog_open());
        type("654321");
        key(12);
    }
};

TEST_F(Deletion, ThreeSongsOnePlayingLastToFirst) {
    root.write("/mnt/vod_tolm/password" + std::string(SN) + ".dat", "654321");
    const std::vector<SONGDATA> list = songs(3);
    ASSERT_EQ(list.size(), 3u);
    const uint32_t before = g_local_song_cnt;
    ring(0, 2);
    g_Play_List[0] = list[1];  // the middle one plays
    playing_media = media(list[1]);
    list_and_delete(list);
    EXPECT_FALSE(dialog_open());
    EXPECT_TRUE(vol_passwd_flag);
    EXPECT_EQ(VgaSongDelCount, 0);
    EXPECT_EQ(order_del.total_song_cnt, 0);  // redrawn at the release that followed
    EXPECT_EQ(Cloud_Show_Refresh_Flag, 1);
    EXPECT_EQ(stops.load(), 1);
    EXPECT_TRUE(media_there_at_stop);  // the key came before its files went
    for (const SONGDATA& s : list) {
        EXPECT_FALSE(root.exists(media(s))) << std::string(s.SongNo, 8);
        EXPECT_FALSE(in_catalogue(s)) << std::string(s.SongNo, 8);
    }
    EXPECT_EQ(g_local_song_cnt, before - 3);
    EXPECT_FALSE(Delete_Refresh_Flag);
    EXPECT_EQ(order_del.cur_limit, 0);
    snapshot("delete_panel_after_deletion.png");
}

TEST_F(Deletion, APlayerThatNeverLeavesTheSongSkipsIt) {
    root.write("/mnt/vod_tolm/password" + std::string(SN) + ".dat", "654321");
    const std::vector<SONGDATA> list = songs(2);
    ASSERT_EQ(list.size(), 2u);
    ring(0, 1);
    g_Play_List[0] = list[0];
    player_takes = false;
    g_del_playing_wait_ms = 10000;
    const uint64_t start = plat_clock_ms();
    list_and_delete(list);
    EXPECT_GE(plat_clock_ms() - start, 10000u);
    EXPECT_TRUE(root.exists(media(list[0])));  // skipped, not deleted
    EXPECT_TRUE(in_catalogue(list[0]));
    EXPECT_FALSE(root.exists(media(list[1])));
    // It stays listed, for another press once it no longer plays.
    ASSERT_EQ(VgaSongDelCount, 1);
    EXPECT_EQ(std::string(g_Del_List[0].SongNo, 8), std::string(list[0].SongNo, 8));
    g_ir_key_received = 0;
}

// What a deletion did is said under the panel's list in each language; songs a full disk kept or
// the player still played stay listed (in their order) for another press, which asks the password
// again; a change of the list ends the word.
TEST_F(Deletion, WhatItDidIsSaidOnThePanelAndSongsNotDeletedStayListed) {
    root.write("/mnt/vod_tolm/password" + std::string(SN) + ".dat", "654321");
    const struct {
        const char* what;
        bool full;     // drive 2, where the songs' lists are, without a free byte or room kept aside
        bool playing;  // the first song plays and the player never leaves it
        int listed;    // songs still listed after
        DeleteOutcome said;
    } cases[] = {
        {"all deleted", false, false, 0, {3, 0, 0, 0}},
        {"a full disk keeps them", true, false, 3, {0, 3, SONGS_KEPT_NO_ROOM, 0}},
        {"one still playing", false, true, 1, {2, 0, 0, 1}},
    };
    const char* languages[] = {"chs", "cht", "en"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* d : {"/mnt/net1/vod_tolm/", "/mnt/net2/vod_tolm/"})
            std::filesystem::remove(root.host(std::string(d) + "song_delete_room.dat"));
        const std::vector<SONGDATA> list = songs(3);
        ASSERT_EQ(list.size(), 3u);
        ring(0, c.playing ? 1 : 0);
        if (c.playing) g_Play_List[0] = list[0];
        player_takes = !c.playing;
        g_del_playing_wait_ms = 100;
        if (c.full) plat_mount_set_space("/mnt/net2", 0, 1ull << 30);
        list_and_delete(list);
        plat_mount_clear_space();
        g_ir_key_received = 0;
        EXPECT_EQ(VgaSongDelCount, c.listed);
        EXPECT_EQ(g_del_outcome.deleted, c.said.deleted);
        EXPECT_EQ(g_del_outcome.kept, c.said.kept);
        EXPECT_EQ(g_del_outcome.playing, c.said.playing);
        if (c.said.kept > 0) {
            EXPECT_EQ(g_del_outcome.kept_result, c.said.kept_result);
        }
        for (int i = 0; i < c.listed; i++)
            EXPECT_EQ(std::string(g_Del_List[i].SongNo, 8), std::string(list[(size_t)i].SongNo, 8)) << i;
        EXPECT_EQ(vol_passwd_flag, c.listed == 0);
        EXPECT_EQ(order_del.cur_limit, c.listed);
        for (int lang = 0; lang < 3; lang++) {
            g_Language_Index = lang;
            VGA_3th_Del_List_Show(0);
            std::string name = std::string("delete_panel_said_") + c.what + "_" + languages[lang] + ".png";
            std::replace(name.begin(), name.end(), ' ', '_');
            snapshot(name.c_str());
        }
        g_Language_Index = 0;
        // Dropping a song listed, or closing the panel, ends the word.
        if (c.listed > 0) {
            tap(mark(0));
            EXPECT_EQ(VgaSongDelCount, c.listed - 1);
        } else {
            VGA_3th_Del_Init_order(0);
        }
        EXPECT_EQ(g_del_outcome.deleted + g_del_outcome.kept + g_del_outcome.playing, 0);
        if (VEXO_CUR_INIT_PROC == VGA_3th_Del_Init_order) VGA_3th_Del_Init_order(0);
        VgaSongDelCount = 0;
        vol_passwd_flag = false;
    }
}

// What the password dialog says of the deletion (under way, then the songs a full disk kept) it
// says in its entry field, in each UI language: nothing else of the dialog, its title and its
// cancel key above all, changes under the notices.
TEST_F(Deletion, TheDialogsNoticesStayInItsEntryField) {
    root.write("/mnt/vod_tolm/password" + std::string(SN) + ".dat", "654321");
    const std::vector<SONGDATA> list = songs(2);
    ASSERT_EQ(list.size(), 2u);
    static std::vector<uint32_t> during;
    for (const char language : {'0', '1', '2'}) {
        SCOPED_TRACE(language);
        g_SetupData.Language = language;
        g_Language_Index = language - '0';
        Change_Message();
        plat_mount_set_space("/mnt/net2", 0, 1ull << 30);  // the songs' lists cannot be rewritten
        VgaSongDelCount = 0;
        for (const SONGDATA& song : list) g_Del_List[VgaSongDelCount++] = song;
        VGA_3th_Del_Init_order(0);
        tap(order_del.icon_d[0]);
        ASSERT_TRUE(dialog_open());
        type("654321");
        const Rect d = collection.login_d[10];
        const std::vector<uint32_t> before(screen(), screen() + 1280 * 720);
        during.clear();
        plat_clock_set_sleep_hook([](uint64_t us) {
            if (us >= 1000000 && during.empty()) during.assign(screen(), screen() + 1280 * 720);
            player(us);
        });
        key(12);
        plat_clock_set_sleep_hook(player);
        plat_mount_clear_space();
        ASSERT_FALSE(during.empty()) << "the kept songs were said for a second";
        plat_png_write(test_picture_path("delete_dialog_kept_" + std::string(1, language) + ".png").c_str(), during.data(),
                       1280, 720);
        // The field: (100, 80) 290 x 36 of the dialog. Above it the title and the cancel key, beside
        // it the dialog's own ground: none of them changes (the keys below have their pressed looks).
        const Rect field = {d.x + 100, d.y + 80, 290, 36};
        int changed = 0, red = 0;
        for (int y = d.y; y < field.y + field.h; y++)
            for (int x = d.x; x < d.x + d.w; x++) {
                const uint32_t p = during[(size_t)y * 1280 + x];
                const bool in_field = x >= field.x && x < field.x + field.w && y >= field.y;
                if (!in_field && p != before[(size_t)y * 1280 + x]) changed++;
                if (in_field && (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) < 0x40 && (p & 0xFF) < 0x40) red++;
            }
        EXPECT_EQ(changed, 0) << "pixels of the dialog's title or ground changed under the notice";
        EXPECT_GT(red, 20) << "the notice shows in the field";
        for (const SONGDATA& song : list) EXPECT_TRUE(in_catalogue(song)) << "kept";
        if (VEXO_CUR_INIT_PROC == VGA_3th_Del_Init_order) VGA_3th_Del_Init_order(0);
    }
}

TEST_F(Deletion, TvBannerByLanguage) {
    NEXUS_SurfaceMemory m;
    ASSERT_EQ(NEXUS_Surface_GetMemory(g_surface_TV, &m), NEXUS_SUCCESS);
    const auto px = [&](int x, int y) { return static_cast<const uint32_t*>(m.buffer)[(size_t)y * (m.pitch / 4) + x]; };
    const struct {
        char language;
        int x, w;
    } cases[] = {{'2', 112, 496}, {'0', 232, 256}, {'3', 232, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        g_SetupData.Language = c.language;
        Delete_String_Show(1);
        EXPECT_EQ(px(c.x + 1, 222), 0xFFFF0000u);
        EXPECT_EQ(px(c.x + c.w - 2, 257), 0xFFFF0000u);
        EXPECT_NE(px(c.x - 1, 222), 0xFFFF0000u);
        EXPECT_NE(px(c.x + c.w, 222), 0xFFFF0000u);
        Delete_String_Show(0);
        EXPECT_EQ(px(c.x + 1, 222), 0u);
    }
}

}  // namespace
