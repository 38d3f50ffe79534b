// The whole machine on the generated 3-D skin with a USB disk holding an add list and its two
// songs: the operator opens the touch setup, goes to the add and delete songs tab, chooses batch
// add, walks the chooser to the list and confirms; the songs are copied to the song drive and
// recorded there, and the setup is left.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/peers/peer_panel.h"
#include "support/test_media.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"
#include "tools/skin_setup_layout.h"

namespace fs = std::filesystem;
using namespace setup_layout;

namespace {
constexpr uint32_t kKeyFace = 0xFF37474F;

bool face_at(const std::string& png, const Area& a, uint32_t colour) { return shown_at(png, a.x + 12, a.y + 8) == colour; }

std::string add_record(const std::string& no) {
    std::string r = no;
    r.resize(63, ' ');
    return r + "\r\n";
}

void write(const std::string& root, const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(root + path).parent_path());
    FILE* f = fopen((root + path).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

TEST(BatchAddMachine, SongsOnAUsbDiskReachTheSongDriveThroughTheTouchSetup) {
    const std::string root = root_with_3d_skin();
    const std::string fonts = root + "/mnt/vod_tolm/font";
    fs::create_directories(fonts);
    ASSERT_EQ(system((std::string(KVOD_MAKE_FONTS) + " " + fonts + " fnt32chs.txt > /dev/null").c_str()), 0);
    // Drive 1 the song drive, drive 2 a USB disk (no song list) with the add list and its songs.
    write(root, "/proc/partitions",
          "major minor  #blocks  name\n\n   8        0  976762584 sda\n   8        1  976760832 sda1\n"
          "   8       16   15000000 sdb\n   8       17   14999000 sdb1\n");
    const std::string mtab = "/dev/sda1 /mnt/net1 fuseblk rw,relatime 0 0\n/dev/sdb1 /mnt/net2 vfat rw,relatime 0 0\n";
    write(root, "/etc/mtab", mtab);
    write(root, "/proc/mounts", mtab);
    write(root, "/tmp/mount_count", "2");
    write(root, "/mnt/net1/vod_tolm/song_vexo.txt", "");
    write(root, "/mnt/net2/add_song.txt", add_record("12345") + add_record("12346"));
    fs::create_directories(root + "/mnt/net2");
    fs::copy_file(media_path("mpeg2_ps.mpg"), root + "/mnt/net2/12345.mpg");
    fs::copy_file(media_path("mpeg2_ps.mpg"), root + "/mnt/net2/12346.MPG");

    PeerPanel panel(root);
    ASSERT_EQ(panel.start(), 0);
    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000));
    ASSERT_TRUE(kvod.wait_for_log("render_mode=10", 30000));
    Snapshots snaps{kvod};
    const auto stop = [&](const char* what) {
        kvod.signal(SIGTERM);
        kvod.wait();
        return std::string(what) + "; " + kvod.scratch() + "\n" + kvod.err().substr(0, 20000);
    };
    const std::string missing = open_touch_setup_home(panel, snaps, "machine-batch");
    ASSERT_EQ(missing, "") << stop(missing.c_str());
    tap(panel, tab_option(2).cx(), tab_option(2).cy());
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return face_at(png, kBatchAdd, kKeyFace); },
                            "machine-batch-tab.png", 10))
        << stop("no add and delete songs tab");
    tap(panel, kBatchAdd.cx(), kBatchAdd.cy());
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return face_at(png, kChooserPrev, kKeyFace); },
                            "machine-batch-chooser.png", 10))
        << stop("no file chooser");
    tap(panel, chooser_row(0).cx(), chooser_row(0).cy());  // *:DISC0, the USB disk
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string&) { return true; }, "machine-batch-usb.png", 2));
    tap(panel, chooser_row(0).cx(), chooser_row(0).cy());  // the list, its only listed file
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string&) { return true; }, "machine-batch-picked.png", 2));
    tap(panel, kChooserConfirm.cx(), kChooserConfirm.cy());
    // The copy screen, then the tab again once the batch has ended and the catalogue reloaded.
    snaps.until([](int) {}, [](const std::string& png) { return face_at(png, kBatchBack, kKeyFace); },
                "machine-batch-copy.png", 5);
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return face_at(png, kBatchAdd, kKeyFace); },
                            "machine-batch-done.png", 60))
        << stop("the batch did not end");
    tap(panel, kTabExit.cx(), kTabExit.cy());
    const std::string media = read_host_file(media_path("mpeg2_ps.mpg"));
    EXPECT_EQ(read_host_file(root + "/mnt/net1/song/1/23/12345.mpg"), media);
    EXPECT_EQ(read_host_file(root + "/mnt/net1/song/1/23/12346.mpg"), media);
    EXPECT_EQ(read_host_file(root + "/mnt/net1/vod_tolm/song_vexo.txt"), add_record("12345") + add_record("12346"));
    EXPECT_EQ(read_host_file(root + "/mnt/net1/vod_tolm/NewAddSong.txt"), add_record("12345") + add_record("12346"));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}
}  // namespace
