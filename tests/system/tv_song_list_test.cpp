// A guest orders from the TV song list: the demo machine with kvod-peer playing the remote. The
// singer's list opens from the main menu, a row's digit orders its song: the row turns yellow,
// the bottom line confirms the number, and the song plays once the filler ends.
#include <gtest/gtest.h>

#include "platform/display/plat_png.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"

namespace {
const std::string kBuilt = "(player_build_chain): g_play_path = ";

struct TvPicture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    explicit TvPicture(const std::string& png) {
        peer_wait_until([&] { return plat_png_read(png.c_str(), &w, &h, &px) == 0 && !px.empty(); }, 10000);
    }
    uint32_t at(int x, int y) const {
        return px.empty() ? 0 : px[(size_t)(y * h / 480) * (size_t)w + (size_t)(x * w / 720)];
    }
    bool has(int x0, int y0, int x1, int y1, bool (*ink)(uint32_t)) const {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if (ink(at(x, y))) return true;
        return false;
    }
};
int channel(uint32_t argb, int shift) { return (int)((argb >> shift) & 0xFF); }
bool is_yellow(uint32_t p) { return channel(p, 16) > 0xD0 && channel(p, 8) > 0xD0 && channel(p, 0) < 0x40; }

void run(const std::string& command) { ASSERT_EQ(system(command.c_str()), 0) << command; }
}  // namespace

TEST(KvodTvSongList, ARowDigitOrdersItsSongWhichPlaysAfterTheFiller) {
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
    ASSERT_TRUE(peer_wait_until([&] { return logged(kBuilt + "/mnt/net1/song/1/20/1200"); }, 60000)) << kvod.err();

    peer.say("keys menu 1 8 1");
    ASSERT_TRUE(peer_wait_until([&] { return logged("SongListCount = 4"); }, 10000)) << kvod.err();
    // The list is in name order: the first row is the guest song 12345.
    peer.say("keys 1");
    ASSERT_TRUE(peer_wait_until([&] { return logged("TVMenu = 181, IR_KEY = 0x31"); }, 10000)) << kvod.err();
    bool confirmed = false;
    for (int tries = 0; tries < 20 && !confirmed; tries++) {
        const std::string png = snapshot();
        const TvPicture tv(png);
        if (getenv("KVOD_KEEP_SNAPSHOT")) system(("cp " + png + " /tmp/tv_song_list.png").c_str());
        confirmed = tv.has(83, 75, 400, 107, is_yellow) && tv.has(60, 300, 460, 332, is_yellow);
    }
    EXPECT_TRUE(confirmed) << "row 1 and the bottom line in yellow";
    EXPECT_TRUE(peer_wait_until([&] { return logged(kBuilt + "/mnt/net1/song/1/23/12345.mpg"); }, 20000))
        << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
