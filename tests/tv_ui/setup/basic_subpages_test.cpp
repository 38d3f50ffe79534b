// The small pages under the basic settings: the score page, machine information and amplifier
// key learning, driven by the remote through the setup menu's key entry.
#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

#include "core/setup.h"
#include "core/vexo_uart.h"
#include "net/ftp_server.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/setup/basic_subpages.h"
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/setup/setup_rig.h"

namespace {
constexpr char kLearnFile[] = "/mnt/vod_tolm/BoxT26_KeyValue.dat";

class BasicSubpages : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        g_SetupFlag = 2;
        SetupPageFlag = 4;
        memset(BoxT26_KeyValue, 0, sizeof BoxT26_KeyValue);
    }
    void TearDown() override {
        memset(BoxT26_KeyValue, 0, sizeof BoxT26_KeyValue);
        SetupRig::TearDown();
    }
    static void key(char k) { Proc_SetupMenu(k); }
    static std::vector<uint32_t> tv() {
        const uint32_t* p = static_cast<const uint32_t*>(g_TV_surface_addr);
        return std::vector<uint32_t>(p, p + 720 * 480);
    }
};

// ---- Score page ----
TEST_F(BasicSubpages, ScoreKeysStepTheSwitchAndTheBaseScoreWithinItsRange) {
    struct Case {
        const char* what;
        unsigned char on, base;
        std::vector<char> keys;
        unsigned char want_on, want_base;
        int want_cursor;
    } const cases[] = {
        {"75 right stays", 1, 75, {29, 72}, 1, 75, 1},
        {"0 left stays", 1, 0, {29, 28}, 1, 0, 1},
        {"70 right is 75", 1, 70, {29, 72}, 1, 75, 1},
        {"up on the switch goes to the base score", 0, 50, {68, 28}, 0, 45, 1},
        {"left or right flips the switch", 0, 75, {72, 28, 72}, 1, 75, 0},
        {"down twice is back on the switch", 1, 75, {29, 29, 28}, 0, 75, 0},
        {"OK does nothing", 1, 75, {81}, 1, 75, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_basic_setting.ScoreOn = c.on;
        g_basic_setting.BaseScore = c.base;
        Show_ScoreSetting_Menu();
        EXPECT_EQ(sub_menu_nowpage, 14);
        for (char k : c.keys) key(k);
        EXPECT_EQ(g_basic_setting.ScoreOn, c.want_on);
        EXPECT_EQ(g_basic_setting.BaseScore, c.want_base);
        EXPECT_EQ(SetupIChoiceCount, c.want_cursor);
        EXPECT_EQ(SetupPageFlag, 4);
    }
}

TEST_F(BasicSubpages, ScorePageShowsTheChosenItemAndIgnoresPageKeys) {
    ui_language('2');
    EXPECT_STREQ(call_msg[3], "*:Socre  ->");
    g_basic_setting.ScoreOn = 1;
    g_basic_setting.BaseScore = 75;
    Show_ScoreSetting_Menu();
    snapshot("score_page_en.png");
    // The switch's label is blue, the base score's white.
    EXPECT_GT(count(120, 140, 400, 188, blue), 50);
    EXPECT_EQ(count(120, 195, 400, 243, blue), 0);
    const std::vector<uint32_t> before = tv();
    for (char k : {20, 23}) key(k);
    EXPECT_TRUE(tv() == before) << "a page key drew on the score page";
    key(29);
    EXPECT_EQ(count(120, 140, 400, 188, blue), 0);
    EXPECT_GT(count(120, 195, 400, 243, blue), 50);
}

// ---- Machine information ----
TEST_F(BasicSubpages, MachineInfoShowsTheSongCountAndNoDeviceForMissingDrives) {
    for (char language : {'2', '0'}) {
        SCOPED_TRACE(language);
        ui_language(language);
        links.root.write("/tmp/mount_count", "1");
        links.root.write("/mnt/net1/song.mpg", "");  // the internal drive: its space is read
        hard_msg.SongAll = 1234;
        Show_MachineInfo();
        EXPECT_EQ(SetupPageFlag, 76);
        EXPECT_EQ(g_MountCount, 1);
        const int value_x = language == '2' ? 328 : 280;
        // The count at (value x, 145) and "No Device" on each device row, white on a blue edge.
        EXPECT_GT(count(language == '2' ? 348 : 288, 225, 560, 257, blue), 20) << "the internal drive's space";
        for (int y : {145, 265, 305, 345}) EXPECT_GT(count(value_x, y, value_x + 150, y + 32, blue), 20) << y;
        EXPECT_EQ(count(80, 145, value_x - 8, 177, blue), 0) << "the song count starts at its column";
        snapshot(language == '2' ? "machine_info_en.png" : "machine_info_zh.png");
        // Only Back leaves the page.
        const std::vector<uint32_t> before = tv();
        for (char k : {29, 68, 28, 72, 81, 20, 23}) key(k);
        EXPECT_TRUE(tv() == before);
        EXPECT_EQ(SetupPageFlag, 76);
    }
    hard_msg.SongAll = 0;
}

TEST(MachineInfoSpace, FreeSpaceIsCountedInSixtyFourBits) {
    struct Case {
        unsigned long long blocks, size;
        int mb;
    } const cases[] = {
        {524288, 4096, 2048},         // 2 GiB
        {1048575, 1024, 1023},        // just under 1 GiB
        {1342177280ULL, 4096, 5242880},  // 5 TiB: past 32 bits of bytes
    };
    for (const Case& c : cases) EXPECT_EQ(setup_free_mb(c.blocks, c.size), c.mb) << c.blocks;
}

// ---- Amplifier key learning ----
TEST_F(BasicSubpages, LearnArrowsMoveAlongRowsAndColumnsWithWrap) {
    struct Case {
        int from;
        char key;
        int to;
    } const cases[] = {
        {6, 72, 1}, {7, 72, 0}, {0, 72, 2}, {0, 28, 7}, {1, 28, 6}, {5, 28, 3},
        {7, 29, 0}, {3, 29, 4}, {0, 68, 7}, {4, 68, 3},
    };
    sub_menu_nowpage = 15;
    for (const Case& c : cases) {
        SetupIChoiceCount = c.from;
        Show_BoxT26LearnPage();
        key(c.key);
        EXPECT_EQ(SetupIChoiceCount, c.to) << c.from << " key " << (int)c.key;
    }
}

// Codes the amplifier remote sends, each when the test clock reaches its time after the key
// box was told to learn (fed to the key-box reader's decoder, as its thread would).
struct Press {
    uint64_t after_ms;
    uint8_t code[4];
};
std::vector<Press> g_presses;  // the test's thread only
uint64_t g_learn_start_ms;
std::vector<TvShot> g_results;  // what stood on the TV at each 1 s message
std::vector<bool> g_filed_at_results;  // whether the key file was there as each stood

void feed_presses(uint64_t us) {
    if (us >= 500000) {
        const uint32_t* p = static_cast<const uint32_t*>(g_TV_surface_addr);
        g_results.push_back({us / 1000, std::vector<uint32_t>(p, p + 720 * 480)});
        g_filed_at_results.push_back(plat_exists(kLearnFile));
    }
    const uint64_t now = plat_clock_ms();
    if (g_presses.empty() || now < g_learn_start_ms + g_presses.front().after_ms) return;
    proc_key1(0xDA);
    for (uint8_t b : g_presses.front().code) proc_key1(b);
    g_presses.erase(g_presses.begin());
}

TEST_F(BasicSubpages, LearningStoresTwoEqualCodesAndFailsOtherwise) {
    enum Result { Stored, Mismatch, TimeOut };
    struct Case {
        const char* what;
        std::vector<Press> presses;
        Result result;
        uint64_t min_s, max_s;  // how long the exchange took
        size_t front_219;       // codes the front panel was told of
    } const cases[] = {
        {"two equal presses", {{1000, {0x12, 0x34, 0x56, 0x78}}, {3000, {0x12, 0x34, 0x56, 0x78}}}, Stored, 3, 5, 2},
        {"address 0 is a code", {{1000, {0x00, 0x1F, 0x2E, 0x3D}}, {3000, {0x00, 0x1F, 0x2E, 0x3D}}}, Stored, 3, 5, 2},
        {"fourth byte 0 is a code", {{1000, {0x1F, 0x2E, 0x3D, 0}}, {3000, {0x1F, 0x2E, 0x3D, 0}}}, Stored, 3, 5, 2},
        {"two different presses", {{1000, {1, 2, 3, 4}}, {3000, {1, 2, 3, 5}}}, Mismatch, 3, 5, 2},
        {"no press", {}, TimeOut, 20, 22, 0},
        {"no second press", {{5000, {1, 2, 3, 4}}}, TimeOut, 25, 27, 1},
    };
    const uint8_t old[4] = {9, 9, 9, 9};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_language('2');
        unlink(links.root.host(kLearnFile).c_str());
        memset(BoxT26_KeyValue, 0, sizeof BoxT26_KeyValue);
        memcpy(BoxT26_KeyValue[4], old, 4);
        sub_menu_nowpage = 15;
        SetupIChoiceCount = 4;
        Show_BoxT26LearnPage();
        links.peer.clear_received();
        g_presses = c.presses;
        g_results.clear();
        g_filed_at_results.clear();
        g_learn_start_ms = plat_clock_ms();
        plat_clock_set_sleep_hook(feed_presses);
        key(81);
        plat_clock_set_sleep_hook(nullptr);
        const uint64_t took_s = (plat_clock_ms() - g_learn_start_ms) / 1000;
        EXPECT_GE(took_s, c.min_s);
        EXPECT_LE(took_s, c.max_s);

        // The peer takes the bytes on its own thread: wait until they are all in.
        ASSERT_TRUE(links.peer.wait_for_received(PeerPanel::KeyBox, 2, 5000));
        const Bytes box = links.peer.received(PeerPanel::KeyBox);
        EXPECT_EQ(box, (Bytes{218, 219}));
        const auto front_count = [&](uint8_t b) {
            const Bytes front = links.peer.received(PeerPanel::FrontPanel);
            return (size_t)std::count(front.begin(), front.end(), b);
        };
        EXPECT_TRUE(peer_wait_until([&] { return front_count(219) >= c.front_219 && front_count(218) > 100; }, 5000))
            << "218 on every pass";
        EXPECT_EQ(front_count(219), c.front_219);

        // The result stood 1 s: "Set success" from x 230, a failure from x 90.
        ASSERT_EQ(g_results.size(), 1u);
        EXPECT_EQ(g_results[0].ms, 1000u);
        const int ink_before_230 = g_results[0].count(80, 240, 230, 288, reddish);
        if (c.result == Stored) {
            if (c.presses[0].code[0] == 0x12) snapshot("amp_learn_success_en.png", g_results[0].px.data());
            EXPECT_EQ(ink_before_230, 0);
            // Stored as the message says so: a stop during the message keeps it.
            EXPECT_TRUE(g_filed_at_results[0]);
            EXPECT_EQ(memcmp(BoxT26_KeyValue[4], c.presses[0].code, 4), 0);
            const std::string file = links.root.read(kLearnFile);
            ASSERT_EQ(file.size(), 32u);
            EXPECT_EQ(memcmp(file.data() + 16, c.presses[0].code, 4), 0);
            // The next start reads the same table.
            memset(BoxT26_KeyValue, 0, sizeof BoxT26_KeyValue);
            Read_BoxT26KeyValue();
            EXPECT_EQ(memcmp(BoxT26_KeyValue[4], c.presses[0].code, 4), 0);
            EXPECT_TRUE(amp_code_stored(4));
        } else {
            EXPECT_GT(ink_before_230, 0);
            EXPECT_EQ(memcmp(BoxT26_KeyValue[4], old, 4), 0);
            EXPECT_FALSE(links.root.exists(kLearnFile));
        }
    }
}

TEST_F(BasicSubpages, LearnPageMarksEveryStoredCode) {
    ui_language('2');
    const uint8_t address0[4] = {0, 0x1F, 0x2E, 0x3D}, plain[4] = {1, 2, 3, 4};
    memcpy(BoxT26_KeyValue[0], address0, 4);
    memcpy(BoxT26_KeyValue[7], plain, 4);
    sub_menu_nowpage = 15;
    SetupIChoiceCount = 0;
    Show_BoxT26LearnPage();
    snapshot("amp_learn_en.png");
    struct Mark {
        int x, y;
        bool want;
    } const marks[] = {{80, 143, true}, {457, 198, true}, {80, 198, false}, {217, 143, false}, {337, 198, false}};
    for (const Mark& m : marks)
        EXPECT_EQ(count(m.x, m.y, m.x + 24, m.y + 32, yellow) > 10, m.want) << m.x << "," << m.y;
    // The page keys and digits change nothing.
    const std::vector<uint32_t> before = tv();
    for (char k : {20, 23, 49}) key(k);
    EXPECT_TRUE(tv() == before);
}
}  // namespace
