// Stored files rewritten whole on the running demo machine, with kvod-peer playing the remote:
// on a full data disk (kvod --disk-space) the TV pages that write files keep them whole and say
// so while a deletion still frees its songs in the room kept aside for it, and a batch delete
// from a stick cut by a power cut at several points, on a disk with room or a full one, leaves
// every listed song with its record and its file, or without both, once the next start has
// finished it.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "system/power_cut.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"
#include "system/usb_disks.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kList8 = "/mnt/net1/vod_tolm/song_vexo_8.txt";
constexpr const char* kJournal = "/mnt/vod_tolm/song_delete_journal.txt";
constexpr const char* kRoom = "/mnt/vod_tolm/song_delete_room.dat";
constexpr int kBatch = 150;  // a group of 100 and one of 50

bool is_yellow(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) < 0x40; }

// The cursor row n of a setup page.
auto chosen(int n) {
    return [n](const TvPicture& page) { return page.has(140, 140 + 55 * (n - 1), 640, 188 + 55 * (n - 1), is_blue); };
}

// The eight-digit numbers a list of 173-byte records holds (it lists some five-digit songs too).
std::vector<std::string> numbers_of(const std::string& list) {
    std::vector<std::string> out;
    for (size_t at = 0; at + 173 <= list.size(); at += 173)
        if (list.compare(at, 3, "000") != 0) out.push_back(list.substr(at, 8));
    return out;
}

// Every file under the song tree of drive 1 by the eight-digit song number its name holds.
std::map<std::string, std::vector<std::string>> media_by_number(const TestRoot& root) {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& e : fs::recursive_directory_iterator(root.host("/mnt/net1/song"))) {
        if (!e.is_regular_file()) continue;
        const std::string stem = e.path().filename().string().substr(0, e.path().filename().string().find('.'));
        out[stem.size() == 5 ? "000" + stem : stem].push_back(e.path().string());
    }
    return out;
}

// The songs' state on disk: for each, whether the long list holds its record and whether a file
// of it is there.
struct SongState {
    bool listed, filed;
};
std::vector<SongState> states(const TestRoot& root, const std::vector<std::string>& songs,
                              const std::map<std::string, std::vector<std::string>>& files) {
    const std::string list = root.read(kList8);
    std::vector<SongState> out;
    for (const std::string& no : songs) {
        bool listed = false, filed = false;
        for (size_t at = 0; at + 173 <= list.size() && !listed; at += 173) listed = list.compare(at, 8, no) == 0;
        for (const std::string& f : files.at(no)) filed = filed || fs::exists(f);
        out.push_back({listed, filed});
    }
    return out;
}

// The song drive mounted, and a stick whose folder's deletion list names the first kBatch songs
// of the demo's long list.
void stick_with_delete_list(const TestRoot& root) {
    song_disk_mounted(root);
    std::string list;
    const std::vector<std::string> songs = numbers_of(root.read(kList8));
    for (int i = 0; i < kBatch && i < (int)songs.size(); i++) list += songs[(size_t)i] + "\r\n";
    root.write("/mnt/net2/songs/del_song_8.txt", list);
}

// The setup's add and delete songs page (it opens on its second item: the demo machine has no disc
// drive), its cursor on item n (2 and on).
bool add_del_item(PeerTool& peer, KvodProcess& kvod, TvShots& tv, int n) {
    if (!open_setup(peer, kvod) || !press_read(peer, kvod, "down ok")) return false;
    if (!tv.shows([](const TvPicture& page) { return page.has(80, 420, 640, 460, is_gold); })) return false;
    if (!tv.shows(chosen(2))) return false;
    for (int i = 2; i < n; i++)
        if (!press_read(peer, kvod, "down")) return false;
    return tv.shows(chosen(n));
}

struct CutPoint {
    const char* name;
    // When to cut, from the songs' states: the first kBatch are the list's, the first 100 of them
    // the first group.
    bool (*seen)(const std::vector<SongState>&);
    // The songs whose deletion the log names ("delete no = [...]", a group's numbers logged as
    // its deletion begins) before the cut is looked for: the machine runs at full speed up to
    // there, and only then in the short slices between looks.
    int named_before;
};

bool changed(const SongState& s) { return !s.listed || !s.filed; }

// The first change of each group: where a deletion that takes files and records apart leaves
// songs half gone.
const CutPoint kCuts[] = {
    {"AsTheFirstSongChanges", [](const std::vector<SongState>& s) { return changed(s[0]); }, 1},
    {"AsTheSecondGroupChanges", [](const std::vector<SongState>& s) {
         for (int i = 100; i < kBatch; i++)
             if (changed(s[(size_t)i])) return true;
         return false;
     },
     101},
};

void PrintTo(const CutPoint& cut, std::ostream* os) { *os << cut.name; }

class PowerCutDuringABatchDelete : public ::testing::TestWithParam<CutPoint> {};

TEST_P(PowerCutDuringABatchDelete, LeavesEverySongWithItsRecordAndItsFileOrWithoutBoth) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", stick_with_delete_list);
    ASSERT_TRUE(m.idle());
    const std::vector<std::string> all = numbers_of(m.root.read(kList8));
    ASSERT_GE(all.size(), (size_t)kBatch);
    const std::vector<std::string> songs(all.begin(), all.begin() + kBatch);
    const auto files = media_by_number(m.root);
    for (const std::string& no : songs) ASSERT_TRUE(files.count(no)) << no;
    ASSERT_TRUE(plug_stick(m)) << m.kvod.err();
    // "Delete by Data": the chooser, the stick, its folder, [Start]; the question, [Enter].
    ASSERT_TRUE(add_del_item(m.peer, m.kvod, m.tv, 4)) << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "ok ok pause")) << m.kvod.err();
    ASSERT_TRUE(m.kvod.wait_for_log("batch delete asks: 150 listed, 150 in the library", 30000)) << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "ok")) << m.kvod.err();
    const CutPoint& cut = GetParam();
    const auto named = [&] {
        const std::string log = m.kvod.err();
        int n = 0;
        for (size_t at = log.find("delete no = ["); at != std::string::npos; at = log.find("delete no = [", at + 1)) n++;
        return n;
    };
    ASSERT_TRUE(peer_wait_until([&] { return named() >= cut.named_before; }, 120000)) << m.kvod.err();
    ASSERT_TRUE(cut_when(m.kvod, [&] { return cut.seen(states(m.root, songs, files)); }, 60000))
        << "the point was never seen\n" << m.kvod.err();

    // The next start finishes what the cut left, or it had nothing to finish.
    KvodProcess again({"--root", m.root.dir(), "--snapshot-dir", "snaps"});
    ASSERT_TRUE(again.wait_for_log(kTvIdle, 90000)) << again.err();
    const std::vector<SongState> after = states(m.root, songs, files);
    for (size_t i = 0; i < songs.size(); i++) {
        EXPECT_EQ(after[i].listed, after[i].filed) << songs[i] << (after[i].listed ? " listed without its file" : " filed without its record");
    }
    EXPECT_FALSE(m.root.exists(kJournal));
    for (const auto& e : fs::directory_iterator(m.root.host("/mnt/vod_tolm")))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    again.signal(SIGTERM);
    EXPECT_EQ(again.wait(), 0) << again.err();
}

INSTANTIATE_TEST_SUITE_P(KvodBatchDelete, PowerCutDuringABatchDelete, ::testing::ValuesIn(kCuts),
                         [](const ::testing::TestParamInfo<CutPoint>& info) { return std::string(info.param.name); });

// The bytes the files of the data disk hold: drive 1's tree and the data folder, a file of two
// names once. What a cut leaves free on a full disk is what they no longer hold.
unsigned long long data_disk_bytes(const TestRoot& root) {
    std::set<std::pair<dev_t, ino_t>> seen;
    unsigned long long bytes = 0;
    for (const char* tree : {"/mnt/net1", "/mnt/vod_tolm"}) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root.host(tree), ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            struct stat st;
            if (lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && seen.insert({st.st_dev, st.st_ino}).second)
                bytes += (unsigned long long)st.st_size;
        }
    }
    return bytes;
}

// A root after a first start: the settings files the pages rewrite are written, and the room a
// deletion keeps aside is made on the data disk.
void first_start(const TestRoot& root) {
    PeerTool peer(root.dir());
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", root.dir()});
    ASSERT_TRUE(kvod.wait_for_log(kTvIdle, 90000)) << kvod.err();
    kvod.signal(SIGTERM);
    ASSERT_EQ(kvod.wait(), 0);
    ASSERT_TRUE(root.exists(kRoom));
}

// From the main menu of the setup (its cursor on item 4, the basic settings, when in_menu), else
// from the songs playing: the add and delete songs page, its third item, the smart delete; its
// number page: the number, OK.
void delete_by_number(PeerTool& peer, KvodProcess& kvod, TvShots& tv, const std::string& song, bool in_menu) {
    if (in_menu) {
        ASSERT_TRUE(press_read(peer, kvod, "up up ok")) << kvod.err();
        ASSERT_TRUE(tv.shows([](const TvPicture& page) { return page.has(80, 420, 640, 460, is_gold); })) << kvod.err();
        ASSERT_TRUE(tv.shows(chosen(2))) << kvod.err();
        ASSERT_TRUE(press_read(peer, kvod, "down")) << kvod.err();
        ASSERT_TRUE(tv.shows(chosen(3))) << kvod.err();
    } else {
        ASSERT_TRUE(add_del_item(peer, kvod, tv, 3)) << kvod.err();
    }
    ASSERT_TRUE(press_read(peer, kvod, "ok")) << kvod.err();
    ASSERT_TRUE(tv.shows([](const TvPicture& page) { return !page.has(80, 420, 640, 460, is_gold); })) << kvod.err();
    ASSERT_TRUE(press_read(peer, kvod, "5")) << kvod.err();
    ASSERT_TRUE(tv.shows([](const TvPicture& page) { return page.has(320, 175, 510, 220, is_yellow); })) << kvod.err();
    std::string digits;
    for (char d : song) digits += std::string(1, d) + " ";
    ASSERT_TRUE(press_read(peer, kvod, digits)) << kvod.err();
    ASSERT_TRUE(tv.shows([](const TvPicture& page) { return !page.has(320, 175, 510, 220, is_yellow); })) << kvod.err();
    ASSERT_TRUE(press_read(peer, kvod, "ok")) << kvod.err();
}

// A full data disk (drive 1 given no free space): leaving the public-play page and leaving the
// personalized message keep their files whole and log why at the error level; deleting a song by
// its number frees it in the room kept aside at the last start, and is refused, changing nothing,
// on a disk where none was kept; the machine plays on.
TEST(KvodFullDataDisk, PagesThatWriteKeepTheirFilesWholeAndADeletionFreesItsSongInTheRoomKept) {
    const struct {
        const char* what;
        bool room_kept;
    } cases[] = {{"the room kept at the last start", true}, {"no room kept", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestRoot root;
        ASSERT_TRUE(make_tv_demo_root(root, false, "fnt32chs.txt fnt48chs.txt"));
        first_start(root);
        if (!c.room_kept) fs::remove(root.host(kRoom));
        const std::vector<std::string> kept = {kList8, "/mnt/vod_tolm/public123456789_8.dat"};
        std::map<std::string, std::string> before;
        for (const std::string& f : kept) before[f] = root.read(f);
        const std::string song = numbers_of(root.read(kList8)).at(0);
        const auto files = media_by_number(root);
        PeerTool peer(root.dir());
        ASSERT_TRUE(peer.ready());
        KvodProcess kvod({"--root", root.dir(), "--snapshot-dir", "snaps", "--disk-space", "/mnt/net1:0:120"});
        TvShots tv(kvod);
        ASSERT_TRUE(kvod.wait_for_log(kTvIdle, 90000) && kvod.wait_for_log("enter main loop", 30000)) << kvod.err();

        if (c.room_kept) {
            // The main menu, the basic settings (its fourth item), the public-play page (their
            // third) and back.
            ASSERT_TRUE(open_setup(peer, kvod)) << kvod.err();
            ASSERT_TRUE(tv.shows(chosen(1))) << kvod.err();
            ASSERT_TRUE(press_read(peer, kvod, "down down down")) << kvod.err();
            ASSERT_TRUE(tv.shows(chosen(4))) << kvod.err();
            ASSERT_TRUE(press_read(peer, kvod, "ok down down ok")) << kvod.err();
            size_t from = kvod.log_size();
            ASSERT_TRUE(press_read(peer, kvod, "back")) << kvod.err();
            EXPECT_TRUE(kvod.wait_log(from, "can't replace /mnt/vod_tolm/public123456789_8.dat: ")) << kvod.since(from);
            EXPECT_EQ(root.read("/mnt/vod_tolm/public123456789_8.dat"), before["/mnt/vod_tolm/public123456789_8.dat"]);
            // The personalized message (the next item) left: its file is not made.
            ASSERT_TRUE(press_read(peer, kvod, "down ok")) << kvod.err();
            from = kvod.log_size();
            ASSERT_TRUE(press_read(peer, kvod, "back")) << kvod.err();
            EXPECT_TRUE(kvod.wait_log(from, "/mnt/vod_tolm/personalized123456789.txt")) << kvod.since(from);
            EXPECT_FALSE(root.exists("/mnt/vod_tolm/personalized123456789.txt"));
            ASSERT_TRUE(press_read(peer, kvod, "back")) << kvod.err();
            ASSERT_TRUE(tv.shows(chosen(4))) << kvod.err();
        }

        const size_t from = kvod.log_size();
        delete_by_number(peer, kvod, tv, song, c.room_kept);
        if (c.room_kept) {
            EXPECT_TRUE(kvod.wait_log(from, "the room kept on drive 1 given up for a deletion")) << kvod.since(from);
            EXPECT_TRUE(kvod.wait_log(from, "delete media of [" + song + "]")) << kvod.since(from);
        } else {
            EXPECT_TRUE(kvod.wait_log(from, "1 song(s) not deleted: ")) << kvod.since(from);
        }
        // Back on the number page: the song is gone whole, or keeps its record and its file.
        ASSERT_TRUE(tv.shows([](const TvPicture& page) { return page.has(320, 175, 510, 220, is_yellow); })) << kvod.err();
        const std::vector<SongState> now = states(root, {song}, files);
        EXPECT_EQ(now[0].listed, !c.room_kept);
        EXPECT_EQ(now[0].filed, !c.room_kept);
        if (!c.room_kept) {
            EXPECT_EQ(root.read(kList8), before[kList8]);
            EXPECT_EQ(kvod.since(from).find("delete media of ["), std::string::npos) << kvod.since(from);
        }
        kvod.signal(SIGTERM);
        EXPECT_EQ(kvod.wait(), 0) << kvod.err();
        EXPECT_TRUE(no_fault_in(kvod.err()));
    }
}

// A batch delete on a full data disk cut by the power at each of its steps: as the room kept
// aside is given up, as the journal goes down, as the first song changes and once the room is
// made again. The next start, on the disk as full as the cut left it, leaves every song with its record
// and its file or without both, keeps the room again, and says a deletion it finished once on the
// TV.
struct FullDiskCut {
    const char* name;
    bool (*seen)(const TestRoot&, const std::vector<SongState>&);
};

// The demo's songs share one clip under many names, so deleting one frees nothing; the batch's
// songs get media files of their own, as a machine's songs have, whose bytes their deletion frees.
void own_media(const TestRoot& root) {
    const std::vector<std::string> songs = numbers_of(root.read(kList8));
    const auto files = media_by_number(root);
    for (int i = 0; i < kBatch && i < (int)songs.size(); i++)
        for (const std::string& f : files.at(songs[(size_t)i])) {
            fs::remove(f);
            std::ofstream(f, std::ios::binary) << std::string(64 * 1024, 'm');
        }
}

const FullDiskCut kFullDiskCuts[] = {
    {"AsTheRoomIsGivenUp", [](const TestRoot& root, const std::vector<SongState>&) { return !root.exists(kRoom); }},
    {"AsTheJournalGoesDown", [](const TestRoot& root, const std::vector<SongState>&) { return root.exists(kJournal); }},
    {"AsTheFirstSongChanges", [](const TestRoot&, const std::vector<SongState>& s) { return changed(s[0]); }},
    // Its temporary lasts too short a time to be seen reliably: the first moment after it took
    // its name, the first group done (the second one's deletion finds room without it).
    {"AfterTheRoomIsMadeAgain", [](const TestRoot& root, const std::vector<SongState>& s) {
         return root.exists(kRoom) && !root.exists(kJournal) && changed(s[0]);
     }},
};

void PrintTo(const FullDiskCut& cut, std::ostream* os) { *os << cut.name; }

class PowerCutDuringAFullDiskDelete : public ::testing::TestWithParam<FullDiskCut> {};

unsigned long long g_full_disk_bytes;  // the data disk's bytes as the full-disk machine starts

TEST_P(PowerCutDuringAFullDiskDelete, LeavesEverySongWholeAndTheRoomKeptAgain) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt",
             [](const TestRoot& root) {
                 stick_with_delete_list(root);
                 own_media(root);
                 first_start(root);
                 g_full_disk_bytes = data_disk_bytes(root);
             },
             {"--disk-space", "/mnt/net1:0:120"});
    // Not a new machine: it posts no key of its own.
    ASSERT_TRUE(m.made && m.peer.ready());
    ASSERT_TRUE(m.kvod.wait_for_log(kTvIdle, 90000) && m.kvod.wait_for_log("enter main loop", 30000)) << m.kvod.err();
    const std::vector<std::string> all = numbers_of(m.root.read(kList8));
    ASSERT_GE(all.size(), (size_t)kBatch);
    const std::vector<std::string> songs(all.begin(), all.begin() + kBatch);
    const auto files = media_by_number(m.root);
    ASSERT_TRUE(plug_stick(m)) << m.kvod.err();
    ASSERT_TRUE(add_del_item(m.peer, m.kvod, m.tv, 4)) << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "ok ok pause")) << m.kvod.err();
    ASSERT_TRUE(m.kvod.wait_for_log("batch delete asks: 150 listed, 150 in the library", 30000)) << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "ok")) << m.kvod.err();
    ASSERT_TRUE(m.kvod.wait_for_log("delete no = [", 120000)) << m.kvod.err();
    const FullDiskCut& cut = GetParam();
    ASSERT_TRUE(cut_when(m.kvod, [&] { return cut.seen(m.root, states(m.root, songs, files)); }, 60000))
        << "the point was never seen\n" << m.kvod.err();
    const bool journal_down = m.root.exists(kJournal);
    const unsigned long long held = data_disk_bytes(m.root);
    // In whole kibibytes, as a disk counts its space in whole blocks.
    const unsigned long long free_kib = (g_full_disk_bytes - std::min(g_full_disk_bytes, held) + 1023) / 1024;

    KvodProcess again({"--root", m.root.dir(), "--snapshot-dir", "snaps", "--disk-space",
                       "/mnt/net1:" + std::to_string(free_kib) + "k:120"});
    ASSERT_TRUE(again.wait_for_log(kTvIdle, 90000)) << again.err();
    const std::vector<SongState> after = states(m.root, songs, files);
    for (size_t i = 0; i < songs.size(); i++)
        EXPECT_EQ(after[i].listed, after[i].filed) << songs[i] << (after[i].listed ? " listed without its file" : " filed without its record");
    EXPECT_FALSE(m.root.exists(kJournal));
    EXPECT_TRUE(m.root.exists(kRoom)) << again.err();
    for (const auto& e : fs::directory_iterator(m.root.host("/mnt/vod_tolm")))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    if (journal_down) {
        EXPECT_TRUE(again.wait_for_log("TV notice: ", 30000)) << again.err();
    }
    again.signal(SIGTERM);
    EXPECT_EQ(again.wait(), 0) << again.err();
    const std::string log = again.err();
    size_t notices = 0;
    for (size_t at = log.find("TV notice: "); at != std::string::npos; at = log.find("TV notice: ", at + 1)) notices++;
    EXPECT_EQ(notices, journal_down ? 1u : 0u) << log;
}

INSTANTIATE_TEST_SUITE_P(KvodFullDiskDelete, PowerCutDuringAFullDiskDelete, ::testing::ValuesIn(kFullDiskCuts),
                         [](const ::testing::TestParamInfo<FullDiskCut>& info) { return std::string(info.param.name); });
}  // namespace
