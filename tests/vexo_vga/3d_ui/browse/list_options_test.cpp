// The song list page's language tabs and the list pages' back button.
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "net/ftp_server.h"
#include "vexo_vga/vga_pages.h"

namespace {
std::vector<int> g_backs;  // the entries the back handler was called with
void record_back(int entry) { g_backs.push_back(entry); }

class ListOptions : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        g_backs.clear();
        VEXO_ESC_PROC = record_back;
        press_flag = false;
        for (int i = 0; i < 9; i++) song.sl_c[i] = Rect{100 + 210 * (i % 3), 100 + 160 * (i / 3), 200, 150};
        singer.other_d[3] = Rect{1100, 600, 80, 60};
        // Pictures of the button's own, in case the packs leave them out.
        for (Surface* s : {&singer.other_buf[3], &singer.other_bufs[3]}) {
            if (s->surface == nullptr) {
                s->surface = vexo_surface_create(80, 60);
                made.push_back(s);
            }
        }
    }
    std::vector<Surface*> made;
    void TearDown() override {
        at(1240, 10, 8);  // leave the button idle for the next test
        g_msflag = 0;
        VEXO_ESC_PROC = nullptr;
        press_flag = false;
        for (Surface* s : made) {
            NEXUS_Surface_Destroy(s->surface);
            s->surface = nullptr;
        }
        SongListRig::TearDown();
    }
    static void at(int x, int y, int event) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = event;
        Singer_other_proc();
    }
    static void on_back(int event) {
        const Rect& d = singer.other_d[3];
        at(d.x + d.w / 2, d.y + d.h / 2, event);
    }
};

TEST_F(ListOptions, PressOnATileDraggedOntoBackLeavesThePage) {
    at(song.sl_c[4].x + 10, song.sl_c[4].y + 10, 9);
    on_back(9);
    EXPECT_TRUE(g_backs.empty());
    on_back(8);
    EXPECT_EQ(g_backs, std::vector<int>{1});
    EXPECT_TRUE(press_flag);
}

TEST_F(ListOptions, ReleaseOffTheButtonOrWithoutAPressStays) {
    on_back(9);
    at(600, 300, 8);
    on_back(8);  // no press followed any more
    EXPECT_TRUE(g_backs.empty());
    EXPECT_FALSE(press_flag);
}

// Hovering draws the highlighted picture once, leaving the normal one once.
TEST_F(ListOptions, HoverLightsTheButtonOnce) {
    const Rect& d = singer.other_d[3];
    // The pictures blended onto the button's place in the back buffer since the last look.
    auto drawn = [&] {
        std::vector<NEXUS_SurfaceHandle> out;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.output == g_surface_tbuf && r.output_rect.x == d.x && r.output_rect.y == d.y &&
                r.source != g_tmp_tbuf.surface[0])
                out.push_back(r.source);
        plat_graphics2d_record(true);
        return out;
    };
    plat_graphics2d_record(true);
    on_back(0);
    EXPECT_EQ(drawn(), std::vector<NEXUS_SurfaceHandle>{singer.other_bufs[3].surface});
    on_back(0);
    EXPECT_TRUE(drawn().empty());
    at(600, 300, 0);
    EXPECT_EQ(drawn(), std::vector<NEXUS_SurfaceHandle>{singer.other_buf[3].surface});
    at(600, 300, 9);
    at(610, 300, 9);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(ListOptions, ATabChoosesItsListTheSelectedOneOnlyClearsASearch) {
    use_catalogue(40, 0);
    song.opt_select = 9;
    g_VGA_Current_Language = '1';
    strcpy(g_VGA_Spare_Input, "ab");
    g_vga_navigation_flag = 1;
    VGA_Current_Page = 2;
    vga_3th_song_opt_cmd(7);
    EXPECT_EQ(song.opt_select, 7);
    EXPECT_EQ(g_VGA_Current_Language, '0');
    EXPECT_STREQ(g_VGA_Spare_Input, "");
    EXPECT_EQ(g_vga_navigation_flag, 2);
    EXPECT_EQ(VGA_Current_Page, 0);
    EXPECT_EQ(g_current_search_type, 3);

    // The selected tab again: nothing while its list is whole; over a search's filter (the
    // search panel keeps it when it closes) its whole list again.
    VGA_Current_Page = 2;
    vga_3th_song_opt_cmd(7);
    EXPECT_EQ(VGA_Current_Page, 2);
    strcpy(g_VGA_Spare_Input, "ab");
    g_vga_navigation_flag = 0;
    vga_3th_song_opt_cmd(7);
    EXPECT_STREQ(g_VGA_Spare_Input, "");
    EXPECT_EQ(g_vga_navigation_flag, 2);
    EXPECT_EQ(VGA_Current_Page, 0);
}
// Tabs chosen by a press and a release on the same tab, "All" too; a release elsewhere changes
// nothing, and on the selected tab only clears a search's filter.
TEST_F(ListOptions, TabsFollowPressAndRelease) {
    use_catalogue(40, 0);
    song.opt_total = 10;
    for (int k = 0; k < 10; k++) song.opt_c[k] = Rect{100 + 90 * k, 40, 80, 40};
    song.opt_click_state = song.opt_disp_i = -1;
    auto touch = [](int press_tab, int release_tab) {
        for (auto [tab, event] : {std::pair{press_tab, 9}, {release_tab, 8}}) {
            g_cur_mousex = song.opt_c[tab].x + 40;
            g_cur_mousey = song.opt_c[tab].y + 20;
            g_msflag = event;
            Song_opt_proc();
        }
    };
    struct Case {
        int press, release;
        int selected;  // after the touch
        bool filter_kept;  // the typed "ab" stays
    } cases[] = {{3, 4, 9, true},  {3, 3, 3, false}, {5, 9, 3, true},
                 {9, 9, 9, false}, {7, 7, 7, false}, {7, 7, 7, false}};
    song.opt_select = 9;
    for (const Case& c : cases) {
        strcpy(g_VGA_Spare_Input, "ab");
        touch(c.press, c.release);
        EXPECT_EQ(song.opt_select, c.selected) << c.press << " to " << c.release;
        EXPECT_EQ(song.opt_click_state, -1);
        EXPECT_EQ(strcmp(g_VGA_Spare_Input, "ab") == 0, c.filter_kept) << c.press << " to " << c.release;
    }
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
}
// A finger's release on a tab whose press went elsewhere (it closed a keypad or a panel) lights
// no tab and keeps the list: lit, the tab would say a list it does not show. A mouse's release
// lights the tab it hovers over, choosing nothing either.
TEST_F(ListOptions, AReleaseWithoutItsPressLightsATabOnlyUnderAMouse) {
    use_catalogue(40, 0);
    song.opt_total = 10;
    for (int k = 0; k < 10; k++) song.opt_c[k] = Rect{100 + 90 * k, 40, 80, 40};
    const int kept = g_pointer_source;
    const struct {
        const char* name;
        int source, lit;  // the tab drawn lit after (-1 none)
    } cases[] = {{"finger", 1, -1}, {"mouse", 2, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_pointer_source = c.source;
        song.opt_select = 9;
        song.opt_click_state = song.opt_disp_i = -1;
        g_cur_mousex = song.opt_c[4].x + 40;
        g_cur_mousey = song.opt_c[4].y + 20;
        g_msflag = 8;
        Song_opt_proc();
        EXPECT_EQ(song.opt_disp_i, c.lit);
        EXPECT_EQ(song.opt_select, 9);
    }
    g_pointer_source = kept;
    g_msflag = 0;
}
// A cloud refresh keeps the page while it exists, else shows the new last page; a catalogue
// change takes a pass of its own.
TEST_F(ListOptions, PassOfTheSongPage) {
    use_catalogue(60, 0);
    song.opt_select = 9;
    g_mouse_release_flag = 0;
    struct Case {
        int songs, page, shown;
    } cases[] = {{60, 5, 5}, {27, 5, 2}, {40, 4, 4}, {0, 3, 0}};
    for (const Case& c : cases) {
        g_local_song_cnt = (uint32_t)c.songs;
        VGA_Current_Page = c.page;
        Cloud_Show_Refresh_Flag = 1;
        VGA_3th_Song_Proc();
        EXPECT_EQ(VGA_Current_Page, c.shown) << c.songs << " songs from page " << c.page;
        EXPECT_EQ(Cloud_Show_Refresh_Flag, 0);
    }
    g_local_song_cnt = 60;
    g_song_change = 1;
    Cloud_Go_To_Home_Flag = 1;
    VGA_Current_Page = 3;
    VGA_3th_Song_Proc();
    EXPECT_EQ(g_song_change, 0);
    EXPECT_EQ(Cloud_Go_To_Home_Flag, 1);  // left for the next pass
    VGA_3th_Song_Proc();
    EXPECT_EQ(Cloud_Go_To_Home_Flag, 0);
    EXPECT_EQ(VGA_Current_Page, 3);
}
}  // namespace
