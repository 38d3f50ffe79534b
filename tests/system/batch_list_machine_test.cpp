// The operator's batch tools of the TV setup on the running demo machine, with kvod-peer playing
// the remote, a USB stick and the optical drive: "Data Disc Add" walks the directory chooser to a
// folder of the stick and starts; the songs of its add list are copied to the song drive
// byte for byte, filed under their numbers and listed, and a guest orders one by number: it
// plays. "Delete by Data" with the folder's deletion list asks first, then takes them off the
// drive and out of the lists. Each batch ends on what it added, skipped or deleted until [Back],
// and the page comes back whole. With the stick gone and a disc in the drive, "Data Disc Add"
// adds from the disc; with the stick back, the disc step that follows its chooser says the disc
// has no deletion list in words of its own, and the page comes back whole.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "support/test_media.h"
#include "support/test_pictures.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"
#include "system/usb_disks.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kFolder = "/mnt/net2/songs";     // on the stick, once plugged
constexpr const char* kDiscImage = "/disc-image";      // the disc's folder, in the machine root
constexpr const char* kDiscStep = "txt_path = [/mnt/cdrom/";  // the disc step found no list
constexpr size_t kBigBytes = 32u << 20;                // two hundred and fifty-six copy chunks
constexpr size_t kSmallBytes = 3u << 20;
// The stick's songs: a big file under an upper-case suffix, a clip, and a smaller file.
const char* const kStickSongs[] = {"76543201", "76543202", "76543203"};
const char* const kDiscSong = "76543211";

bool is_white(uint32_t p) { return tv_channel(p, 16) > 0xF0 && tv_channel(p, 8) > 0xF0 && tv_channel(p, 0) > 0xF0; }
bool is_yellow(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) < 0x40; }

// A number the demo catalogue holds: the first of its five-digit list.
std::string g_listed;

std::string pattern(size_t n, unsigned seed) {
    std::string b(n, '\0');
    for (size_t i = 0; i < n; i++) b[i] = (char)((i * 131 + seed) >> 3);
    return b;
}

std::string add_record(const std::string& no) {
    std::string r = no + "11Batch song " + no.substr(5);  // type and language, then the name
    r.resize(171, ' ');
    return r + "\r\n";
}

void keep(const TvPicture& picture, const std::string& name) {
    EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), picture.px.data(), picture.w, picture.h), 0);
}

// The song disk mounted, the optical drive empty, the stick's folder and the disc's image.
void stick_and_disc(const TestRoot& root) {
    song_disk_mounted(root);
    plat_mknod("/dev/sr0", 'b', PLAT_CDROM_MAJOR, 0);
    g_listed = "000" + root.read("/mnt/vod_tolm/song_vexo.txt").substr(0, 5);
    const std::string folder = kFolder;
    root.write(folder + "/add_song_8.txt", add_record(g_listed) + add_record(kStickSongs[0]) +
                                               add_record(kStickSongs[1]) + add_record(kStickSongs[2]));
    root.write(folder + "/76543201.MPG", pattern(kBigBytes, 1));
    put_media(root, "mpeg2_ps.mpg", folder + "/76543202.mpg");
    root.write(folder + "/76543203.avi", pattern(kSmallBytes, 3));
    root.write(folder + "/del_song_8.txt", std::string(kStickSongs[0]) + "\r\n" + kStickSongs[1] + "\r\n" +
                                               kStickSongs[2] + "\r\n" + kStickSongs[1] + "\r\n");
    const std::string disc = kDiscImage;
    root.write(disc + "/add_song_8.txt", add_record(kDiscSong));
    put_media(root, "mpeg2_ps.mpg", disc + "/76543211.mpg");
}

std::string stored(const std::string& no, const char* suffix) {
    return "/mnt/net1/song/" + no.substr(0, 2) + "/" + no.substr(2, 2) + "/" + no.substr(4, 2) + "/" + no + "." + suffix;
}

bool listed(const TestRoot& root, const std::string& list, const std::string& no) {
    const std::string text = root.read(list);
    for (size_t at = 0; at + 8 <= text.size(); at += 173)
        if (text.compare(at, 8, no) == 0) return true;
    return false;
}

// The cursor row n of the add and delete songs page.
auto chosen(int n) {
    return [n](const TvPicture& page) { return page.has(140, 140 + 55 * (n - 1), 640, 188 + 55 * (n - 1), is_blue); };
}
// The chooser: its [Start] hint in yellow and the cursor's entry in blue on white.
bool chooser_hint(const TvPicture& page) { return page.has(192, 420, 420, 452, is_yellow); }
bool chooser(const TvPicture& page) { return chooser_hint(page) && page.has(192, 175, 330, 207, is_blue); }

// The setup menu's add and delete songs page, its cursor on item n.
bool add_del_item(TvDemo& m, int n) {
    if (!open_setup(m.peer, m.kvod) || !press_read(m.peer, m.kvod, "down ok")) return false;
    if (!m.tv.shows(chosen(1))) return false;
    for (int i = 1; i < n; i++)
        if (!press_read(m.peer, m.kvod, "down")) return false;
    return m.tv.shows(chosen(n));
}

// The add and delete songs page back whole, its cursor on item n: no red left of a notice over
// its items.
bool page_whole(TvDemo& m, int n) {
    return m.tv.shows([n](const TvPicture& page) { return chosen(n)(page) && !page.has(80, 140, 640, 410, is_red); });
}

// A batch's last page: it stays until [Back], then the page comes back whole.
void leave_result(TvDemo& m, const std::string& ended, const std::string& picture, int item) {
    ASSERT_TRUE(peer_wait_until([&] { return m.logged(ended); }, 60000)) << m.kvod.err();
    // Blue lines from y 175 and the yellow hint, no item of the page below them.
    const auto result = [](const TvPicture& page) {
        return page.has(100, 175, 620, 215, is_blue) && !page.has(100, 320, 620, 410, is_white) &&
               page.has(100, 420, 620, 452, is_yellow);
    };
    ASSERT_TRUE(m.tv.shows(result)) << m.kvod.err();
    keep(TvPicture(m.tv.take()), picture);
    ASSERT_TRUE(press_read(m.peer, m.kvod, "back")) << m.kvod.err();
    ASSERT_TRUE(page_whole(m, item)) << m.kvod.err();
    keep(TvPicture(m.tv.take()), picture.substr(0, picture.size() - 4) + "_page.png");
}

// Out of the setup menu to the guest's pages.
bool leave_setup(TvDemo& m) {
    const size_t from = m.kvod.err().size();
    if (!press_read(m.peer, m.kvod, "back back")) return false;
    return peer_wait_until([&] { return m.kvod.err().find("IR_KEY = 0x40,", from) != std::string::npos; }, 10000);
}

TEST(KvodBatchLists, SongsAddedFromAStickAndADiscAndDeletedByTheStickList) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", stick_and_disc);
    ASSERT_TRUE(m.idle());
    ASSERT_EQ(g_listed.size(), 8u) << "the demo catalogue's five-digit list";
    ASSERT_TRUE(plug_stick(m)) << m.kvod.err();
    const std::string table = "/mnt/vod_tolm/pad_song_vexo.txt", list8 = "/mnt/net1/vod_tolm/song_vexo_8.txt";
    for (const char* no : kStickSongs) ASSERT_FALSE(listed(m.root, list8, no)) << no;

    // "Data Disc Add": the chooser's top lists the stick as a disc.
    ASSERT_TRUE(add_del_item(m, 2)) << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(chooser)) << m.kvod.err();
    keep(TvPicture(m.tv.take()), "kvod_batch_chooser_top.png");
    // [Enter] on "*:U盘1": the stick's folders, "songs/" first; [Start] on it.
    ASSERT_TRUE(press_read(m.peer, m.kvod, "ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(chooser)) << m.kvod.err();
    keep(TvPicture(m.tv.take()), "kvod_batch_chooser_folder.png");
    ASSERT_TRUE(press_read(m.peer, m.kvod, "pause")) << m.kvod.err();

    // One listed song is in the catalogue already: the question counts down; [Delete] keeps it.
    const auto question = [](const TvPicture& page) {
        return page.has(80, 175, 100, 280, is_red) && page.has(570, 245, 630, 280, is_white);
    };
    ASSERT_TRUE(m.tv.shows(question)) << m.kvod.err();
    keep(TvPicture(m.tv.take()), "kvod_batch_overwrite_question.png");
    ASSERT_TRUE(press_read(m.peer, m.kvod, "delete")) << m.kvod.err();

    // Filed byte for byte under their numbers, listed, and loaded into the catalogue; the last
    // page counts them and the one kept.
    ASSERT_NO_FATAL_FAILURE(leave_result(m, "batch add from /mnt/net2/songs ended: 3 added, 1 skipped as in the library, 0 skipped without a "
                    "file, 0 failed", "kvod_batch_add_result.png", 2));
    ASSERT_TRUE(peer_wait_until([&] { return m.root.read(table).find(kStickSongs[2]) != std::string::npos; }, 60000))
        << m.kvod.err();
    EXPECT_EQ(m.root.read(stored(kStickSongs[0], "mpg")), pattern(kBigBytes, 1));
    EXPECT_EQ(m.root.read(stored(kStickSongs[1], "mpg")), read_host_file(media_path("mpeg2_ps.mpg")));
    EXPECT_EQ(m.root.read(stored(kStickSongs[2], "avi")), pattern(kSmallBytes, 3));
    for (const char* no : kStickSongs) {
        EXPECT_TRUE(listed(m.root, list8, no)) << no;
        EXPECT_NE(m.root.read("/mnt/net1/vod_tolm/NewAddSong_8.txt").find(no), std::string::npos) << no;
        EXPECT_NE(m.root.read(table).find(no), std::string::npos) << no;
    }
    EXPECT_EQ(m.root.read(list8).find(g_listed), std::string::npos) << "the song kept was listed again";
    for (const auto& e : fs::directory_iterator(m.root.host("/mnt/net1/song")))
        EXPECT_NE(e.path().filename().string().compare(0, 2, "s-"), 0) << "a temporary left: " << e.path();

    // A guest orders the clip by its number: it plays from the song drive.
    ASSERT_TRUE(leave_setup(m)) << m.kvod.err();
    ASSERT_TRUE(press_names(m.peer, m.kvod, "7 6 5 4 3 2 0 2 ok")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("g_play_path = " + stored(kStickSongs[1], "mpg")); }, 30000))
        << m.kvod.err();
    // The setup menu opens again once the short clip has ended and the idle playing is back.
    const size_t played = m.kvod.err().find("g_play_path = " + stored(kStickSongs[1], "mpg"));
    ASSERT_TRUE(peer_wait_until([&] { return m.kvod.err().find(kTvIdle, played) != std::string::npos; }, 60000))
        << m.kvod.err();

    // "Delete by Data" with the folder's deletion list (one number listed twice): it asks first;
    // [Back] deletes nothing.
    ASSERT_TRUE(add_del_item(m, 4)) << m.kvod.err();
    // [Start] with the cursor on the folder, or inside it (it holds no folder for the cursor).
    const auto to_question = [&](bool inside) {
        ASSERT_TRUE(press_read(m.peer, m.kvod, "ok")) << m.kvod.err();
        ASSERT_TRUE(m.tv.shows(chooser)) << m.kvod.err();
        ASSERT_TRUE(press_read(m.peer, m.kvod, "ok")) << m.kvod.err();
        ASSERT_TRUE(m.tv.shows(chooser)) << m.kvod.err();
        if (inside) {
            ASSERT_TRUE(press_read(m.peer, m.kvod, "ok")) << m.kvod.err();
            ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return chooser_hint(page) && !page.has(192, 175, 330, 207, is_blue); }))
                << m.kvod.err();
        }
        const size_t asked = count_of(m.kvod.err(), "batch delete asks: 3 listed, 3 in the library");
        ASSERT_TRUE(press_read(m.peer, m.kvod, "pause")) << m.kvod.err();
        ASSERT_TRUE(peer_wait_until(
            [&] { return count_of(m.kvod.err(), "batch delete asks: 3 listed, 3 in the library") > asked; }, 30000))
            << m.kvod.err();
        const auto question = [](const TvPicture& page) {
            return page.has(100, 175, 620, 215, is_blue) && page.has(100, 222, 620, 250, is_blue) &&
                   !page.has(100, 320, 620, 410, is_white) && page.has(100, 420, 620, 452, is_yellow);
        };
        ASSERT_TRUE(m.tv.shows(question)) << m.kvod.err();
    };
    ASSERT_NO_FATAL_FAILURE(to_question(false));
    keep(TvPicture(m.tv.take()), "kvod_batch_delete_question.png");
    ASSERT_TRUE(press_read(m.peer, m.kvod, "back")) << m.kvod.err();
    ASSERT_TRUE(page_whole(m, 4)) << m.kvod.err();
    for (const char* no : kStickSongs) EXPECT_TRUE(listed(m.root, list8, no)) << no;
    EXPECT_TRUE(m.root.exists(stored(kStickSongs[0], "mpg")));
    // Asked again from inside the folder and [Enter]: they go.
    ASSERT_NO_FATAL_FAILURE(to_question(true));
    ASSERT_TRUE(press_read(m.peer, m.kvod, "ok")) << m.kvod.err();
    // Each number found and its deletion, then the count for a second: a picture while they show,
    // when the host is quick enough to catch one.
    const auto counted = [](const TvPicture& page) {
        return page.has(140, 285, 640, 333, is_red) && page.has(180, 155, 400, 203, is_blue);
    };
    if (const TvShots::Shown shown = m.tv.first(counted, 5000)) keep(TvPicture(shown.png), "kvod_batch_delete_count.png");
    ASSERT_TRUE(peer_wait_until([&] { return !listed(m.root, list8, kStickSongs[2]); }, 60000)) << m.kvod.err();
    ASSERT_NO_FATAL_FAILURE(leave_result(m, "batch delete of /mnt/net2/songs/del_song_8.txt ended: 3 deleted, 0 not in the library",
                 "kvod_batch_delete_result.png", 4));
    for (const char* no : kStickSongs) {
        EXPECT_FALSE(listed(m.root, list8, no)) << no;
        EXPECT_EQ(m.root.read("/mnt/net1/vod_tolm/NewAddSong_8.txt").find(no), std::string::npos) << no;
        EXPECT_EQ(m.root.read(table).find(no), std::string::npos) << no;
    }
    EXPECT_FALSE(m.root.exists(stored(kStickSongs[0], "mpg")));
    EXPECT_FALSE(m.root.exists(stored(kStickSongs[1], "mpg")));
    EXPECT_FALSE(m.root.exists(stored(kStickSongs[2], "avi")));
    EXPECT_NE(m.root.read(table).find(g_listed), std::string::npos) << "a song not listed for deletion went";

    // The stick is taken out and a disc put in: "Data Disc Add" says there is no stick, then
    // adds from the disc.
    m.peer.say("disk unplug sdc1");
    ASSERT_TRUE(peer_wait_until([&] { return m.root.read("/tmp/mount_count") == "1"; }, 15000)) << m.kvod.err();
    m.peer.say("disc insert " + m.root.host(kDiscImage));
    ASSERT_TRUE(leave_setup(m)) << m.kvod.err();
    ASSERT_TRUE(add_del_item(m, 2)) << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "ok")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return listed(m.root, list8, kDiscSong); }, 60000)) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until(
        [&] { return m.logged("batch add from /mnt/cdrom ended: 1 added, 0 skipped as in the library"); }, 60000))
        << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "back")) << m.kvod.err();
    ASSERT_TRUE(page_whole(m, 2)) << m.kvod.err();

    // The stick back: "Delete by Data", its chooser left with [Back]; the disc step then finds no
    // deletion list on the disc, says so as the disc's, and the page comes back whole.
    ASSERT_TRUE(plug_stick(m)) << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "down down ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(chooser)) << m.kvod.err();
    const size_t disc_steps = count_of(m.kvod.err(), kDiscStep);
    ASSERT_TRUE(press_read(m.peer, m.kvod, "back")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return count_of(m.kvod.err(), kDiscStep) > disc_steps; }, 30000)) << m.kvod.err();
    if (const TvShots::Shown shown = m.tv.first(
            [](const TvPicture& page) { return page.has(80, 225, 640, 275, is_red) && page.has(100, 226, 620, 274, is_white); }, 5000))
        keep(TvPicture(shown.png), "kvod_batch_disc_without_list.png");
    ASSERT_TRUE(page_whole(m, 4)) << m.kvod.err();
    keep(TvPicture(m.tv.take()), "kvod_batch_disc_without_list_after.png");
    EXPECT_EQ(m.root.read(stored(kDiscSong, "mpg")), read_host_file(media_path("mpeg2_ps.mpg")));
    EXPECT_TRUE(peer_wait_until([&] { return m.root.read(table).find(kDiscSong) != std::string::npos; }, 30000));
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace
