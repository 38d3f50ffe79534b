// The setup password on the running demo machine, with kvod-peer playing the remote: the setup
// key pauses the public-play song and asks for the password; Back lets the song go on; the
// default password and OK open the setup main menu.
#include <cstdlib>
#include <gtest/gtest.h>

#include "system/tv_picture.h"

namespace {
size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

bool is_panel(uint32_t p) {
    return tv_channel(p, 16) < 0x20 && std::abs(tv_channel(p, 8) - 0x80) < 0x20 && std::abs(tv_channel(p, 0) - 0xC0) < 0x20;
}
bool is_black(uint32_t p) { return tv_channel(p, 16) < 0x10 && tv_channel(p, 8) < 0x10 && tv_channel(p, 0) < 0x10; }

TEST(KvodSetupPassword, BackLetsTheSongGoOnAndThePasswordOpensTheMenu) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt");  // the setup pages write with the 48-pixel font
    ASSERT_TRUE(m.idle());

    // The setup key pauses the song for the page; Back resumes it.
    m.peer.say("keys setup");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("Key_Pause, g_paused_flag = 1"); }, 10000)) << m.kvod.err();
    m.peer.say("keys back");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("Key_Pause, g_paused_flag = 0"); }, 10000)) << m.kvod.err();
    EXPECT_EQ(count_of(m.kvod.err(), "Key_Pause, g_paused_flag"), 2u);

    // Again, with the default password: the setup main menu, its panel on black.
    m.peer.say("keys setup");
    ASSERT_TRUE(peer_wait_until([&] { return count_of(m.kvod.err(), "Key_Pause, g_paused_flag = 1") == 2; }, 10000));
    // The remote's keys are typed once the page shows (a key pressed while it is drawn is lost,
    // as on the machine).
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return is_panel(page.at(100, 100)) && is_black(page.at(40, 40)); }));
    m.peer.say("keys 5 9 2 0 1 8 ok");
    // The main menu: its red title and the first item chosen in blue.
    EXPECT_TRUE(m.tv.shows([](const TvPicture& menu) {
        return is_panel(menu.at(85, 400)) && is_black(menu.at(40, 40)) && menu.has(80, 85, 640, 133, is_red) &&
               menu.has(140, 140, 640, 188, is_blue);
    })) << m.kvod.err();
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace
