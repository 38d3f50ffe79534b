// What the running demo machine's log (kvod --log) says of a failure, with kvod-peer playing the
// remote: on a full data disk (kvod --disk-space) the song lists' backup and a batch delete from a
// stick say each failure in one error line, whatever writers and callers meet it on the way; and
// the WeChat client switched on without a relay says so once, however long it retries, its tries
// counted when the machine stops.
#include <csignal>
#include <cstddef>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "core/setup.h"
#include "system/kvod_log.h"
#include "system/kvod_process.h"
#include "system/tv_picture.h"
#include "system/usb_disks.h"

namespace {
// A TV demo machine with its log in a file of its scratch folder; prepare (when given) adds to
// the root before it starts.
struct LoggedMachine {
    TestRoot root;
    bool made;
    PeerTool peer;
    KvodProcess kvod;
    KvodLog log;
    // Every font the TV opens: a page that opens them again (a batch's end) finds them all.
    LoggedMachine(void (*prepare)(const TestRoot&), const std::vector<std::string>& more_args)
        : made(make_tv_demo_root(root, false,
                                 "fnt32chs.txt fnt48chs.txt fnt32cht.txt fnt48cht.txt fnt64cht.txt fnt32kor.txt "
                                 "fnt32latin.txt fnt48latin.txt") &&
               (prepare == nullptr || (prepare(root), true))),
          peer(root.dir()),
          kvod(args(root, more_args)),
          log{kvod.scratch() + "/kvod.log"} {}
    static std::vector<std::string> args(const TestRoot& root, const std::vector<std::string>& more) {
        std::vector<std::string> all = {"--root", root.dir(), "--log", "kvod.log"};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }
    // The public play runs and the machine took its own start-up key.
    bool idle() const { return made && peer.ready() && log.wait(kTvIdle, 0, 90000) && log.wait(kFirstKeyTaken, 0, 30000); }
    // Remote keys by name, each taken by the main loop before the next.
    bool keys(const std::string& names) { return log_keys(peer, log, names, "IR_KEY = 0x%02x,"); }
    // The error lines logged after the mark from, those that name what too.
    std::vector<std::string> errors(size_t from, const std::string& what = "") const {
        std::vector<std::string> out;
        for (const std::string& line : error_lines(log.text().substr(from)))
            if (line.find(what) != std::string::npos) out.push_back(line);
        return out;
    }
};

// The song drive mounted, and a stick whose folder's deletion list names the first 150 songs of
// the demo's long list: two groups.
void stick_with_delete_list(const TestRoot& root) {
    song_disk_mounted(root);
    const std::string list = root.read("/mnt/net1/vod_tolm/song_vexo_8.txt");
    std::string names;
    int n = 0;
    for (size_t at = 0; at + 173 <= list.size() && n < 150; at += 173) {
        if (list.compare(at, 3, "000") == 0) continue;  // a five-digit song
        names += list.substr(at, 8) + "\r\n";
        n++;
    }
    root.write("/mnt/net2/songs/del_song_8.txt", names);
}
}  // namespace

// The backup of the two song lists on a full disk: each list's copy fails once, and each failure
// is one error line (the writer's own line is then a note): two in all.
TEST(KvodLogLines, ABackupOnAFullDiskSaysEachFailedListOnce) {
    LoggedMachine m(nullptr, {"--disk-space", "/mnt/net1:0:120"});
    ASSERT_TRUE(m.idle()) << m.log.text();
    // The setup, its song data maintenance (item 3) and the backup (item 4).
    ASSERT_TRUE(m.keys("setup 5 9 2 0 1 8 ok down down ok down down down")) << m.log.text();
    const size_t from = m.log.size();
    ASSERT_TRUE(m.keys("ok")) << m.log.text().substr(from);
    // A key taken after it: the backup has ended.
    ASSERT_TRUE(m.keys("down")) << m.log.text().substr(from);
    EXPECT_EQ(m.errors(from).size(), 2u) << m.log.text().substr(from);
    EXPECT_EQ(m.errors(from, "song_vexo_backup.txt").size(), 1u) << m.log.text().substr(from);
    EXPECT_EQ(m.errors(from, "song_vexo_8_backup.txt").size(), 1u) << m.log.text().substr(from);
    EXPECT_FALSE(m.root.exists("/mnt/vod_tolm/song_vexo_backup.txt"));
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}

// A batch delete from a stick on a full disk: each group of songs is refused once (nothing
// changes), and each refusal is one error line; the batch's summary then says the count at the
// info level.
TEST(KvodLogLines, ABatchDeleteOnAFullDiskSaysEachRefusedGroupOnce) {
    LoggedMachine m(stick_with_delete_list, {"--disk-space", "/mnt/net1:0:120"});
    ASSERT_TRUE(m.idle()) << m.log.text();
    m.peer.say("disk plug sdc1 vfat");
    ASSERT_TRUE(peer_wait_until([&] { return m.root.read("/tmp/mount_count") == "2"; }, 15000));
    // The add and delete songs page (item 2), its fourth item: the chooser, the stick, its folder,
    // [Start]; the question, [Enter].
    ASSERT_TRUE(m.keys("setup 5 9 2 0 1 8 ok down ok")) << m.log.text();
    ASSERT_TRUE(log_keys(m.peer, m.log, "down down ok ok pause")) << m.log.text();
    ASSERT_TRUE(m.log.wait("batch delete asks: 150 listed, 150 in the library")) << m.log.text();
    const size_t from = m.log.size();
    ASSERT_TRUE(log_keys(m.peer, m.log, "ok")) << m.log.text().substr(from);
    ASSERT_TRUE(m.log.wait("batch delete of ", from, 60000)) << m.log.text().substr(from);
    ASSERT_TRUE(m.log.wait(" ended: ", from, 60000)) << m.log.text().substr(from);
    const std::string said = m.log.text().substr(from);
    EXPECT_EQ(m.errors(from).size(), 2u) << said;
    EXPECT_EQ(m.errors(from, " song(s) not deleted: ").size(), 2u) << said;
    // The result page left (it waits for a key of its own), back on the menu.
    ASSERT_TRUE(log_keys(m.peer, m.log, "back")) << m.log.text().substr(from);
    ASSERT_TRUE(m.keys("down")) << m.log.text().substr(from);
    m.kvod.signal(SIGTERM);
    EXPECT_EQ(m.kvod.wait(), 0);
}

// The WeChat client switched on with no relay to reach: it looks for the relay's address every
// two seconds for as long as it is on. The log says so once, and the count of its tries once as
// the machine stops; nothing in between, however many songs the public play runs meanwhile. Nor
// is the WeChat icon's missing picture written at each of its draws.
TEST(KvodLogLines, TheWechatClientWithoutARelaySaysSoOnce) {
    TestRoot root;
    ASSERT_TRUE(make_tv_demo_root(root, false));
    {
        PeerTool peer(root.dir());
        ASSERT_TRUE(peer.ready());
        KvodProcess first({"--root", root.dir()});
        ASSERT_TRUE(first.wait_for_log("enter main loop", 90000)) << first.err();
        first.signal(SIGTERM);
        ASSERT_EQ(first.wait(), 0);
    }
    ASSERT_TRUE(set_basic_setting(root.dir(), sizeof(SYSTME_BASICSETTING), offsetof(SYSTME_BASICSETTING, wechat), 2));
    PeerTool peer(root.dir());
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", root.dir(), "--log", "kvod.log"});
    const KvodLog log{kvod.scratch() + "/kvod.log"};
    const std::string kNoAddress = "(connect_relay): wechat relay 0 has no address";
    ASSERT_TRUE(log.wait(kNoAddress, 0, 90000)) << log.text();
    // Twelve songs of two seconds: a dozen of the client's tries.
    const size_t from = log.text().find(kNoAddress), played = count_of(log.text(), kTvIdle);
    ASSERT_TRUE(peer_wait_until([&] { return count_of(log.text(), kTvIdle) >= played + 12; }, 120000))
        << log.text().substr(from);
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    std::vector<std::string> said;
    std::set<std::string> seen;
    for (const std::string& line : error_lines(log.text())) {
        if (line.find("wechat relay") != std::string::npos) said.push_back(line);
        // No failure of the WeChat client's (the relay's, the icon's picture this root lacks, drawn
        // again and again) is written twice: each is said once, its copies counted.
        if (line.find("wechat") != std::string::npos) {
            EXPECT_TRUE(seen.insert(line).second) << line;
        }
    }
    ASSERT_EQ(said.size(), 2u) << log.text().substr(from);
    EXPECT_EQ(said[0], "error: [wechat_thread.cpp] " + said[0].substr(27, said[0].find(' ', 27) - 27) + " " + kNoAddress);
    // The count: "error: repeated N times in S s: <the line>", N the tries after the first.
    unsigned tries = 0;
    ASSERT_EQ(sscanf(said[1].c_str(), "error: repeated %u times in", &tries), 1) << said[1];
    EXPECT_GE(tries, 5u) << said[1];
    EXPECT_NE(said[1].find(" s: [wechat_thread.cpp] "), std::string::npos) << said[1];
    EXPECT_EQ(said[1].substr(said[1].size() - kNoAddress.size()), kNoAddress);
}
