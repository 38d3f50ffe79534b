// The favourite-categories page: what a tap opens, touches that open nothing, the Latin-script
// captions, the pack's place per language, a missing or short pack, and the ways back.
#include "vexo_vga/3d_ui/browse/fancy_rig.h"

namespace {
class FancyPage : public FancyRig {};

// A tap on a picture frees the pictures and opens that picture's page.
TEST_F(FancyPage, TapOpensThePicturesPage) {
    struct Case {
        int picture;
        void (*mouse)(void);
        void (*init)(int);
    } cases[] = {
        {0, VGA_3th_WUQU_Proc, VGA_3th_Init_WUQU},
        {1, VGA_3th_FavorLogin_Proc, VGA_3th_Init_FavorLogin},
        {2, VGA_3th_Movie_Proc, VGA_3th_Init_FavorMovie},
        {3, VGA_3th_XiQu_Proc, VGA_3th_Init_Favorxiqu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        favor_login_free();
        leave_page();
        wuqu_esc_func = nullptr;
        open_fancy();
        ASSERT_TRUE(on_fancy());
        ASSERT_NE(g_fancier_buf[c.picture].surface, nullptr);
        fancy_touch(g_fancier_d[c.picture], g_fancier_d[c.picture]);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE, c.mouse);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, c.init);
        for (const Surface& s : g_fancier_buf) EXPECT_EQ(s.surface, nullptr);
        EXPECT_EQ(fancy_icon_click, -1);
        if (c.picture == 0) {
            EXPECT_EQ(wuqu_esc_func, VGA_3th_Init_Fancy);
            EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_Init_Fancy);
        }
    }
}

// A touch opens a page only when it begins and ends on the same picture.
TEST_F(FancyPage, TouchesThatOpenNothing) {
    const Rect outside{60, 300, 20, 20};  // left of the pictures, below the back button
    struct Case {
        const char* what;
        int from, to;  // picture, or -1 outside the pictures
    } cases[] = {{"picture 1 to 2", 1, 2}, {"outside to 1", -1, 1}, {"3 to outside", 3, -1}};
    open_fancy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fancy_touch(c.from < 0 ? outside : g_fancier_d[c.from], c.to < 0 ? outside : g_fancier_d[c.to]);
        EXPECT_TRUE(on_fancy());
        EXPECT_EQ(fancy_icon_click, -1);
        EXPECT_NE(g_fancier_buf[0].surface, nullptr);
    }
    // A drag that began outside and passes over a picture still opens nothing.
    fancy_pass(PRESS, outside.x + 5, outside.y + 5);
    EXPECT_EQ(fancy_icon_click, 4);
    const Rect& r = g_fancier_d[2];
    fancy_pass(PRESS, r.x + 10, r.y + 10);
    fancy_pass(RELEASE, r.x + 10, r.y + 10);
    EXPECT_TRUE(on_fancy());
}

// Each UI language reads the pack of its own folder.
TEST_F(FancyPage, PackOfTheLanguage) {
    const char languages[] = {'2', '3', '1', '0'};
    for (int n = 0; n < 4; n++) use_pack(hand_made_pack(100 + n), languages[n]);
    for (int n = 0; n < 4; n++) {
        SCOPED_TRACE(languages[n]);
        leave_page();
        Fancy_Surface_release(0);
        set_language(languages[n]);
        open_fancy();
        EXPECT_EQ(g_fancier_d[0].x, 100 + n);
        EXPECT_EQ(g_fancier_d[7].x, 100 + n + 450);
    }
}

// In the Latin-script UI a picture opens without its caption rows and with its English caption
// centred in 140 pixels, 170 rows below its top; once highlighted and left it is whole.
TEST_F(FancyPage, LatinCaptions) {
    use_pack(hand_made_pack(), '3');
    use_pack(hand_made_pack(), '0');
    struct Case {
        char ui;
        bool cut;
    } cases[] = {{'3', true}, {'0', false}};
    const int widths[4] = {60, 132, 60, 60};  // "Dance", "My Favorite", "Movie", "Opera" at 12 a byte
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ui);
        leave_page();
        Fancy_Surface_release(0);
        set_language(c.ui);
        plat_graphics2d_record(true);
        open_fancy();
        for (int i = 0; i < 4; i++) {
            const Rect& r = g_fancier_d[i];
            EXPECT_EQ(at_back(r.x + 5, r.y + kH - 61), kColour[i]);
            const uint32_t below = c.cut ? at_page(r.x + 5, r.y + kH - 5) : kColour[i];
            EXPECT_EQ(at_back(r.x + 5, r.y + kH - 5), below) << i;
            bool caption = false;
            for (const PlatG2dRecord& op : plat_graphics2d_records())
                caption |= op.kind == PlatG2dRecord::blit && op.source == *vga_3th_song_text_surface() &&
                           op.output == g_surface_tbuf && op.output_rect.x == r.x + (140 - widths[i]) / 2 &&
                           op.output_rect.y == r.y + 170 && op.output_rect.width == widths[i];
            EXPECT_EQ(caption, c.cut) << i;
        }
        plat_graphics2d_record(false);
    }
    // Hovered and left: picture 0 whole, in the Latin-script UI too.
    const Rect& r = g_fancier_d[0];
    fancy_pass(PRESS, r.x + 10, r.y + 10);
    EXPECT_EQ(at_screen(r.x + 50, r.y + kH - 5), kColour[4]);
    fancy_pass(PRESS, 60, 120);
    EXPECT_EQ(at_back(r.x + 5, r.y + kH - 5), kColour[0]);
    EXPECT_EQ(at_screen(r.x + 50, r.y + kH - 5), kColour[0]);
}

// A hover lights the picture under the pointer, redrawn over the page and published at the
// highlighted rectangle; moving on puts it back.
TEST_F(FancyPage, HoverLightsAPicture) {
    use_pack(hand_made_pack());
    open_fancy();
    const Rect& one = g_fancier_d[1];
    plat_graphics2d_record(true);
    fancy_pass(PRESS, one.x + 20, one.y + 20);
    EXPECT_TRUE(was_published(g_fancier_d[5]));
    EXPECT_EQ(at_back(one.x + 50, one.y + 100), kColour[5]);
    plat_graphics2d_record(true);
    fancy_pass(PRESS, one.x + 22, one.y + 20);  // still on it: nothing redrawn
    EXPECT_TRUE(published().empty());
    fancy_pass(PRESS, g_fancier_d[2].x + 20, g_fancier_d[2].y + 20);
    EXPECT_EQ(at_back(one.x + 50, one.y + 100), kColour[1]);
    EXPECT_EQ(at_back(g_fancier_d[2].x + 50, g_fancier_d[2].y + 100), kColour[6]);
    plat_graphics2d_record(false);
}

// The release code of a lifted finger comes on with the pointer where the finger was (the page
// may have opened under it): it lights no picture, as it opens none. A mouse's release or hover
// there lights the picture it is over.
TEST_F(FancyPage, ALiftedFingerLightsNoPictureAMouseDoes) {
    use_pack(hand_made_pack());
    open_fancy();
    const Rect& one = g_fancier_d[1];
    const int kept = g_pointer_source;
    g_pointer_source = 1;  // the serial touch panel
    fancy_pass(RELEASE, one.x + 20, one.y + 20);
    EXPECT_EQ(at_back(one.x + 50, one.y + 100), kColour[1]);
    EXPECT_TRUE(on_fancy());
    g_pointer_source = 2;  // a mouse
    fancy_pass(RELEASE, one.x + 20, one.y + 20);
    EXPECT_EQ(at_back(one.x + 50, one.y + 100), kColour[5]);
    EXPECT_TRUE(on_fancy());
    g_pointer_source = kept;
}

// A missing pack: logged, the handlers in place, nothing published; the back button still
// leads to the main page.
TEST_F(FancyPage, MissingPack) {
    std::filesystem::remove(root.host(pack_path('0')));
    plat_graphics2d_record(true);
    CaptureFd out(2);
    open_fancy();
    const std::string log = out.finish();
    EXPECT_NE(log.find("Open file ERR:/mnt/vod_tolm/vexo/img_new/fancier_icon.pcx"), std::string::npos) << log;
    EXPECT_TRUE(on_fancy());
    EXPECT_EQ(VEXO_ESC_PROC, Fancy_Surface_release);
    EXPECT_TRUE(published().empty());
    plat_graphics2d_record(false);
    fancy_pass(PRESS, singer.other_d[3].x + 5, singer.other_d[3].y + 5);
    fancy_pass(RELEASE, singer.other_d[3].x + 5, singer.other_d[3].y + 5);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_3th_init_main);
}

// Opening while the page is current changes nothing; a cloud refresh only clears its flag.
TEST_F(FancyPage, NothingToDo) {
    open_fancy();
    struct Case {
        const char* what;
        void (*run)(void);
    } cases[] = {
        {"opened again", [] { VGA_3th_Init_Fancy(0); }},
        {"opened again from a list page's back", [] { VGA_3th_Init_Fancy(1); }},
        {"cloud refresh", [] {
             Cloud_Show_Refresh_Flag = 1;
             VGA_3th_Fancy_Proc();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NEXUS_SurfaceHandle first = g_fancier_buf[0].surface;
        void (*bak)(void) = VEXO_CUR_PROC_MOUSE_bak;
        plat_graphics2d_record(true);
        c.run();
        EXPECT_TRUE(plat_graphics2d_records().empty());
        EXPECT_EQ(g_fancier_buf[0].surface, first);
        EXPECT_EQ(VEXO_CUR_PROC_MOUSE_bak, bak);
        EXPECT_TRUE(on_fancy());
        EXPECT_EQ(Cloud_Show_Refresh_Flag, 0);
    }
    plat_graphics2d_record(false);
}

// The ways back to the main page: the back button, the common bar's home, and the back button
// after a pop-up saved the page's own back handler.
TEST_F(FancyPage, BackToTheMainPage) {
    struct Case {
        const char* what;
        bool popup, home;
    } cases[] = {{"back button", false, false}, {"after a pop-up", true, false}, {"home", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leave_page();
        open_fancy();
        if (c.popup) VEXO_ESC_PROC_bak = Fancy_Surface_release;
        if (c.home) {
            vga_3th_comm_cmd(8);
        } else {
            const Rect& b = singer.other_d[3];
            fancy_pass(PRESS, b.x + b.w / 2, b.y + b.h / 2);
            fancy_pass(RELEASE, b.x + b.w / 2, b.y + b.h / 2);
        }
        EXPECT_EQ(VEXO_CUR_INIT_PROC, vga_3th_init_main);
        for (const Surface& s : g_fancier_buf) EXPECT_EQ(s.surface, nullptr);
    }
}

// A pack cut inside its sixth picture: the first five pictures whole, the sixth as far as it
// goes, the last two without pictures (nothing read or written past a surface). A pack of six
// rectangle lines leaves the last two rectangles empty.
TEST_F(FancyPage, ShortPacks) {
    const long picture = (long)kW * kH * 4;
    use_pack(hand_made_pack(150, 8, text_bytes() + 5 * picture + picture / 2));
    open_fancy();
    for (int i = 0; i < 4; i++) EXPECT_EQ(at_back(g_fancier_d[i].x + 50, g_fancier_d[i].y + kH - 2), kColour[i]) << i;
    fancy_pass(PRESS, g_fancier_d[0].x + 10, g_fancier_d[0].y + 10);
    EXPECT_EQ(at_back(g_fancier_d[0].x + 50, g_fancier_d[0].y + kH - 2), kColour[4]);
    fancy_pass(PRESS, g_fancier_d[1].x + 10, g_fancier_d[1].y + 10);
    EXPECT_EQ(at_back(g_fancier_d[1].x + 50, g_fancier_d[1].y + 10), kColour[5]);
    fancy_pass(PRESS, g_fancier_d[3].x + 10, g_fancier_d[3].y + 10);  // picture 7 has no pixels
    EXPECT_EQ(at_back(g_fancier_d[3].x + 50, g_fancier_d[3].y + 100), at_page(g_fancier_d[3].x + 50, g_fancier_d[3].y + 100));

    leave_page();
    Fancy_Surface_release(0);
    use_pack(hand_made_pack(150, 6));
    open_fancy();
    EXPECT_EQ(g_fancier_d[5].x, picture_rect(5).x);
    for (int i : {6, 7}) {
        EXPECT_EQ(g_fancier_d[i].w, 0) << i;
        EXPECT_EQ(g_fancier_buf[i].surface, nullptr) << i;
    }
}

// The login dialog opened from the favourites picture grows out of that picture; closing it
// leaves no touch begun on the page below.
TEST_F(FancyPage, LoginRevealFromTheFavouritesPicture) {
    use_pack(hand_made_pack(300));
    open_fancy();
    const Rect from = g_fancier_d[1];
    ASSERT_EQ(from.x, 450);
    plat_graphics2d_record(true);
    fancy_touch(from, from);
    ASSERT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_FavorLogin_Proc);
    const Rect dialog = collection.login_d[10];
    Rect first = from;
    move_to_target(&first, dialog, 20);
    EXPECT_TRUE(was_published(first));
    plat_graphics2d_record(false);
    // Cancelled: back on this page, and the touch that closed the dialog opens nothing here.
    const Rect& cancel = collection.login_d[13];
    for (int event : {PRESS, RELEASE}) {
        g_msflag = event;
        g_cur_mousex = cancel.x - 8 + cancel.w / 2;
        g_cur_mousey = cancel.y - 12 + cancel.h / 2;
        VEXO_CUR_PROC_MOUSE();
        g_msflag = 0;
    }
    EXPECT_TRUE(on_fancy());
    EXPECT_NE(g_fancier_buf[0].surface, nullptr);
}

// However the page came back, one tap on the dance picture opens the dance page; the rest of a
// touch that closed the login dialog over the page still opens nothing.
TEST_F(FancyPage, TheFirstTapAfterComingBackOpens) {
    const auto pass_on = [](int event, const Rect& r) {  // one pass of whatever page is current
        g_msflag = event;
        g_cur_mousex = r.x + r.w / 2;
        g_cur_mousey = r.y + r.h / 2;
        VEXO_CUR_PROC_MOUSE();
        g_msflag = 0;
    };
    const auto cancel_key = [] {
        const Rect& c = collection.login_d[13];
        return Rect{c.x - 8, c.y - 12, c.w, c.h};
    };
    struct Case {
        const char* what;
        void (*come_back)(void);
    } cases[] = {
        {"back from the favourites page, its back key's release showing the page",
         [] {
             fancy_touch(g_fancier_d[1], g_fancier_d[1]);
             ASSERT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_FavorLogin);
             g_msflag = RELEASE;
             VGA_3th_MyFavor_esc(0);
             g_msflag = 0;
         }},
        {"left for the main page in the middle of a press on a picture, then opened again",
         [] {
             fancy_pass(PRESS, g_fancier_d[2].x + 10, g_fancier_d[2].y + 10);
             vga_3th_comm_cmd(8);  // the bar's home button
             ASSERT_EQ(VEXO_CUR_INIT_PROC, vga_3th_init_main);
             open_fancy();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        favor_login_free();
        leave_page();
        open_fancy();
        c.come_back();
        ASSERT_TRUE(on_fancy());
        fancy_touch(g_fancier_d[0], g_fancier_d[0]);
        EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_WUQU);
    }

    // The login dialog cancelled by a press: the finger slides onto the dance picture and lifts
    // there; that opens nothing, the next tap does.
    favor_login_free();
    leave_page();
    open_fancy();
    fancy_touch(g_fancier_d[1], g_fancier_d[1]);
    ASSERT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_FavorLogin);
    pass_on(PRESS, cancel_key());
    ASSERT_TRUE(on_fancy());
    pass_on(PRESS, g_fancier_d[0]);
    pass_on(RELEASE, g_fancier_d[0]);
    EXPECT_TRUE(on_fancy());
    fancy_touch(g_fancier_d[0], g_fancier_d[0]);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_Init_WUQU);
}

// The page as a guest sees it in the Chinese and the Latin-script UI, the dance picture lit.
TEST_F(FancyPage, TouchSnapshots) {
    real_fonts();
    const struct {
        char ui;
        const char* name;
    } looks[] = {{'0', "fancy_page_0.png"}, {'3', "fancy_page_3.png"}};
    for (const auto& look : looks) {
        leave_page();
        Fancy_Surface_release(0);
        set_language(look.ui);
        open_fancy();
        ASSERT_NE(g_fancier_buf[7].surface, nullptr);
        fancy_pass(PRESS, g_fancier_d[0].x + 30, g_fancier_d[0].y + 30);
        g_cur_mousex = 1240;
        g_cur_mousey = 40;
        snapshot(look.name);
    }
}
}  // namespace
