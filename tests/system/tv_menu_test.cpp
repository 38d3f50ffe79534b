// A guest finds songs with the TV menus: the demo machine with kvod-peer playing the remote,
// the TV's 32-pixel font and the service icon in its root. The main menu, a singer category
// and a singer's row open that singer's song list; initials find the singer too.
#include <gtest/gtest.h>

#include "platform/display/plat_png.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"

namespace {
const std::string kIdle = "(player_build_chain): g_play_path = /mnt/net1/song/1/20/1200";

// A TV picture, read with OSD coordinates (720x480 scaled onto the picture).
struct TvPicture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    explicit TvPicture(const std::string& png) {
        // The file may still be being written when it appears.
        peer_wait_until([&] { return plat_png_read(png.c_str(), &w, &h, &px) == 0 && !px.empty(); }, 10000);
    }
    uint32_t at(int x, int y) const {
        return px.empty() ? 0 : px[(size_t)(y * h / 480) * (size_t)w + (size_t)(x * w / 720)];
    }
    // Any pixel of a colour in the rectangle.
    bool has(int x0, int y0, int x1, int y1, bool (*ink)(uint32_t)) const {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if (ink(at(x, y))) return true;
        return false;
    }
};
int channel(uint32_t argb, int shift) { return (int)((argb >> shift) & 0xFF); }
bool is_gold(uint32_t p) { return channel(p, 16) > 0xC0 && channel(p, 8) > 0x80 && channel(p, 0) < 0x70; }
bool is_blue(uint32_t p) { return channel(p, 0) > 0xC0 && channel(p, 8) < 0x40 && channel(p, 16) < 0x40; }

void run(const std::string& command) { ASSERT_EQ(system(command.c_str()), 0) << command; }
}  // namespace

TEST(KvodTvMenus, AGuestOpensASingersSongsFromTheRemote) {
    TestRoot root;
    const std::string dir = "'" + root.dir() + "'";
    run(std::string(KVOD_SOURCE_DIR) + "/tools/make-demo-songs " + dir + " >/dev/null");
    run(std::string(KVOD_SOURCE_DIR) + "/tools/make-demo-pictures " + dir + "/mnt/vod_tolm/vexo");
    run("mkdir -p " + dir + "/mnt/vod_tolm/font && " + KVOD_MAKE_FONTS + " " + dir +
        "/mnt/vod_tolm/font fnt32chs.txt >/dev/null");
    PeerTool peer(root.dir());
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", root.dir(), "--snapshot-dir", "snaps"});
    const std::string snaps = kvod.scratch() + "/snaps/";
    auto logged = [&](const std::string& text) { return kvod.err().find(text) != std::string::npos; };
    int shots = 0;
    auto snapshot = [&] {
        kvod.signal(SIGUSR1);
        char name[32];
        snprintf(name, sizeof name, "tv-%04d.png", ++shots);
        EXPECT_TRUE(wait_for_file(snaps + name, 10000));
        return snaps + name;
    };
    // A key is logged before its screen is drawn: pictures are taken until one shows it.
    auto shows = [&](auto&& seen) {
        for (int tries = 0; tries < 20; tries++)
            if (seen(TvPicture(snapshot()))) return true;
        return false;
    };
    ASSERT_TRUE(peer_wait_until([&] { return logged(kIdle); }, 60000)) << kvod.err();

    // The main menu: the service icon on the panel, the items in blue.
    peer.say("keys menu");
    ASSERT_TRUE(peer_wait_until([&] { return logged("IR_KEY = 0x42, Multi_PublicPlayFlag"); }, 10000));
    EXPECT_TRUE(shows([](const TvPicture& main_menu) {
        return is_gold(main_menu.at(66, 221)) && main_menu.has(130, 44, 300, 76, is_blue);
    }));

    // '1' singers, '8' every singer: the list shows the demo's singer.
    peer.say("keys 1 8");
    ASSERT_TRUE(peer_wait_until([&] { return logged("TVMenu = 1, IR_KEY = 0x38"); }, 10000));
    EXPECT_TRUE(shows([](const TvPicture& list) { return list.has(90, 70, 300, 102, is_blue); }));

    // The singer's row opens the list of his four songs (code 181).
    peer.say("keys 1");
    ASSERT_TRUE(peer_wait_until([&] { return logged("NSinger = [DEMO BAND ] SongListCount = 4"); }, 10000))
        << kvod.err();
    peer.say("keys down");
    EXPECT_TRUE(peer_wait_until([&] { return logged("TVMenu = 181, IR_KEY = 0x1d"); }, 10000));

    // Spell search for singers: 'd' finds "Demo Band" by the initials of his songs.
    peer.say("keys menu menu 2 1 up 3 ok");
    ASSERT_TRUE(peer_wait_until([&] { return logged("TVMenu = 21, IR_KEY = 0x51"); }, 10000));
    peer.say("keys down");
    EXPECT_TRUE(peer_wait_until([&] { return logged("TVMenu = 24, IR_KEY = 0x1d"); }, 10000)) << kvod.err();
    EXPECT_TRUE(shows([](const TvPicture& found) { return found.has(90, 70, 300, 102, is_blue); }));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
