// The fold of the play log into the totals and the chart files written from them.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/log/play_log.h"
#include "core/log/top_data.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "support/test_root.h"
#include "tv_ui/play_list.h"

namespace {
const std::string kDir = "/mnt/vod_tolm/";
const std::string kLog = kDir + "song123456789_8.txt";

SONGDATA song(const char* number, char language, char mode) {
    SONGDATA s;
    memset(&s, ' ', sizeof s);
    memcpy(s.SongNo, number, 8);
    s.Language = language;
    s.SongMode = mode;
    memcpy(s.LF, "\r\n", 2);
    return s;
}

std::string record(unsigned count, const char* number) {
    char text[20];
    snprintf(text, sizeof text, "%08u%.8s", count, number);
    return std::string(text, 16) + std::string("\0\r\n", 3);
}

// Song numbers of a chart file, in order.
std::vector<std::string> chart(const TestRoot& root, const char* name) {
    const std::string bytes = root.read(kDir + name);
    std::vector<std::string> out;
    for (size_t at = 0; at + sizeof(SONGDATA) <= bytes.size(); at += sizeof(SONGDATA)) out.push_back(bytes.substr(at, 8));
    return out;
}

class TopData : public ::testing::Test {
protected:
    void SetUp() override {
        strcpy(SN, "123456789");
        catalogue = {song("00010001", '3', '1'), song("00010002", '1', '0'), song("00010003", '7', '0')};
        g_SongData = catalogue.data();
        g_local_song_cnt = (uint32_t)catalogue.size();
        g_SongData_For_Top_Or_Other = fresh;
    }
    void TearDown() override {
        g_SongData = nullptr;
        g_local_song_cnt = 0;
        g_SongData_For_Top_Or_Other = nullptr;
        safe_file_set_before_rename_hook(nullptr);
    }
    std::string totals() const { return root.read(kDir + "totaltop_8.txt"); }

    TestRoot root;
    std::vector<SONGDATA> catalogue;
    SONGDATA fresh[4] = {};
};
}  // namespace

TEST_F(TopData, LoggedPlaysBecomeCountsInChartOrder) {
    struct Case {
        const char* what;
        std::string old_totals, log;
        std::string want;
    } cases[] = {
        {"three plays of one number", "", "000100020001000200010002", record(3, "00010002")},
        {"three more than before", record(4, "00010002"), "000100020001000200010002", record(7, "00010002")},
        {"equal counts: the higher number first", "", "0001000100010003", record(1, "00010003") + record(1, "00010001")},
        {"an entry with a letter is skipped", "", "0001000200010A0200010002", record(2, "00010002")},
        {"the higher count first", record(1, "00010003"), "0001000100010001", record(2, "00010001") + record(1, "00010003")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root.write(kDir + "totaltop_8.txt", c.old_totals);
        root.write(kLog, c.log);
        Read_TopData(0);
        EXPECT_EQ(totals(), c.want);
        EXPECT_FALSE(root.exists(kLog));
        EXPECT_FALSE(root.exists(kLog + ".fold"));
    }
}

TEST_F(TopData, ChartsTakeCatalogueRowsByLanguageAndMode) {
    root.write(kLog, "00010001000100010001000200010003000100099999");
    Read_TopData(0);
    using V = std::vector<std::string>;
    // 00010001 (language 3, mode 1) counts 3; 00010009 is not in the catalogue.
    EXPECT_EQ(chart(root, "top_8.txt"), (V{"00010001", "00010003", "00010002"}));
    EXPECT_EQ(chart(root, "top3_8.txt"), V{"00010001"});
    EXPECT_EQ(chart(root, "top6_8.txt"), V{"00010001"});
    EXPECT_EQ(chart(root, "top1_8.txt"), V{"00010002"});
    EXPECT_EQ(chart(root, "top7_8.txt"), V{"00010003"});
    EXPECT_EQ(chart(root, "top2_8.txt"), V{});
    EXPECT_EQ(chart(root, "top_new_8.txt"), V{});
    // The song gone from the catalogue keeps its total.
    EXPECT_NE(totals().find(record(1, "00010009")), std::string::npos);
    // The overall chart is whole catalogue rows.
    const std::string top = root.read(kDir + "top_8.txt");
    EXPECT_EQ(top.substr(0, sizeof(SONGDATA)), std::string((const char*)&catalogue[0], sizeof(SONGDATA)));
}

TEST_F(TopData, WhenTheRebuildRunsAndWhatItRewrites) {
    struct Case {
        const char* what;
        int mode;
        bool old_5, log;
        bool charts_written;
        std::string want_totals;
    } cases[] = {
        {"no log at start-up: nothing", 0, false, false, false, record(2, "00010002")},
        {"no log after a catalogue edit: totals sorted, every chart", 1, false, false, true,
         record(2, "00010002")},
        {"only the old totals: converted and charted at start-up", 0, true, false, true,
         record(5, "00010003") + record(2, "00010002")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRoot fresh_root;
        TestRoot& r = fresh_root;
        if (c.old_5) {
            r.write(kDir + "totaltop.txt", std::string("0000000210002\0\r\n", 16) + std::string("0000000510003\0\r\n", 16) +
                                               std::string("00000009A0003\0\r\n", 16));
        } else {
            r.write(kDir + "totaltop_8.txt", record(2, "00010002"));
        }
        if (c.log) r.write(kLog, "00010002");
        Read_TopData(c.mode);
        EXPECT_EQ(r.read(kDir + "totaltop_8.txt"), c.want_totals);
        for (const char* name : {"top_8.txt", "top1_8.txt", "top5_8.txt", "top6_8.txt", "top7_8.txt", "top_new_8.txt"})
            EXPECT_EQ(r.exists(kDir + name), c.charts_written) << name;
    }
}

TEST_F(TopData, AFullTableCountsOnlyTheSongsItHolds) {
    std::string full;
    char number[16];
    for (int i = 0; i < 1000; i++) {
        snprintf(number, sizeof number, "%08d", 20000000 + i);
        full += record(5, number);
    }
    root.write(kDir + "totaltop_8.txt", full);
    root.write(kLog, "0001000120000000");
    CaptureFd err(2);
    Read_TopData(0);
    const std::string log = err.finish();
    EXPECT_NE(log.find("g_TotalTop(1000) >= SONG_IN_TOTALTOP_MAXIMUM(1000) !!!"), std::string::npos);
    const std::string t = totals();
    EXPECT_EQ(t.size(), 1000 * sizeof(TOPDATA));
    EXPECT_EQ(t.substr(0, 19), record(6, "20000000"));
    EXPECT_EQ(t.find("00010001"), std::string::npos);
}

namespace {
// Turns the totals into a directory just before the first rename, so their replacement fails
// while the charts after it are written.
std::string g_totals_host;
bool g_totals_blocked;
void block_totals_once() {
    if (g_totals_blocked) return;
    g_totals_blocked = true;
    unlink(g_totals_host.c_str());
    mkdir(g_totals_host.c_str(), 0755);
}
}  // namespace

TEST_F(TopData, PlaysAreKeptUntilTheTotalsHoldThem) {
    // Totals that cannot even be opened (a directory stands in their place) stop the rebuild.
    ASSERT_EQ(mkdir(root.host(kDir).c_str(), 0755) == 0 || errno == EEXIST, true);
    g_totals_host = root.host(kDir + "totaltop_8.txt");
    ASSERT_EQ(mkdir(g_totals_host.c_str(), 0755), 0);
    root.write(kLog, "00010002");
    Read_TopData(1);
    EXPECT_EQ(root.read(kLog + ".fold"), "00010002");
    EXPECT_FALSE(root.exists(kDir + "top_8.txt"));
    ASSERT_EQ(rmdir(g_totals_host.c_str()), 0);
    // Totals that are read but cannot be replaced: the charts show the plays, which are kept.
    root.write(kLog, "00010002");
    g_totals_blocked = false;
    safe_file_set_before_rename_hook(block_totals_once);
    Read_TopData(1);
    safe_file_set_before_rename_hook(nullptr);
    EXPECT_EQ(root.read(kLog + ".fold"), "0001000200010002");
    EXPECT_EQ(chart(root, "top_8.txt"), std::vector<std::string>{"00010002"});
    // Once the totals can be written, the kept plays are counted once, with the new ones.
    ASSERT_EQ(rmdir(g_totals_host.c_str()), 0);
    root.write(kLog, "00010002");
    Read_TopData(0);
    EXPECT_EQ(totals(), record(3, "00010002"));
    EXPECT_FALSE(root.exists(kLog + ".fold"));
}

TEST_F(TopData, APlayCountedDuringTheRebuildWaitsForTheNextOne) {
    g_Play_List[g_cur_point] = song("00010003", '1', '0');
    root.write(kLog, "00010002");
    // The player counts a song while the new totals are being saved (once: the charts that
    // follow are saved the same way).
    static bool counted;
    counted = false;
    safe_file_set_before_rename_hook([] {
        if (counted) return;  // the count's own write, when it makes the log anew, passes here too
        counted = true;
        MTRec_Song();
    });
    Read_TopData(1);
    safe_file_set_before_rename_hook(nullptr);
    EXPECT_EQ(totals(), record(1, "00010002"));
    EXPECT_EQ(root.read(kLog), "00010003");
    Read_TopData(0);
    EXPECT_EQ(totals(), record(1, "00010003") + record(1, "00010002"));
}
