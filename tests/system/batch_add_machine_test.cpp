// The whole machine on the generated 3-D skin with a USB disk holding an add list and its two
// songs: the operator opens the touch setup, goes to the add and delete songs tab, chooses batch
// add, walks the chooser to the list and confirms; the songs are copied to the song drive and
// recorded there, the setup is left, and a guest orders one of them with the remote: it plays.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/peers/peer_panel.h"
#include "platform/peers/remote_keys.h"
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

// Sends the remote's keys one by one, each again (up to three times) until the machine logs
// that it took it: a key that comes while a screen still draws is dropped, as on the board.
bool keys_taken(PeerPanel& panel, KvodProcess& kvod, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const int code = remote_key_code(name);
        char taken[32];
        snprintf(taken, sizeof taken, "IR_KEY = 0x%02x, ", code);
        bool ok = false;
        for (int tries = 0; tries < 3 && !ok; tries++) {
            const size_t from = kvod.err().size();
            if (panel.send_remote_key((uint8_t)code) != 0) return false;
            ok = peer_wait_until([&] { return kvod.err().find(taken, from) != std::string::npos; }, 5000);
        }
        if (!ok) return false;
    }
    return true;
}

void write(const std::string& root, const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(root + path).parent_path());
    FILE* f = fopen((root + path).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// Drive 1 the song drive, drive 2 a USB disk (no song list); the data directory's list.
void song_drive_and_stick(const std::string& root) {
    write(root, "/proc/partitions",
          "major minor  #blocks  name\n\n   8        0  976762584 sda\n   8        1  976760832 sda1\n"
          "   8       16   15000000 sdb\n   8       17   14999000 sdb1\n");
    const std::string mtab = "/dev/sda1 /mnt/net1 fuseblk rw,relatime 0 0\n/dev/sdb1 /mnt/net2 vfat rw,relatime 0 0\n";
    write(root, "/etc/mtab", mtab);
    write(root, "/proc/mounts", mtab);
    write(root, "/tmp/mount_count", "2");
    write(root, "/mnt/vod_tolm/song_vexo.txt", "");
}

TEST(BatchAddMachine, SongsOnAUsbDiskReachTheSongDriveThroughTheTouchSetup) {
    const std::string root = root_with_3d_skin();
    ASSERT_TRUE(make_touch_fonts(root));
    // Drive 1 the song drive, drive 2 a USB disk (no song list) with the add list and its songs.
    // Drive 1's lists: the data directory, which the machine also names "/mnt/net1/vod_tolm".
    song_drive_and_stick(root);
    // 13005's media file is missing: it is skipped, and the end of the batch says so.
    write(root, "/mnt/net2/add_song.txt", add_record("12345") + add_record("13005") + add_record("12346"));
    fs::create_directories(root + "/mnt/net2");
    fs::copy_file(media_path("mpeg2_ps.mpg"), root + "/mnt/net2/12345.mpg");
    fs::copy_file(media_path("mpeg2_ps.mpg"), root + "/mnt/net2/12346.MPG");

    ThreeDMachine m(root);
    ASSERT_TRUE(m.ready()) << m.stop("not ready");
    PeerPanel& panel = m.panel;
    KvodProcess& kvod = m.kvod;
    Snapshots snaps{kvod};
    const auto stop = [&](const std::string& what) { return m.stop(what); };
    const std::string missing = open_touch_setup_home(panel, snaps, "machine-batch");
    ASSERT_EQ(missing, "") << stop(missing);
    tap(panel, tab_option(2).cx(), tab_option(2).cy());
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return face_at(png, kBatchAdd, kKeyFace); },
                            "machine-batch-tab.png", 10))
        << stop("no add and delete songs tab");
    tap(panel, kBatchAdd.cx(), kBatchAdd.cy());
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return face_at(png, kChooserPrev, kKeyFace); },
                            "machine-batch-chooser.png", 10))
        << stop("no file chooser");
    tap(panel, chooser_row(0).cx(), chooser_row(0).cy());  // *:U盘1, the USB disk
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string&) { return true; }, "machine-batch-usb.png", 2));
    tap(panel, chooser_row(0).cx(), chooser_row(0).cy());  // the list, its only listed file
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string&) { return true; }, "machine-batch-picked.png", 2));
    tap(panel, kChooserConfirm.cx(), kChooserConfirm.cy());
    // The copy screen; once the batch has ended and the catalogue reloaded it says what was added
    // and what was skipped and why, until the operator leaves it for the tab.
    snaps.until([](int) {}, [](const std::string& png) { return face_at(png, kBatchBack, kKeyFace); },
                "machine-batch-copy.png", 5);
    ASSERT_TRUE(kvod.wait_for_log("batch add of /mnt/net2/add_song.txt ended: 2 added, 0 skipped as in the library, "
                                  "1 skipped without a file, 0 failed",
                                  60000))
        << stop("the batch did not end");
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return text_in(png, kBatchIndex); },
                            "machine-batch-done.png", 10))
        << stop("no result");
    EXPECT_TRUE(face_at(snaps.last, kBatchBack, kKeyFace)) << "the result stays until the operator leaves";
    EXPECT_FALSE(face_at(snaps.last, kBatchAdd, kKeyFace));
    tap(panel, kBatchBack.cx(), kBatchBack.cy());
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return face_at(png, kBatchAdd, kKeyFace); },
                            "machine-batch-tab-again.png", 10))
        << stop("back did not leave the result");
    tap(panel, kTabExit.cx(), kTabExit.cy());
    const std::string media = read_host_file(media_path("mpeg2_ps.mpg"));
    const std::string both = add_record("12345") + add_record("12346");
    EXPECT_EQ(read_host_file(root + "/mnt/net1/song/1/23/12345.mpg"), media);
    EXPECT_EQ(read_host_file(root + "/mnt/net1/song/1/23/12346.mpg"), media);
    EXPECT_EQ(read_host_file(root + "/mnt/net1/vod_tolm/song_vexo.txt"), both);
    EXPECT_EQ(read_host_file(root + "/mnt/net1/vod_tolm/NewAddSong.txt"), both);
    // The lists the catalogue loads are those same lists, and the reload took both songs in.
    EXPECT_EQ(read_host_file(root + "/mnt/vod_tolm/song_vexo.txt"), both);
    const std::string table = read_host_file(root + "/mnt/vod_tolm/pad_song_vexo.txt");
    EXPECT_NE(table.find("00012345"), std::string::npos);
    EXPECT_NE(table.find("00012346"), std::string::npos);
    // A guest orders the first with the remote: it plays from the song drive.
    ASSERT_TRUE(keys_taken(panel, kvod, {"1", "2", "3", "4", "5", "ok"})) << stop("a key never taken");
    EXPECT_TRUE(kvod.wait_for_log("(player_build_chain): g_play_path = /mnt/net1/song/1/23/12345.mpg", 30000))
        << stop("the added song never played");
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}
}  // namespace

namespace {
// The song drive has 2050 MB free, of which the data directory on it takes a little at start:
// more than a batch starts with, too little for a 3 MB song and the 2 GiB a drive keeps. The songs of the stick's list go onto the stick itself, and the end
// of the batch says so. The stick now holds a song list of its own; batch add still opens the
// chooser on it.
TEST(BatchAddMachine, SongsThatWentOntoTheListsOwnDiskAreSaidAndTheDiskIsStillOffered) {
    const std::string root = root_with_3d_skin();
    ASSERT_TRUE(make_touch_fonts(root));
    song_drive_and_stick(root);
    const std::string song(3u << 20, '\x5a');
    write(root, "/mnt/net2/add_song.txt", add_record("12345") + add_record("12346"));
    write(root, "/mnt/net2/12345.mpg", song);
    write(root, "/mnt/net2/12346.mpg", song);

    ThreeDMachine m(root, {"--disk-space", "/mnt/net1:2050:100000"});
    ASSERT_TRUE(m.ready()) << m.stop("not ready");
    PeerPanel& panel = m.panel;
    KvodProcess& kvod = m.kvod;
    Snapshots snaps{kvod};
    const auto stop = [&](const std::string& what) { return m.stop(what); };
    const std::string missing = open_touch_setup_home(panel, snaps, "machine-own-disk");
    ASSERT_EQ(missing, "") << stop(missing);
    tap(panel, tab_option(2).cx(), tab_option(2).cy());
    const auto on_tab = [](const std::string& png) { return face_at(png, kBatchAdd, kKeyFace); };
    const auto on_chooser = [](const std::string& png) { return face_at(png, kChooserPrev, kKeyFace); };
    ASSERT_TRUE(snaps.until([](int) {}, on_tab, "machine-own-disk-tab.png", 10)) << stop("no add and delete songs tab");
    // Batch add, the disk, its list, confirm.
    const auto pick_list = [&](const char* name) {
        tap(panel, kBatchAdd.cx(), kBatchAdd.cy());
        ASSERT_TRUE(snaps.until([](int) {}, on_chooser, name, 10)) << stop("no file chooser");
        tap(panel, chooser_row(0).cx(), chooser_row(0).cy());
        ASSERT_TRUE(snaps.until([](int) {}, [](const std::string&) { return true; }, "machine-own-disk-usb.png", 2));
        tap(panel, chooser_row(0).cx(), chooser_row(0).cy());
        ASSERT_TRUE(snaps.until([](int) {}, [](const std::string&) { return true; }, "machine-own-disk-picked.png", 2));
        tap(panel, kChooserConfirm.cx(), kChooserConfirm.cy());
    };
    ASSERT_NO_FATAL_FAILURE(pick_list("machine-own-disk-chooser.png"));
    ASSERT_TRUE(kvod.wait_for_log("batch add of /mnt/net2/add_song.txt ended: 2 added, 0 skipped as in the library, "
                                  "0 skipped without a file, 0 failed",
                                  60000))
        << stop("the batch did not end");
    EXPECT_TRUE(kvod.wait_for_log("2 of them on the list's own drive", 5000)) << stop("where they went is not said");
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return text_in(png, kBatchSpeed); },
                            "machine-own-disk-done.png", 10))
        << stop("no result");
    EXPECT_EQ(read_host_file(root + "/mnt/net2/song/1/23/12345.mpg"), song);
    EXPECT_EQ(read_host_file(root + "/mnt/net2/vod_tolm/song_vexo.txt"), add_record("12345") + add_record("12346"));
    EXPECT_FALSE(fs::exists(root + "/mnt/net1/song/1/23/12345.mpg"));
    tap(panel, kBatchBack.cx(), kBatchBack.cy());
    ASSERT_TRUE(snaps.until([](int) {}, on_tab, "machine-own-disk-tab-again.png", 10)) << stop("back did not leave");
    // The disk holds a song list now; batch add still opens the chooser on it.
    tap(panel, kBatchAdd.cx(), kBatchAdd.cy());
    ASSERT_TRUE(snaps.until([](int) {}, on_chooser, "machine-own-disk-chooser-again.png", 10))
        << stop("no file chooser for the disk that took songs");
    tap(panel, chooser_row(0).cx(), chooser_row(0).cy());  // *:U盘1: the disk's folders and its list
    ASSERT_TRUE(snaps.until([](int) {}, [](const std::string&) { return true; }, "machine-own-disk-usb-again.png", 2));
    tap(panel, kChooserBack.cx(), kChooserBack.cy());
    ASSERT_TRUE(snaps.until([](int) {}, on_tab, "machine-own-disk-tab-at-last.png", 10)) << stop("back did not leave");
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    fs::remove_all(root);
}
}  // namespace
