// The whole machine records from its optical drive with the remote: the setup's add and delete
// songs page, item 1 reads the disc; the review page previews the entry under the cursor; two
// entries chosen, fast recording; the summary; [Back] stops the drive and takes its mount off,
// and the first new number typed by a guest plays. The recorded files hold the disc's bytes:
// a video CD track's MPEG payload, a DVD cell's sectors.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "support/test_pictures.h"
#include "system/kvod_log.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/record_summary.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"
#include "system/usb_disks.h"

namespace {
constexpr size_t RAW_SECTOR = 2352, VCD_PAYLOAD_AT = 24, VCD_PAYLOAD = 2324, DVD_SECTOR = 2048;

std::string disc_path(const std::string& name) { return std::string(KVOD_TEST_DISCS) + "/" + name; }

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void with_disc(const TestRoot& root, const char* image) {
    song_disk_mounted(root);
    plat_mknod("/dev/sr0", 'b', PLAT_CDROM_MAJOR, 0);
    PlatCdromState s;
    s.disc = disc_path(image);
    plat_cdrom_set_state(s);
}
void with_vcd(const TestRoot& root) { with_disc(root, "vcd.cue"); }
void with_dvd(const TestRoot& root) { with_disc(root, "dvd.iso"); }

// The start sectors ("INDEX 01") of the tracks of a BIN/CUE image, in track order.
std::vector<size_t> cue_track_starts(const std::string& cue) {
    std::vector<size_t> starts;
    std::istringstream in(file_bytes(cue));
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("INDEX 01 ");
        if (at == std::string::npos) continue;
        int m = 0, s = 0, f = 0;
        if (sscanf(line.c_str() + at + 9, "%d:%d:%d", &m, &s, &f) == 3) starts.push_back((size_t)((m * 60 + s) * 75 + f));
    }
    return starts;
}

// The MPEG payload of video CD track `track` (1-based) of the image: every sector from its start
// to the next track's (or the image's end).
std::string vcd_track_payload(int track) {
    const std::string bin = file_bytes(disc_path("vcd.bin"));
    const std::vector<size_t> starts = cue_track_starts(disc_path("vcd.cue"));
    if ((size_t)track > starts.size()) return "";
    const size_t first = starts[(size_t)track - 1];
    const size_t end = (size_t)track < starts.size() ? starts[(size_t)track] : bin.size() / RAW_SECTOR;
    std::string payload;
    for (size_t s = first; s < end; s++) payload += bin.substr(s * RAW_SECTOR + VCD_PAYLOAD_AT, VCD_PAYLOAD);
    return payload;
}

// A recorded song under the song tree of drive 1, by its number; "" when there is none.
std::string recorded_song(const TestRoot& root, const std::string& number) {
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root.host("/mnt/net1/song"), ec))
        if (e.is_regular_file() && e.path().stem() == number) return e.path().string();
    return "";
}

// One row of the DVD cell table the disc read prints: entry, length, title set, first sector.
struct CellRow {
    int entry = -1;
    unsigned cycle = 0, ifoflag = 0, s_add = 0;
};
std::vector<CellRow> cell_table(const std::string& out) {
    std::vector<CellRow> rows;
    const size_t head = out.rfind("Video name   Video size IFO Flag S_ADD");
    if (head == std::string::npos) return rows;
    std::istringstream in(out.substr(out.find('\n', head) + 1));
    for (std::string line; std::getline(in, line);) {
        CellRow r;
        unsigned e_add = 0;
        if (sscanf(line.c_str(), "%d %u %u %u %u", &r.entry, &r.cycle, &r.ifoflag, &r.s_add, &e_add) != 5 ||
            r.entry != (int)rows.size())
            break;
        rows.push_back(r);
    }
    return rows;
}

void keep(TvShots& tv, const std::string& name) {
    TvPicture picture(tv.take());
    EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), picture.px.data(), picture.w, picture.h), 0);
}

// The preview hole of the review page (435,123) 216 x 162 shows a picture: none of the page's
// panel colour (as in the empty part of its list) and not only black.
bool preview_playing(const TvPicture& page) {
    const uint32_t panel = page.at(250, 300) & 0xFFFFFF;
    bool lit = false;
    for (int y = 127; y < 281; y += 3)
        for (int x = 439; x < 647; x += 3) {
            const uint32_t p = page.at(x, y) & 0xFFFFFF;
            if (p == panel) return false;
            lit = lit || tv_channel(p, 16) + tv_channel(p, 8) + tv_channel(p, 0) > 0x60;
        }
    return lit;
}

// The disc machine driven through the recording of its first two entries; what each disc adds
// runs at its steps.
class DiscRecording {
public:
    explicit DiscRecording(void (*prepare)(const TestRoot&)) : m(true, "fnt32chs.txt fnt48chs.txt", prepare) {}
    TvDemo m;

    bool keys(const std::string& names) { return press_names(m.peer, m.kvod, names); }
    bool logged(const std::string& text) { return peer_wait_until([&] { return m.logged(text); }, 60000); }
    bool mounted() { return m.root.read("/proc/mounts").find(" /mnt/cdrom ") != std::string::npos; }

    // The setup, its add and delete songs page (the cursor starts on item 1 with a drive), OK:
    // the disc is read and the review page previews the first entry.
    void to_review_page(const std::string& kind) {
        ASSERT_TRUE(m.idle());
        ASSERT_TRUE(keys("setup 5 9 2 0 1 8 ok down ok")) << m.kvod.err();
        ASSERT_TRUE(keys("ok")) << m.kvod.err();
        // The reading notice (the demo's menus are Chinese), then the disc's directory.
        ASSERT_TRUE(logged("(batch_text): (180,216) ")) << m.kvod.err();
        ASSERT_TRUE(logged("(MTShow_Record_Disc_Main): rt = ")) << m.kvod.err();
        ASSERT_TRUE(logged("g_DVD_cur_cell = 0 ************")) << m.kvod.err();
        // Pictures until the disc's picture shows in the hole; the last one kept.
        const TvShots::Shown shown = m.tv.first(preview_playing);
        const TvPicture page(shown.png);
        EXPECT_EQ(plat_png_write(test_picture_path("kvod_record_" + kind + "_review.png").c_str(), page.px.data(), page.w, page.h), 0);
        const std::string err = m.kvod.err();
        EXPECT_TRUE(shown.seen) << "the preview in the review page's hole\n" << err.substr(err.size() > 20000 ? err.size() - 20000 : 0);
    }
    // Entries 1 and 2 chosen, [Start], fast recording, [Start] with a [Delete] typed right behind
    // it: the copy begins after the Delete came, and what was typed before it cancels nothing;
    // the summary.
    void record_two(const std::string& kind) {
        ASSERT_TRUE(keys("ok down ok pause")) << m.kvod.err();
        ASSERT_TRUE(keys("1")) << m.kvod.err();
        // The fast page once its texts (dark-edged) are on its panel. The page names its figures
        // (the demo's pictures are Chinese): the chosen songs' count at (344, 164), the free space
        // at (282, 363) in MB; the page is drawn in steps, so pictures are taken until all show.
        const auto caption_ink = [](uint32_t c) { return tv_channel(c, 0) > tv_channel(c, 16) + 40 && tv_channel(c, 16) < 0x40 && tv_channel(c, 0) < 0xA0; };
        const auto texts = [](const TvPicture& p) {
            return p.has(140, 140, 580, 320, [](uint32_t c) { return tv_channel(c, 16) + tv_channel(c, 8) + tv_channel(c, 0) < 0x60; });
        };
        const auto captions = [&](const TvPicture& p) {
            return p.has(236, 166, 336, 188, caption_ink) && p.has(160, 366, 278, 388, caption_ink) && p.has(414, 366, 450, 388, caption_ink);
        };
        const TvShots::Shown shown = m.tv.first([&](const TvPicture& p) { return texts(p) && captions(p); });
        const TvPicture fast(shown.png);
        EXPECT_EQ(plat_png_write(test_picture_path("kvod_record_" + kind + "_fast.png").c_str(), fast.px.data(), fast.w, fast.h), 0);
        EXPECT_TRUE(texts(fast));
        EXPECT_TRUE(fast.has(236, 166, 336, 188, caption_ink)) << "count caption";
        EXPECT_TRUE(fast.has(160, 366, 278, 388, caption_ink)) << "free space caption";
        EXPECT_TRUE(fast.has(414, 366, 450, 388, caption_ink)) << "size unit";
        m.peer.say("raw-box 0x97 0x59 0x97 0x55");
        ASSERT_TRUE(logged("add_songcount = ")) << m.kvod.err();
        EXPECT_FALSE(m.logged("DISC get delete key"));
        EXPECT_TRUE(m.tv.shows([](const TvPicture& p) { return record_summary_rows_drawn(p, 2); })) << "the summary's two rows";
        keep(m.tv, "kvod_record_" + kind + "_summary.png");
    }
    // [Back]: the drive stopped, its mount taken off; out of the setup, the first new number plays.
    void leave_and_play_first() {
        const auto stops = [] {
            const std::vector<std::string> log = plat_cdrom_log();
            return std::count(log.begin(), log.end(), std::string("stop"));
        };
        const long before = stops();
        ASSERT_TRUE(keys("back")) << m.kvod.err();
        EXPECT_TRUE(peer_wait_until([&] { return !mounted() && stops() > before; }, 30000))
            << m.root.read("/proc/mounts") << m.kvod.err();
        ASSERT_TRUE(keys("back back")) << m.kvod.err();
        ASSERT_TRUE(keys("0 0 5 0 0 0 0 0 ok")) << m.kvod.err();
        const std::string err = m.kvod.err();
        EXPECT_TRUE(logged("00500000.")) << err.substr(err.size() > 20000 ? err.size() - 20000 : 0);
    }
};

TEST(KvodDiscRecording, TwoVideoCdTracksRecordedWithTheRemoteHoldTheirPayloadAndPlay) {
    DiscRecording d(with_vcd);
    d.to_review_page("vcd");
    if (testing::Test::HasFatalFailure()) return;
    d.record_two("vcd");
    if (testing::Test::HasFatalFailure()) return;
    // The entries are the disc's minute-long tracks 2 and 4 (track 1 is its file system; the
    // 58-second tracks 3 and 5 are too short to be listed): the second entry records track 4.
    const struct {
        const char* number;
        int track;
    } songs[] = {{"00500000", 2}, {"00500001", 4}};
    for (const auto& s : songs) {
        SCOPED_TRACE(s.number);
        const std::string path = recorded_song(d.m.root, s.number);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(std::filesystem::path(path).extension(), ".dat") << "as the disc names its tracks";
        const std::string want = vcd_track_payload(s.track);
        ASSERT_FALSE(want.empty());
        const std::string got = file_bytes(path);
        EXPECT_EQ(got.size(), want.size());
        EXPECT_TRUE(got == want) << "the recorded bytes differ from the track's";
    }
    EXPECT_NE(d.m.root.read("/mnt/vod_tolm/NewAddSong_8.txt").find("00500001"), std::string::npos);
    d.leave_and_play_first();
    EXPECT_EQ(d.m.stop(), 0);
}

TEST(KvodDiscRecording, TwoDvdCellsRecordedWithTheRemoteHoldTheirSectorsAndPlay) {
    DiscRecording d(with_dvd);
    d.to_review_page("dvd");
    if (testing::Test::HasFatalFailure()) return;
    // The cells' title-set files, read from the mounted disc before the run.
    const std::vector<CellRow> cells = cell_table(d.m.kvod.out());
    ASSERT_GE(cells.size(), 2u) << d.m.kvod.out();
    d.record_two("dvd");
    if (testing::Test::HasFatalFailure()) return;
    const char* numbers[] = {"00500000", "00500001"};
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(numbers[i]);
        const std::string path = recorded_song(d.m.root, numbers[i]);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(std::filesystem::path(path).extension(), ".vob");
        // The title set's VOB files (its menu's left out), one after the other, as the cell
        // addresses count them.
        char set[24];
        snprintf(set, sizeof set, "vts_%02u_", cells[i].ifoflag + 1);  // title sets counted from 0
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(d.m.root.host("/mnt/cdrom/video_ts"))) {
            const std::string name = e.path().filename().string();
            if (name.rfind(set, 0) == 0 && name.size() > 8 && name.substr(name.size() - 4) == ".vob" && name[7] != '0')
                files.push_back(e.path().string());
        }
        std::sort(files.begin(), files.end());
        std::string title;
        for (const std::string& f : files) title += file_bytes(f);
        const size_t from = (size_t)cells[i].s_add * DVD_SECTOR, length = (size_t)cells[i].cycle * DVD_SECTOR;
        ASSERT_LE(from + length, title.size()) << set;
        const std::string got = file_bytes(path);
        EXPECT_EQ(got.size(), length);
        EXPECT_TRUE(got == title.substr(from, length)) << "the recorded bytes differ from the cell's";
    }
    d.leave_and_play_first();
    EXPECT_EQ(d.m.stop(), 0);
}

// The demo machine with its optical drive and its log (--log kvod.log): the DVD of the test
// discs recorded whole, all its entries fast, and the disc taken out as the first copy begins.
// A song cut short is no song: what is on the song drive and in its lists are the cells copied
// whole before the disc went, the summary lists each of the others in yellow with the reason,
// and the log has a line naming each: a plain one, since a disc taken out is no failure of the
// machine's.
TEST(KvodDiscRecording, ADvdTakenOutDuringItsRecordingFilesNoSongCutShort) {
    DemoRootCopy demo;
    ASSERT_TRUE(demo.copied);
    PeerTool peer(demo.root, {"--drive"});
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", demo.root, "--snapshot-dir", "snaps", "--log", "kvod.log"});
    TvShots tv(kvod);
    const KvodLog log{kvod.scratch() + "/kvod.log"};
    ASSERT_TRUE(log.wait("IR_KEY = 0x70,", 0, 90000)) << log.text();
    ASSERT_TRUE(log.wait(", F9_Flag = 1, OrderSongCount = ", 0, 90000)) << log.text();
    peer.say("disc insert " + disc_path("dvd.iso"));
    // The setup (its password once the song pauses for it), its add and delete songs page,
    // item 1 reads the disc: the review page.
    const size_t idle = log.size();
    ASSERT_TRUE(log_keys(peer, log, "setup")) << log.text();
    ASSERT_TRUE(log.wait(kPaused, idle)) << log.text().substr(idle);
    ASSERT_TRUE(log_keys(peer, log, "5 9 2 0 1 8 ok down ok ok")) << log.text();
    ASSERT_TRUE(log.wait("g_DVD_cur_cell = 0 ************", 0, 60000)) << log.text();
    const std::vector<CellRow> cells = cell_table(log.text());
    ASSERT_EQ(cells.size(), 5u) << log.text();
    // Every entry chosen, [Start], fast recording, [Start]; the disc out as the first copy begins.
    ASSERT_TRUE(log_keys(peer, log, "insert pause 1")) << log.text();
    const size_t from = log.size();
    ASSERT_TRUE(log_keys(peer, log, "pause")) << log.text().substr(from);
    ASSERT_TRUE(log.wait("(MTRecordDVD_Pick_Out): path = /mnt/net1/song/s-", from)) << log.text().substr(from);
    peer.say("disc eject");
    ASSERT_TRUE(log.wait("add_songcount = ", from, 120000)) << log.text().substr(from);
    // Every chosen entry has its row: the songs entered, then those not recorded.
    EXPECT_TRUE(tv.shows([](const TvPicture& p) { return record_summary_rows_drawn(p, 5); })) << "the summary's five rows";
    keep(tv, "kvod_record_dvd_taken_out_summary.png");
    const TvPicture summary(tv.take());

    const std::string text = log.text();
    const std::vector<std::string> errors = error_lines(text);
    const std::string added = read_host_file(demo.root + "/mnt/vod_tolm/NewAddSong_8.txt");
    const std::string listed = read_host_file(demo.root + "/mnt/net1/vod_tolm/song_vexo_8.txt");
    int kept = 0;
    for (int i = 0; i < 5; i++) {
        const std::string number = "0050000" + std::to_string(i);
        SCOPED_TRACE(number);
        std::string path;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(demo.root + "/mnt/net1/song/00/50", ec))
            if (e.is_regular_file() && e.path().stem() == number) path = e.path().string();
        const std::string said = "song " + number + " not recorded: the disc was taken out";
        const auto named = [&] {
            EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                    [&](const std::string& l) { return l.find(said) != std::string::npos; }),
                      0);
            return count_of(text, said);
        };
        if (!path.empty()) {
            kept++;
            EXPECT_EQ(std::filesystem::file_size(path), (uintmax_t)cells[(size_t)i].cycle * DVD_SECTOR) << "whole";
            EXPECT_NE(added.find(number), std::string::npos);
            EXPECT_EQ(named(), 0u);
            continue;
        }
        EXPECT_EQ(added.find(number), std::string::npos) << "not among the new songs";
        EXPECT_EQ(listed.find(number), std::string::npos) << "not in the drive's song list";
        EXPECT_EQ(named(), 1u) << text.substr(from);
        // Its row on the summary, after the songs entered: number and reason in yellow.
        const int y = 176 + 37 * i;
        const auto yellow = [](uint32_t c) { return tv_channel(c, 16) > 0xC0 && tv_channel(c, 8) > 0xC0 && tv_channel(c, 0) < 0x60; };
        EXPECT_TRUE(summary.has(75, y, 330, y + 32, yellow)) << "number, row " << i;
        EXPECT_TRUE(summary.has(339, y, 640, y + 32, yellow)) << "reason, row " << i;
    }
    EXPECT_LT(kept, 5) << "the disc was taken out during the recording";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(demo.root + "/mnt/net1/song", ec))
        EXPECT_NE(e.path().filename().string().rfind("s-", 0), 0u) << "a copy's temporary left: " << e.path();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
}  // namespace
