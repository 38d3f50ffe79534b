// The operator changes the basic settings on the running demo machine with kvod-peer playing the
// remote: the UI language to English on sub-page 1, the system volume from 100 to 85 on
// sub-page 4, then Back twice. The files hold the new values and the next start speaks English.
#include <cstdio>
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
// A setup page with its red title; the title starts left of x when its text is longer.
bool setup_page(const TvPicture& page) { return is_panel(page.at(85, 400)) && page.has(80, 85, 640, 133, is_red); }
bool title_from(const TvPicture& page, int x) { return page.has(x, 85, x + 10, 133, is_red); }
void keep(TvShots& tv, const std::string& name) {
    std::error_code ec;
    std::filesystem::copy_file(tv.take(), test_picture_path(name), std::filesystem::copy_options::overwrite_existing, ec);
}

TEST(KvodBasicSettings, LanguageAndVolumeChangedOnTheTvStayAfterARestart) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt");
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(open_setup(m.peer, m.kvod)) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(setup_page)) << m.kvod.err();

    // Item 4 of the main menu: the basic settings, "1/5". Right on the language: English, the
    // longer title "Basic Setting" starting at x 174 (the Chinese one at 186).
    for (int i = 0; i < 3; i++) ASSERT_TRUE(press(m.peer, m.kvod, "down", 29));
    ASSERT_TRUE(press(m.peer, m.kvod, "ok", 81));
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return setup_page(page) && title_from(page, 186) && !title_from(page, 174); }))
        << m.kvod.err();
    ASSERT_TRUE(press(m.peer, m.kvod, "right", 72));
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return setup_page(page) && title_from(page, 174); }))
        << m.kvod.err();
    keep(m.tv, "kvod_basic_settings_en.png");

    // Sub-page 4, the volume down three steps; Back writes the record, Back leaves the menu.
    for (int i = 0; i < 3; i++) ASSERT_TRUE(press(m.peer, m.kvod, "page+", 20));
    for (int i = 0; i < 3; i++) ASSERT_TRUE(press(m.peer, m.kvod, "left", 28));
    for (int i = 0; i < 2; i++) ASSERT_TRUE(press(m.peer, m.kvod, "back", 64));
    const std::string data = "/mnt/vod_tolm/";
    ASSERT_TRUE(peer_wait_until([&] { return m.root.read(data + "volume123456789.txt") == "085"; }, 15000))
        << m.kvod.err();
    EXPECT_EQ(m.root.read(data + "basicsetting123456789.dat").substr(0, 1), "2");
    EXPECT_EQ(m.root.read(data + "setup123456789.dat").substr(0, 1), "2");
    EXPECT_EQ(m.stop(), 0);

    // The next start: the setup menu's title reads "System Setup" (from x 186; the Chinese
    // "系统设置" from 234).
    KvodProcess again({"--root", m.root.dir(), "--snapshot-dir", "snaps"});
    TvShots tv(again);
    ASSERT_TRUE(again.wait_for_log(kTvIdle, 60000)) << again.err();
    ASSERT_TRUE(open_setup(m.peer, again)) << again.err();
    ASSERT_TRUE(tv.shows([](const TvPicture& page) { return setup_page(page) && title_from(page, 186); })) << again.err();
    keep(tv, "kvod_setup_menu_after_restart.png");
    again.signal(SIGTERM);
    EXPECT_EQ(again.wait(), 0);
}
}  // namespace
