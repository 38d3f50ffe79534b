// The operator deletes songs picked in the TV song lists on the running demo machine, with
// kvod-peer playing the remote and a USB stick: two song drives and the stick, three songs of a
// singer picked, deleted, exported and the tool left; the history then lists them.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <vector>

#include "platform/peers/peer_tablet.h"
#include "platform/peers/remote_keys.h"
#include "support/test_pictures.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"

namespace fs = std::filesystem;

namespace {
bool is_panel(uint32_t p) {
    return tv_channel(p, 16) < 0x20 && std::abs(tv_channel(p, 8) - 0x80) < 0x20 && std::abs(tv_channel(p, 0) - 0xC0) < 0x20;
}
bool is_black(uint32_t p) { return tv_channel(p, 16) < 0x20 && tv_channel(p, 8) < 0x20 && tv_channel(p, 0) < 0x20; }
bool is_yellow(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) < 0x40; }

void keep(TvShots& tv, const std::string& name) {
    TvPicture picture(tv.take());
    EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), picture.px.data(), picture.w, picture.h), 0);
}

bool keys(TvDemo& m, const std::string& names) { return press_read(m.peer, m.kvod, names); }

// The numbers of a song list: five-digit records of 65 bytes, eight-digit ones of 173.
std::set<std::string> numbers(const TestRoot& root, int drive) {
    std::set<std::string> out;
    const std::string dir = "/mnt/net" + std::to_string(drive) + "/vod_tolm/";
    const std::string five = root.read(dir + "song_vexo.txt"), eight = root.read(dir + "song_vexo_8.txt");
    for (size_t at = 0; at + 65 <= five.size(); at += 65) out.insert("000" + five.substr(at, 5));
    for (size_t at = 0; at + 173 <= eight.size(); at += 173) out.insert(eight.substr(at, 8));
    return out;
}

// The CR LF lines of a list, sorted.
std::multiset<std::string> lines(const std::string& text) {
    std::multiset<std::string> out;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            out.insert(text.substr(at));
            break;
        }
        out.insert(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// Files under dir whose names begin with the song's file name.
int media_of(const TestRoot& root, const std::string& drive_dir, const std::string& no) {
    const std::string name = no.compare(0, 3, "000") == 0 ? no.substr(3) : no;
    int n = 0;
    const fs::path dir = root.host(drive_dir + "/song");
    if (!fs::exists(dir)) return 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename().string().compare(0, name.size(), name) == 0) n++;
    return n;
}

// Drive 2, a second song drive: drive 1's song tree again (hard links) and an empty list;
// drive 3 will be the stick. The kernel lists the two song disks.
void two_song_drives(const TestRoot& root) {
    fs::create_directories(root.host("/mnt/net2/song"));
    fs::copy(root.host("/mnt/net1/song"), root.host("/mnt/net2/song"),
             fs::copy_options::recursive | fs::copy_options::create_hard_links);
    root.write("/mnt/net2/vod_tolm/song_vexo.txt", "");
    root.write("/mnt/net3/.keep", "");
    root.write("/proc/partitions",
               "major minor  #blocks  name\n\n   8        0  976762584 sda\n   8        1  976760832 sda1\n"
               "   8       16  976762584 sdb\n   8       17  976760832 sdb1\n");
    const std::string mtab = "/dev/sda1 /mnt/net1 fuseblk rw,relatime 0 0\n/dev/sdb1 /mnt/net2 fuseblk rw,relatime 0 0\n";
    root.write("/etc/mtab", mtab);
    root.write("/proc/mounts", mtab);
    root.write("/tmp/mount_count", "2");
}

// The setup, its password, 增删歌曲 (the second item of the menu) and the cursor on the page's
// third item, 智能删歌: the page opens on its second item, the first (the disc) being grey, as the
// demo has no drive.
const auto chosen = [](int n) {
    return [n](const TvPicture& page) { return page.has(140, 140 + 55 * (n - 1), 640, 188 + 55 * (n - 1), is_blue); };
};
void to_smart_delete_item(TvDemo& m) {
    ASSERT_TRUE(keys(m, "setup")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(90, 90, 110, 110, is_panel); }));
    ASSERT_TRUE(keys(m, "5 9 2 0 1 8 ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(chosen(1))) << m.kvod.err();
    ASSERT_TRUE(keys(m, "down")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(chosen(2))) << m.kvod.err();
    ASSERT_TRUE(keys(m, "ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(80, 420, 640, 460, is_gold); })) << m.kvod.err();
    ASSERT_TRUE(keys(m, "down")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(chosen(3))) << m.kvod.err();
}

TEST(KvodListDelete, PickedSongsAreDeletedExportedToTheStickAndRemembered) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", two_song_drives);
    ASSERT_TRUE(m.idle());
    m.peer.say("disk plug sdc1 vfat");
    ASSERT_TRUE(peer_wait_until([&] { return m.root.read("/tmp/mount_count") == "3"; }, 15000)) << m.kvod.err();
    const std::set<std::string> before = numbers(m.root, 1);
    const std::string history5 = "/mnt/net1/vod_tolm/del_historylist.txt",
                      history8 = "/mnt/net1/vod_tolm/del_historylist_8.txt";

    ASSERT_NO_FATAL_FAILURE(to_smart_delete_item(m));
    // "Smart Delete": the deletion menu.
    const auto menu = [](const TvPicture& page) {
        return !page.has(80, 420, 640, 460, is_gold) && page.has(100, 130, 200, 170, is_panel) &&
               !page.has(80, 335, 640, 374, is_red);
    };
    ASSERT_TRUE(keys(m, "ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(menu)) << m.kvod.err();
    keep(m.tv, "kvod_list_delete_menu.png");
    // An empty history: "Null list" until [Back].
    ASSERT_TRUE(keys(m, "3")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(280, 205, 440, 238, is_red); })) << m.kvod.err();
    keep(m.tv, "kvod_list_delete_null_list.png");
    ASSERT_TRUE(keys(m, "back")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(menu)) << m.kvod.err();

    // Picking: the count line and the hint, the help box and back.
    const auto picking = [](const TvPicture& page) {
        return page.has(80, 340, 640, 370, is_red) && page.has(80, 380, 640, 410, is_yellow) &&
               !page.has(96, 131, 100, 330, is_black);
    };
    ASSERT_TRUE(keys(m, "1")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(picking)) << m.kvod.err();
    ASSERT_TRUE(keys(m, "vocal")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(96, 131, 100, 330, is_black); })) << m.kvod.err();
    keep(m.tv, "kvod_list_delete_help.png");
    ASSERT_TRUE(keys(m, "back")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(picking)) << m.kvod.err();
    // A singer's songs, three of them picked: struck out.
    ASSERT_TRUE(keys(m, "1 8 1")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("SongListCount = 4"); }, 10000)) << m.kvod.err();
    const auto struck = [](int rows) {
        return [rows](const TvPicture& page) {
            for (int r = 0; r < 4; r++)
                if (page.has(200, 139 + 35 * r, 470, 141 + 35 * r, is_red) != (r < rows)) return false;
            return true;
        };
    };
    for (int r = 1; r <= 3; r++) {
        ASSERT_TRUE(keys(m, std::to_string(r))) << m.kvod.err();
        ASSERT_TRUE(m.tv.shows(struck(r))) << m.kvod.err();
    }
    // The process menu, then the picked list with one song chosen for removal and unchosen.
    // The process menu has no list rows (their numbers are blue); it is drawn once the space is counted.
    const auto list_rows = [](const TvPicture& page) { return page.has(100, 127, 130, 160, is_blue); };
    const auto process = [&](const TvPicture& page) {
        return page.has(330, 83, 480, 115, is_yellow) && !list_rows(page) && page.has(80, 380, 640, 410, is_yellow);
    };
    const auto counted = [&] { return m.logged("picked songs take"); };
    ASSERT_TRUE(keys(m, "next")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until(counted, 10000)) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(process)) << m.kvod.err();
    keep(m.tv, "kvod_list_delete_process.png");
    // The menu names itself in the tool's title band, where no half of the tool's red title is
    // left beside it.
    EXPECT_FALSE(TvPicture(m.tv.take()).has(80, 75, 330, 133, is_red));
    ASSERT_TRUE(keys(m, "1")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(list_rows)) << m.kvod.err();
    ASSERT_TRUE(keys(m, "2")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(140, 174, 410, 176, is_red); })) << m.kvod.err();
    keep(m.tv, "kvod_list_delete_picked.png");
    EXPECT_FALSE(TvPicture(m.tv.take()).has(80, 75, 330, 133, is_red));
    ASSERT_TRUE(keys(m, "2")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return !page.has(140, 174, 410, 176, is_red); })) << m.kvod.err();
    ASSERT_TRUE(keys(m, "back")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(process)) << m.kvod.err();

    // '2' deletes: [Start], then [Back] on the finish text. The count line's warning not to
    // switch off stands while it asks, and goes once the deletion is over.
    ASSERT_TRUE(keys(m, "2")) << m.kvod.err();
    // The count line's words: where its white strokes are (the video may show through the rest).
    const auto white = [](uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) > 0xE0; };
    const auto count_line = [&](const TvPicture& page) {
        std::vector<bool> words;
        for (int y = 336; y < 374; y++)
            for (int x = 82; x < 638; x++) words.push_back(white(page.at(x, y)));
        return words;
    };
    // The question drawn whole: the box, the count line's white words on red, the hint.
    std::vector<bool> asking;
    ASSERT_TRUE(m.tv.shows([&](const TvPicture& page) {
        const bool whole = page.has(141, 126, 579, 135, is_black) && page.has(80, 340, 640, 370, is_red) &&
                           page.has(264, 341, 460, 369, white) && page.has(80, 380, 640, 410, is_yellow);
        if (whole) asking = count_line(page);
        return whole;
    })) << m.kvod.err();
    ASSERT_TRUE(keys(m, "pause")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("media of 3 picked songs deleted"); }, 10000)) << m.kvod.err();
    EXPECT_TRUE(m.tv.shows([&](const TvPicture& page) {
        return page.has(141, 182, 579, 190, is_black) && page.has(80, 340, 640, 370, is_red) &&
               count_line(page) != asking;
    })) << "the warning not to switch off stayed";
    keep(m.tv, "kvod_list_delete_done.png");
    // Records and media go together: the lists have lost the songs with their files.
    EXPECT_EQ(numbers(m.root, 1).size() + 3, before.size());
    ASSERT_TRUE(keys(m, "back")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(process)) << m.kvod.err();
    keep(m.tv, "kvod_list_delete_process_after.png");
    // '2' now exports to the stick.
    ASSERT_TRUE(keys(m, "2")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("deletion lists copied to /mnt/net3"); }, 10000)) << m.kvod.err();
    // The way out is drawn after the log's line, its words from x 248 on the yellow bar (the
    // busy words before it begin further right).
    EXPECT_TRUE(m.tv.shows([](const TvPicture& page) {
        return page.has(248, 379, 262, 411, [](uint32_t c) { return tv_channel(c, 0) > 0x80 || tv_channel(c, 16) < 0x80; });
    })) << m.kvod.err();
    keep(m.tv, "kvod_list_delete_export.png");
    ASSERT_TRUE(keys(m, "back")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(process)) << m.kvod.err();
    // Leaving: the lists stay without the songs, the add and delete page returns.
    ASSERT_TRUE(keys(m, "back")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return numbers(m.root, 1).size() + 3 == before.size(); }, 15000)) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(80, 420, 640, 460, is_gold); })) << m.kvod.err();

    std::set<std::string> gone;
    for (const auto& no : before)
        if (numbers(m.root, 1).count(no) == 0) gone.insert(no);
    ASSERT_EQ(gone.size(), 3u);
    std::string list5, list8;
    int fives = 0, eights = 0;
    for (const auto& no : gone) {
        for (const char* drive : {"/mnt/net1", "/mnt/net2"}) EXPECT_EQ(media_of(m.root, drive, no), 0) << drive << " " << no;
        if (no.compare(0, 3, "000") == 0) {
            list5 += no.substr(3) + "\r\n";
            fives++;
        } else {
            list8 += no + "\r\n";
            eights++;
        }
    }
    // The lists name the songs in catalogue order.
    EXPECT_EQ(lines(m.root.read("/mnt/net3/del_song.txt")), lines(list5));
    EXPECT_EQ(lines(m.root.read("/mnt/net3/del_song_8.txt")), lines(list8));
    EXPECT_FALSE(m.root.exists("/mnt/net1/vod_tolm/del_song.txt"));
    EXPECT_EQ(m.root.read(history5).size(), 65u * fives);
    EXPECT_EQ(m.root.read(history8).size() % 173, 0u);
    EXPECT_GE(m.root.read(history8).size(), 173u * eights);

    keep(m.tv, "kvod_list_delete_left.png");
    // The history page lists them: "Smart Delete" is still the chosen item.
    ASSERT_TRUE(m.tv.shows(chosen(3))) << m.kvod.err();
    ASSERT_TRUE(keys(m, "ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(menu)) << m.kvod.err();
    ASSERT_TRUE(keys(m, "3")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) {
        return page.has(80, 340, 640, 370, is_red) && page.has(80, 380, 640, 410, is_yellow);
    })) << m.kvod.err();
    keep(m.tv, "kvod_list_delete_history.png");
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace

// A song the tool deleted, still in the tool: a tablet's order of it is refused as a song the
// machine does not have (status 1, an error line), not taken to be dropped once the setup is left,
// and the inquiry does not list it.
TEST(KvodListDelete, ASongDeletedInTheToolIsNoLongerTaken) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt");
    ASSERT_TRUE(m.idle());
    PeerTablet tablet(m.root.dir(), 3);
    ASSERT_TRUE(tablet.ok());
    const std::set<std::string> before = numbers(m.root, 1);
    ASSERT_NO_FATAL_FAILURE(to_smart_delete_item(m));
    ASSERT_TRUE(keys(m, "ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) {
        return !page.has(80, 420, 640, 460, is_gold) && page.has(100, 130, 200, 170, is_panel);
    })) << m.kvod.err();
    // One song of a singer picked, then deleted.
    ASSERT_TRUE(keys(m, "1")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(80, 340, 640, 370, is_red); })) << m.kvod.err();
    ASSERT_TRUE(keys(m, "1 8 1")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("SongListCount = 4"); }, 10000)) << m.kvod.err();
    ASSERT_TRUE(keys(m, "1")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(200, 139, 470, 141, is_red); })) << m.kvod.err();
    ASSERT_TRUE(keys(m, "next")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("picked songs take"); }, 10000)) << m.kvod.err();
    ASSERT_TRUE(keys(m, "2")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(141, 126, 579, 135, is_black); })) << m.kvod.err();
    ASSERT_TRUE(keys(m, "pause")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("media of 1 picked songs deleted"); }, 10000)) << m.kvod.err();
    std::vector<std::string> gone;
    const std::set<std::string> after = numbers(m.root, 1);
    for (const std::string& no : before)
        if (after.count(no) == 0) gone.push_back(no);
    ASSERT_EQ(gone.size(), 1u);

    // Still in the tool: the order is refused and said in the log; the inquiry lists no song.
    using Bytes = PeerTablet::Bytes;
    Bytes order{1};
    order.insert(order.end(), gone[0].begin(), gone[0].end());
    EXPECT_EQ(tablet.request(242, order, 3000), (Bytes{0x07, 0x00, 0x8B, 0xF7, 0x01, 0x00, 0x01})) << m.kvod.err();
    EXPECT_TRUE(m.logged("tablet order of song " + gone[0] + " not taken: the song was deleted")) << m.kvod.err();
    const Bytes listed = tablet.request(243, {}, 3000);
    ASSERT_GE(listed.size(), 4u);
    EXPECT_EQ(std::string(listed.begin() + 4, listed.end()).find(gone[0]), std::string::npos);
    EXPECT_EQ(m.stop(), 0);
}
