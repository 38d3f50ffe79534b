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
    TestRoot root;
    ASSERT_TRUE(make_tv_demo_root(root, false));
    PeerTool peer(root.dir());
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", root.dir(), "--snapshot-dir", "snaps"});
    auto logged = [&](const std::string& text) { return kvod.err().find(text) != std::string::npos; };
    TvShots tv(kvod);
    ASSERT_TRUE(peer_wait_until([&] { return logged(kTvIdle); }, 60000)) << kvod.err();

    // Song 12345 four times: one plays (held by pause while the guest looks), three wait. Digits
    // are taken only while the song is not paused.
    peer.say("keys 1 2 3 4 5 ok");
    ASSERT_TRUE(peer_wait_until([&] { return logged(kGuestSong); }, 20000)) << kvod.err();
    peer.say("keys 1 2 3 4 5 ok 1 2 3 4 5 ok 1 2 3 4 5 ok pause ordered");
    ASSERT_TRUE(peer_wait_until([&] { return logged("IR_KEY = 0x16, Multi_PublicPlayFlag"); }, 10000));
    EXPECT_TRUE(tv.shows([](const TvPicture& view) {
        return view.has(160, 40, 300, 72, is_red) && row_has(view, 0, is_blue) && row_has(view, 3, is_blue) &&
               !row_has(view, 4, is_blue);
    }));

    // '3' selects the third row: drawn in yellow.
    peer.say("keys 3");
    ASSERT_TRUE(peer_wait_until([&] { return logged("TVMenu = 7, IR_KEY = 0x33"); }, 10000));
    EXPECT_TRUE(tv.shows([](const TvPicture& view) { return row_has(view, 2, is_gold); }));

    // Delete: the song leaves the ring, the view is drawn again with three rows and no selection.
    peer.say("keys delete");
    ASSERT_TRUE(peer_wait_until([&] { return logged("(remove_selected_locked): g_cur_point = "); }, 10000))
        << kvod.err();
    EXPECT_TRUE(tv.shows([](const TvPicture& view) {
        return row_has(view, 2, is_blue) && !row_has(view, 2, is_gold) && !row_has(view, 3, is_blue);
    }));

    // Back closes the view.
    peer.say("keys back pause");
    ASSERT_TRUE(peer_wait_until([&] { return logged("TVMenu = 7, IR_KEY = 0x40"); }, 10000));
    EXPECT_TRUE(tv.shows([](const TvPicture& closed) { return !closed.has(160, 40, 300, 72, is_red); }));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
