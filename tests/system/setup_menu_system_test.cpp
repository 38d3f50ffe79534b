// The operator's walk through the setup menu on the running demo machine, with kvod-peer playing
// the remote: the password opens the main menu on the TV and the touch screen, the add and
// delete songs page and back, the password changed on its page, and Back leaving the menu with
// the song going on. The next entry takes only the new password.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "support/test_pictures.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"

namespace {
bool is_panel(uint32_t p) {
    return tv_channel(p, 16) < 0x20 && std::abs(tv_channel(p, 8) - 0x80) < 0x20 && std::abs(tv_channel(p, 0) - 0xC0) < 0x20;
}

// The touch screen's picture taken with a TV picture.
std::string touch_of(const std::string& tv) { return tv.substr(0, tv.rfind('/') + 1) + "touch" + tv.substr(tv.rfind('-')); }

// The screens as they stand now, kept for a person to look at; the TV picture's path.
std::string keep(TvShots& tv, const std::string& name) {
    const std::string shot = tv.take();
    TvPicture wait_until_written(touch_of(shot));
    std::error_code ec;
    std::filesystem::copy_file(shot, test_picture_path(name + "_tv.png"), std::filesystem::copy_options::overwrite_existing, ec);
    std::filesystem::copy_file(touch_of(shot), test_picture_path(name + "_touch.png"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    return shot;
}

// A list page's item n (from 1) in the chosen blue; rows 55 apart from y 140.
bool chosen(const TvPicture& page, int n) { return page.has(140, 140 + 55 * (n - 1), 640, 188 + 55 * (n - 1), is_blue); }
// A setup page: the panel on black, its red title.
bool setup_page(const TvPicture& page) {
    return is_panel(page.at(85, 400)) && tv_channel(page.at(40, 40), 16) < 0x10 && page.has(80, 85, 640, 133, is_red);
}

TEST(KvodSetupMenu, TheOperatorWalksThePagesChangesThePasswordAndLeaves) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt");
    ASSERT_TRUE(m.idle());

    // The setup key pauses the song and asks for the password; the default one opens the menu.
    ASSERT_TRUE(press_read(m.peer, m.kvod, "setup")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged(kPaused); }, 10000)) << m.kvod.err();
    const size_t paused = m.kvod.err().find(kPaused);
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return is_panel(page.at(100, 100)); }));
    ASSERT_TRUE(press_read(m.peer, m.kvod, "5 9 2 0 1 8 ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& menu) { return setup_page(menu) && chosen(menu, 1); })) << m.kvod.err();
    // The touch screen shows the TV's picture in its video window (400x225 at 425,7): the panel
    // stands there too.
    {
        TvPicture touch(touch_of(keep(m.tv, "kvod_setup_main_menu")));
        ASSERT_EQ(touch.w, 1280);
        EXPECT_TRUE(is_panel(touch.px[(size_t)120 * 1280 + 480])) << std::hex << touch.px[(size_t)120 * 1280 + 480];
    }

    // Down, OK: the add and delete songs page (the demo machine has no optical drive: its first
    // item, the disc, is grey and the second is chosen), with its hint bar under the panel.
    const auto hint_bar = [](const TvPicture& page) { return page.has(80, 420, 640, 460, is_gold); };
    ASSERT_TRUE(press_read(m.peer, m.kvod, "down ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([&](const TvPicture& page) {
        return setup_page(page) && chosen(page, 2) && !chosen(page, 1) && hint_bar(page);
    }))
        << m.kvod.err();
    keep(m.tv, "kvod_setup_add_del");
    // Back: the main menu, the cursor on the page's item.
    ASSERT_TRUE(press_read(m.peer, m.kvod, "back")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([&](const TvPicture& menu) {
        return setup_page(menu) && chosen(menu, 2) && !chosen(menu, 1) && !hint_bar(menu);
    }));

    // Up, OK: the password page. The old password, the new one twice, then Ok stores it.
    ASSERT_TRUE(press_read(m.peer, m.kvod, "up ok")) << m.kvod.err();
    // Its three fields are underlined in yellow.
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return setup_page(page) && page.has(315, 186, 423, 190, is_gold); }));
    keep(m.tv, "kvod_setup_password_change");
    ASSERT_TRUE(press_read(m.peer, m.kvod, "5 9 2 0 1 8 ok 1 3 5 7 9 0 ok 1 3 5 7 9 0 ok right ok")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.root.read("/mnt/vod_tolm/password123456789.dat") == "135790"; }, 10000))
        << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& menu) { return setup_page(menu) && chosen(menu, 1); }));

    // Back on the main menu leaves: the TV's pages are gone and the song goes on.
    ASSERT_TRUE(press_read(m.peer, m.kvod, "back")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return song_goes_on(m.kvod, paused); }, 10000)) << m.kvod.err();
    // The panel is gone at three of its corners (the song's test pattern has red bars of its own,
    // so the red title is no sign).
    EXPECT_TRUE(m.tv.shows([](const TvPicture& tv) {
        return !is_panel(tv.at(85, 400)) && !is_panel(tv.at(100, 100)) && !is_panel(tv.at(630, 300));
    }));
    keep(m.tv, "kvod_setup_left");

    // Again: the old password is refused, the new one opens the menu.
    ASSERT_TRUE(press_read(m.peer, m.kvod, "setup")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return count_of(m.kvod.err(), kPaused) == 2; }, 10000));
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return is_panel(page.at(100, 100)); }));
    ASSERT_TRUE(press_read(m.peer, m.kvod, "5 9 2 0 1 8 ok")) << m.kvod.err();
    const auto refused = [](const TvPicture& page) { return page.has(312, 270, 640, 302, is_red); };
    // The red message stands a second, which a picture taken on a loaded machine can miss: the
    // refusal is seen in the log; the password page's own tests check the message.
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("setup password refused"); }, 10000)) << m.kvod.err();
    // Keys pressed while the message stands are lost, as on the machine: the next ones wait.
    ASSERT_TRUE(m.tv.shows([&](const TvPicture& page) { return is_panel(page.at(100, 100)) && !refused(page); }));
    ASSERT_TRUE(press_read(m.peer, m.kvod, "1 3 5 7 9 0 ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& menu) { return setup_page(menu) && chosen(menu, 1); })) << m.kvod.err();
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace
