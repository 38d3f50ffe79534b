// A guest orders from the TV song list: the demo machine with kvod-peer playing the remote. The
// singer's list opens from the main menu, a row's digit orders its song: the row turns yellow,
// the bottom line confirms the number, and the song plays once the filler ends.
#include <gtest/gtest.h>

#include "system/tv_picture.h"

namespace {
const std::string kBuilt = "(player_build_chain): g_play_path = ";

bool is_yellow(uint32_t p) { return tv_channel(p, 16) > 0xD0 && tv_channel(p, 8) > 0xD0 && tv_channel(p, 0) < 0x40; }
}  // namespace

TEST(KvodTvSongList, ARowDigitOrdersItsSongWhichPlaysAfterTheFiller) {
    TvDemo m(true);
    ASSERT_TRUE(m.idle());

    m.peer.say("keys menu 1 8 1");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("SongListCount = 4"); }, 10000)) << m.kvod.err();
    // The list is in name order: the first row is the guest song 12345.
    m.peer.say("keys 1");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("TVMenu = 181, IR_KEY = 0x31"); }, 10000)) << m.kvod.err();
    EXPECT_TRUE(m.tv.shows([](const TvPicture& list) {
        return list.has(83, 75, 400, 107, is_yellow) && list.has(60, 300, 460, 332, is_yellow);
    })) << "row 1 and the bottom line in yellow";
    EXPECT_TRUE(peer_wait_until([&] { return m.logged(kBuilt + "/mnt/net1/song/1/23/12345.mpg"); }, 20000))
        << m.kvod.err();
    EXPECT_EQ(m.stop(), 0);
}
