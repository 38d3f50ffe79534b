// A guest finds songs with the TV menus: the demo machine with kvod-peer playing the remote,
// the TV's 32-pixel font and the service icon in its root. The main menu, a singer category
// and a singer's row open that singer's song list; initials find the singer too.
#include <gtest/gtest.h>

#include "system/tv_picture.h"

TEST(KvodTvMenus, AGuestOpensASingersSongsFromTheRemote) {
    TvDemo m(true);
    ASSERT_TRUE(m.idle());

    // The main menu: the service icon on the panel, the items in blue.
    m.peer.say("keys menu");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("IR_KEY = 0x42, Multi_PublicPlayFlag"); }, 10000));
    EXPECT_TRUE(m.tv.shows([](const TvPicture& main_menu) {
        return is_gold(main_menu.at(66, 221)) && main_menu.has(130, 44, 300, 76, is_blue);
    }));

    // '1' singers, '8' every singer: the list shows the demo's singer.
    m.peer.say("keys 1 8");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("TVMenu = 1, IR_KEY = 0x38"); }, 10000));
    EXPECT_TRUE(m.tv.shows([](const TvPicture& list) { return list.has(90, 70, 300, 102, is_blue); }));

    // The singer's row opens the list of his four songs (code 181).
    m.peer.say("keys 1");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("NSinger = [DEMO BAND ] SongListCount = 4"); }, 10000))
        << m.kvod.err();
    m.peer.say("keys down");
    EXPECT_TRUE(peer_wait_until([&] { return m.logged("TVMenu = 181, IR_KEY = 0x1d"); }, 10000));

    // Spell search for singers: 'd' finds "Demo Band" by the initials of his songs.
    m.peer.say("keys menu menu 2 1 up 3 ok");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("TVMenu = 21, IR_KEY = 0x51"); }, 10000));
    m.peer.say("keys down");
    EXPECT_TRUE(peer_wait_until([&] { return m.logged("TVMenu = 24, IR_KEY = 0x1d"); }, 10000)) << m.kvod.err();
    EXPECT_TRUE(m.tv.shows([](const TvPicture& found) { return found.has(90, 70, 300, 102, is_blue); }));
    EXPECT_EQ(m.stop(), 0);
}
