// Every page that writes a stored file, on a full data disk (kvod --disk-space), walked on one
// running demo machine on the 3-D skin for each UI language with kvod-peer playing the remote and
// the touch panel: the page's file keeps its bytes, the failure is one error line of the log, and
// the page says on its screen, in its own words, that the change was not saved.
#include <algorithm>
#include <csignal>
#include <functional>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_pictures.h"
#include "system/kvod_log.h"
#include "system/touch_peer.h"
#include "tools/skin_setup_layout.h"
#include "tools/skin_system_layout.h"
#include "system/tv_picture.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kSetupRecord = "/mnt/vod_tolm/setup123456789.dat";
constexpr const char* kRoom = "/mnt/vod_tolm/song_delete_room.dat";
constexpr const char* kFavourites = "/mnt/vod_tolm/collection/love77777_8.txt";
constexpr const char* kDownloadQueue = "/mnt/vod_tolm/vexo_download_list.txt";
constexpr size_t kRecord = 68;

bool is_white(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) > 0xE0; }
bool is_yellow(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) < 0x40; }

// How wide the words of ink in the band y0..y1 run across the panel (x 80 to 640): from the
// leftmost pixel of the ink to the rightmost, in OSD pixels; 0 when there is none.
int words_width(const TvPicture& p, int y0, int y1, bool (*ink)(uint32_t)) {
    int left = 640, right = 80;
    for (int y = y0; y < y1; y++)
        for (int x = 80; x < 640; x++)
            if (ink(p.at(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right > left ? right - left : 0;
}

// A notice in the band y0..y1: a red box or red words, and words as wide as the pages' word
// that a change was not saved (twenty bytes in each language), wider than their word of a
// change saved or of work under way.
struct Notice {
    int y0, y1;
    bool (*ink)(uint32_t);
    int wider_than;
    bool operator()(const TvPicture& p) const {
        return p.has(80, y0, 640, y1, is_red) && words_width(p, y0, y1, ink) > wider_than;
    }
};
// Words of the 32-pixel font over a red box; of the 48-pixel one.
Notice small_notice(int y) { return {y, y + 50, is_white, 260}; }
Notice large_notice(int y, bool (*ink)(uint32_t) = is_white) { return {y, y + 50, ink, 380}; }

// The 3-D skin's download queue: the bar's button that opens its panel, and the taps on a row's
// delete and download-next buttons (row 0 at the top).
constexpr const char* kOpenQueue = "tap:1003,683:[VGA_3th_Cloud_Iint_order]";
std::string queue_tap(bool next, int row) {
    return "tap:" + std::to_string(next ? 245 : 970) + "," + std::to_string(203 + 66 * row) + ":vexo_download_list.txt";
}
// The panel's tip in its head, right of its tabs: light grey words as wide as the pages' word that a
// change was not saved (twenty bytes of 12 pixels in each language).
bool queue_tip_shown(const std::string& png) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return false;
    int left = w, right = 0;
    for (int y = 74; y < 130; y++)
        for (int x = 605; x < 1085; x++) {
            const uint32_t p = px[(size_t)y * w + x];
            if (tv_channel(p, 16) > 0xC0 && tv_channel(p, 8) > 0xC0 && tv_channel(p, 0) > 0xC0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return right - left > 180;
}

// The touch setup's screens, each known by a spot of a generated button's face clear of its
// caption: the service panel, the password, the system information, the setup home.
std::string face_tap(const setup_layout::Area& a, const char* judge) {
    return "tap:" + std::to_string(a.cx()) + "," + std::to_string(a.cy()) + (judge != nullptr ? std::string("@") + judge : "");
}
bool face_at(const std::string& png, const setup_layout::Area& a, uint32_t colour) { return shown_at(png, a.x + 12, a.y + 8) == colour; }
const std::map<std::string, std::function<bool(const std::string&)>> kScreens = {
    {"panel", [](const std::string& png) { return shown_at(png, 322, 310) == 0xFF182438 && shown_at(png, 718, 351) == 0xFFFFFFFF; }},
    {"password", [](const std::string& png) { return face_at(png, setup_layout::pswd_key(1), 0xFF37474F); }},
    {"info", [](const std::string& png) { return face_at(png, setup_layout::kInfoBack, 0xFF37474F); }},
    {"home", [](const std::string& png) { return face_at(png, setup_layout::tab_option(0), 0xFF263850); }},
};
// The service panel, the setup's icon on it, the operator's password, then past the system
// information to the setup home, whose system settings tab shows first.
std::string to_touch_setup() {
    std::string keys = "tap:767,683@panel tap:513,401@password";
    for (char d : std::string("592018")) keys += " " + face_tap(setup_layout::pswd_key(d - '0'), nullptr);
    return keys + " " + face_tap(setup_layout::kPswdConfirm, "info") + " " + face_tap(setup_layout::kInfoConfirm, "home");
}
// The system tab's tip label: words that differ from its ground across most of its width.
bool tab_tip_shown(const std::string& png) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return false;
    const setup_layout::Area a = system_layout::kTipLabel;
    const uint32_t ground = px[(size_t)(a.y + 1) * w + a.x + 1];
    int left = w, right = 0;
    for (int y = a.y; y < a.y + a.h; y++)
        for (int x = a.x; x < a.x + a.w; x++)
            if (px[(size_t)y * w + x] != ground) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right - left > 150;
}

struct Row {
    const char* name;
    // Remote keys by name, and touches as "tap:X,Y:TEXT" (tapped again until the log says TEXT
    // once more).
    std::string to;    // keys to the page, from where the row before left the machine
    std::string act;   // the keys whose write the full disk refuses
    std::vector<std::string> kept;  // machine paths whose bytes (or absence) stay as they were
    // The error lines the writes log: one a file, each naming its file (or what it was for).
    std::vector<std::string> said;
    std::function<bool(const TvPicture&)> seen;  // the page's own words
    bool notice;       // they are left up for a while, and then go
    std::string back;  // keys after it; their first is taken once the page has said its word
    // The page's own words on the touch screen instead (its picture of the same number).
    std::function<bool(const std::string&)> touch_seen = nullptr;
};

const std::vector<std::string> kLists = {"/mnt/vod_tolm/song_vexo_8.txt", "/mnt/net1/vod_tolm/song_vexo_8.txt",
                                         "/mnt/vod_tolm/song_vexo.txt", "/mnt/net1/vod_tolm/song_vexo.txt"};

// The walk: the touch screen's download queue, the TV favourites from the songs playing, then the
// TV setup's pages from its main menu.
std::vector<Row> rows() {
    return {
        {"queued song removed", kOpenQueue, queue_tap(false, 0), {kDownloadQueue}, {"vexo_download_list.txt"},
         nullptr, false, "", queue_tip_shown},
        {"queued song downloaded next", "", queue_tap(true, 2), {kDownloadQueue}, {"vexo_download_list.txt"},
         nullptr, false, kOpenQueue, queue_tip_shown},
        {"favourite removed", "close menu 7 7 7 7 7 7 right ok", "delete 1", {kFavourites},
         {"favourites of 77777 not saved"},
         [](const TvPicture& p) { return p.has(100, 300, 180, 330, is_yellow); }, false, "close"},
        {"password", "setup 5 9 2 0 1 8 ok ok 5 9 2 0 1 8 ok 1 3 5 7 9 0 ok 1 3 5 7 9 0 ok right", "ok",
         {"/mnt/vod_tolm/password123456789.dat"}, {"password123456789.dat"}, large_notice(415), true, "back"},
        {"song volume", "down down ok ok 2 0 0 0 0 0 0 1 left left", "ok", kLists, {"/mnt/vod_tolm/song_vexo_8.txt"},
         large_notice(265, is_red), true, "back back"},
        {"song list backup", "ok down down down", "ok",
         {"/mnt/vod_tolm/song_vexo_backup.txt", "/mnt/vod_tolm/song_vexo_8_backup.txt"}, {"/song_vexo_backup.txt", "/song_vexo_8_backup.txt"},
         [](const TvPicture& p) { return p.has(80, 265, 640, 315, is_red); }, true, "back"},
        {"song editor", "ok down down ok 2 0 0 0 0 0 0 1", "next", kLists, {"/mnt/vod_tolm/song_vexo_8.txt"}, large_notice(175), true,
         "back back"},
        {"singer order", "ok down ok ok 7 back", "ok", {"/mnt/vod_tolm/singer_vexo.txt"}, {"singer_vexo.txt"},
         large_notice(175), true, "back back back"},
        {"song deleted by number", "up ok down ok 5 2 0 0 0 0 0 0 2", "ok", kLists, {"not deleted"},
         large_notice(175), true, "back back back"},
        {"public play", "down down ok down down ok", "back", {"/mnt/vod_tolm/public123456789_8.dat"},
         {"public123456789_8.dat"}, small_notice(245), true, "down"},
        {"personal message", "ok", "back", {"/mnt/vod_tolm/personalized123456789.txt"}, {"personalized123456789.txt"},
         small_notice(245), true, "up"},
        {"basic settings", "", "back", {}, {"basicsetting"}, large_notice(245), true, "down"},
        {"setup record", "up", "back", {kSetupRecord},
         // Leaving it applies what changed inside the menu: the catalogue an edit changed is read
         // again, which writes the tablets' new-song list and the charts, then the volume and the
         // setup record.
         {"/pad_NewAddSong.txt", "/totaltop_8.txt", "/top_8.txt", "/volume123456789.txt", "/setup123456789.dat"},
         large_notice(245), true, "close"},
        // Leaving the touch setup's system tab for the next tab stores its settings.
        {"touch system tab", to_touch_setup(), face_tap(setup_layout::tab_option(0), nullptr), {kSetupRecord},
         {"basicsetting", "/setup123456789.dat", "/volume123456789.txt"}, nullptr, true, "", tab_tip_shown},
    };
}

struct Language {
    const char* name;
    char code;  // of the setup record
};
const Language kLanguages[] = {{"simplified", '0'}, {"english", '2'}};
void PrintTo(const Language& l, std::ostream* os) { *os << l.name; }

// The error lines of a log that say a write failed: not those of a file the machine reads and
// this root leaves out (fonts, pictures).
std::vector<std::string> write_errors(const std::string& log) {
    std::vector<std::string> out;
    for (const std::string& line : error_lines(log)) {
        const bool not_read = (line.find("open ") != std::string::npos || line.find("Open ") != std::string::npos) &&
                              line.size() >= 4 && line.compare(line.size() - 4, 4, "fail") == 0;
        if (!not_read) out.push_back(line);
    }
    return out;
}

// The TV's picture n of a machine run with --snapshot-dir snaps, and the number of its last one.
std::string tv_picture(const KvodProcess& kvod, int n) {
    char name[32];
    snprintf(name, sizeof name, "/snaps/tv-%04d.png", n);
    return kvod.scratch() + name;
}
int last_tv_picture(const KvodProcess& kvod) {
    int last = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kvod.scratch() + "/snaps", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("tv-", 0) == 0) last = std::max(last, atoi(name.c_str() + 3));
    }
    return last;
}

// Each of the texts is in one of the lines.
bool said_all(const std::vector<std::string>& lines, const std::vector<std::string>& texts) {
    for (const std::string& what : texts)
        if (std::none_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(what) != std::string::npos; }))
            return false;
    return true;
}

// Bytes of a machine file, or its absence.
std::string held(const TestRoot& root, const std::string& path) { return root.exists(path) ? root.read(path) : "<none>"; }

// A root after a first start, which writes the settings files the pages rewrite, in the language;
// without the room a deletion keeps aside, so that a deletion on the full disk is refused.
bool first_start(const TestRoot& root, char language) {
    if (!make_tv_demo_root(root, false, "fnt24chs.txt fnt32chs.txt fnt48chs.txt fnt32latin.txt fnt48latin.txt")) return false;
    place_build_tree(KVOD_TEST_SKIN, root.dir() + "/mnt/vod_tolm/vexo");
    root.write(kFavourites, root.read("/mnt/net1/vod_tolm/NewAddSong_8.txt").substr(0, 2 * 68));
    {
        PeerTool peer(root.dir());
        if (!peer.ready()) return false;
        KvodProcess kvod({"--root", root.dir()});
        if (!kvod.wait_for_log(kTvIdle, 90000) || !kvod.wait_for_log("enter main loop", 30000)) {
            ADD_FAILURE() << kvod.err();
            return false;
        }
        kvod.signal(SIGTERM);
        if (kvod.wait() != 0) return false;
    }
    std::string record = root.read(kSetupRecord);
    if (record.empty()) return false;
    record[0] = language;
    fs::remove(root.host(kSetupRecord));
    root.write(kSetupRecord, record);
    fs::remove(root.host(kRoom));
    // Three songs wait in the download queue: the demo's first new songs under numbers no disk holds.
    std::string queue = root.read("/mnt/net1/vod_tolm/NewAddSong_8.txt").substr(0, 3 * kRecord);
    if (queue.size() != 3 * kRecord) return false;
    for (size_t r = 0; r < 3; r++) queue.replace(r * kRecord, 8, "9990000" + std::to_string(r + 1));
    root.write(kDownloadQueue, queue);
    return true;
}

class FullDataDiskPages : public ::testing::TestWithParam<Language> {};

TEST_P(FullDataDiskPages, EveryPageThatWritesKeepsItsFilesWholeAndSaysSo) {
    const Language& language = GetParam();
    TestRoot root;
    ASSERT_TRUE(first_start(root, language.code));
    std::string basic;
    for (const auto& e : fs::directory_iterator(root.host("/mnt/vod_tolm")))
        if (e.path().filename().string().rfind("basicsetting", 0) == 0) basic = "/mnt/vod_tolm/" + e.path().filename().string();
    ASSERT_FALSE(basic.empty());
    std::vector<Row> walk = rows();
    for (Row& row : walk)
        if (row.kept.empty()) row.kept = {basic};
    std::map<std::string, std::string> before;
    for (const Row& row : walk)
        for (const std::string& f : row.kept) before[f] = held(root, f);

    PeerTool peer(root.dir());
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", root.dir(), "--snapshot-dir", "snaps", "--snapshot-notices", "--log", "kvod.log",
                      "--disk-space", "/mnt/net1:0:120"});
    const KvodLog log{kvod.scratch() + "/kvod.log"};
    ASSERT_TRUE(log.wait(kTvIdle, 0, 90000)) << log.text();
    const auto keys = [&](const std::string& names) {
        std::istringstream in(names);
        for (std::string name; in >> name;) {
            int x = 0, y = 0, at = 0;
            if (sscanf(name.c_str(), "tap:%d,%d%n", &x, &y, &at) != 2) {
                if (!log_keys(peer, log, name, "IR_KEY = 0x%02x,")) return false;
                continue;
            }
            const std::string spot = std::to_string(x) + " " + std::to_string(y);
            const auto tap = [&] { peer.say("press " + spot), peer.say("release " + spot); };
            const char how = name.c_str()[at];
            const std::string what = how != '\0' ? name.substr((size_t)at + 1) : "";
            bool done = how == '\0';
            if (how == '\0') tap();
            if (how == ':') {  // until the log says what once more
                const size_t before = log.count(what);
                done = again_until(tap, [&] { return log.count(what) > before; });
            }
            // Until a picture of the touch screen shows the screen named. The bar's service
            // button is tapped again (taps during the page's animation are dropped); a tap on a
            // screen once (a second one would act on the screen it opened).
            for (int tries = 0; how == '@' && tries < 30 && !done; tries++) {
                if (tries == 0 || (what == "panel" && tries % 3 == 0)) tap();
                const std::string png = tv_picture(kvod, last_tv_picture(kvod) + 1);
                kvod.signal(SIGUSR1);
                const std::string touch = png.substr(0, png.rfind("/tv-") + 1) + "touch" + png.substr(png.rfind("/tv-") + 3);
                if (!peer_wait_until([&] { return fs::exists(png) && fs::exists(touch); }, 20000)) return false;
                done = peer_wait_until([&] { return kScreens.at(what)(touch); }, 1000);
            }
            if (!done) return false;
        }
        return true;
    };

    for (const Row& row : walk) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(keys(row.to)) << log.text();
        int mark = last_tv_picture(kvod);
        const size_t from = log.size();
        ASSERT_TRUE(keys(row.act)) << log.text().substr(from);
        // The word: in a picture the machine took of a notice it left up, or (a word that stays)
        // in pictures taken until one shows it. The first that shows it is kept,
        // else the last one.
        const std::string picture = std::string("kvod_full_disk_") + language.name + "_" + row.name + ".png";
        bool seen = false;
        std::string png;
        for (int tries = 0; tries < 20 && !seen; tries++) {
            if (!row.notice) kvod.signal(SIGUSR1);
            const int next = mark + 1;
            if (!peer_wait_until([&] { return fs::exists(tv_picture(kvod, next)); }, 20000)) break;
            // A picture the machine took before its write had failed shows what the page said
            // while it worked.
            const bool failed = said_all(write_errors(log.text().substr(from)), row.said);
            png = tv_picture(kvod, mark = next);
            if (row.touch_seen) {
                png.replace(png.rfind("/tv-") + 1, 2, "touch");
                seen = failed && peer_wait_until([&] { return fs::exists(png); }, 10000) && row.touch_seen(png);
            } else {
                seen = failed && row.seen(TvPicture(png));
            }
        }
        std::error_code ec;
        if (!png.empty()) fs::copy_file(png, test_picture_path(picture), fs::copy_options::overwrite_existing, ec);
        // Every line the write logged comes before the page says its word.
        const std::string said = log.text().substr(from, log.size() - from);
        EXPECT_TRUE(seen) << "see " << picture << "\n" << said;
        const std::vector<std::string> errors = write_errors(said);
        EXPECT_EQ(errors.size(), row.said.size()) << said;
        for (const std::string& what : row.said)
            EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                    [&](const std::string& line) { return line.find(what) != std::string::npos; }),
                      1)
                << what << "\n" << said;
        for (const std::string& f : row.kept) EXPECT_EQ(held(root, f), before[f]) << f;
        ASSERT_TRUE(keys(row.back)) << log.text().substr(from);
    }
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_TRUE(no_fault_in(log.text()));
}

INSTANTIATE_TEST_SUITE_P(KvodFullDataDisk, FullDataDiskPages, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });
}  // namespace
