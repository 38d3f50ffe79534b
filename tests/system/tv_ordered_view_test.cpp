// A guest looks at the ordered songs on the TV of the demo machine, with kvod-peer playing the
// remote: the view lists the playing song and the waiting ones, a digit selects a row and the
// delete key takes that song out while the next-song thread keeps its ring.
#include <gtest/gtest.h>

#include "system/tv_picture.h"

namespace {
const std::string kGuestSong = "(player_build_chain): g_play_path = /mnt/net1/song/1/23/12345.mpg";

// Rows of the view: row r's text lies in y 75 + 35·r .. 107 + 35·r from x 83.
bool row_has(const TvPicture& tv, int r, bool (*ink)(uint32_t)) { return tv.has(83, 75 + 35 * r, 380, 107 + 35 * r, ink); }
}  // namespace

TEST(KvodTvOrderedView, AGuestSelectsAndDeletesAnOrderedSong) {
    TvDemo m(false);
    ASSERT_TRUE(m.idle());

    // Song 12345 four times: one plays (held by pause while the guest looks), three wait. Digits
    // are taken only while the song is not paused.
    m.peer.say("keys 1 2 3 4 5 ok");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged(kGuestSong); }, 20000)) << m.kvod.err();
    m.peer.say("keys 1 2 3 4 5 ok 1 2 3 4 5 ok 1 2 3 4 5 ok pause ordered");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("IR_KEY = 0x16, Multi_PublicPlayFlag"); }, 10000));
    EXPECT_TRUE(m.tv.shows([](const TvPicture& view) {
        return view.has(160, 40, 300, 72, is_red) && row_has(view, 0, is_blue) && row_has(view, 3, is_blue) &&
               !row_has(view, 4, is_blue);
    }));

    // '3' selects the third row: drawn in yellow.
    m.peer.say("keys 3");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("TVMenu = 7, IR_KEY = 0x33"); }, 10000));
    EXPECT_TRUE(m.tv.shows([](const TvPicture& view) { return row_has(view, 2, is_gold); }));

    // Delete: the song leaves the ring, the view is drawn again with three rows and no selection.
    m.peer.say("keys delete");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("(remove_selected_locked): g_cur_point = "); }, 10000))
        << m.kvod.err();
    EXPECT_TRUE(m.tv.shows([](const TvPicture& view) {
        return row_has(view, 2, is_blue) && !row_has(view, 2, is_gold) && !row_has(view, 3, is_blue);
    }));

    // Back closes the view.
    m.peer.say("keys back pause");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("TVMenu = 7, IR_KEY = 0x40"); }, 10000));
    EXPECT_TRUE(m.tv.shows([](const TvPicture& closed) { return !closed.has(160, 40, 300, 72, is_red); }));
    EXPECT_EQ(m.stop(), 0);
}
