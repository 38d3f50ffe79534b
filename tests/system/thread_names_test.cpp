// Every thread of a playing machine carries a name of its own, so that top -H, perf and gdb
// tell them apart: the machine's threads, the platform's media workers and services, each by
// what it does. Only the main thread keeps the program's name; libraries name their own
// (the software renderer's llvmpipe-N).
#include <csignal>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

#include "platform/peers/peer_common.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"

TEST(KvodThreads, EveryThreadOfAPlayingThreeDMachineIsNamed) {
    DemoRootCopy demo;  // the 3-D skin: its picture worker, renderer and background video
    ASSERT_TRUE(demo.copied);
    PeerTool peer(demo.root);
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", demo.root});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 120000)) << kvod.err().substr(0, 20000);
    // The machine's own threads, the platform's media workers (both decoders: the song and the
    // skin's background video) and its services.
    const std::set<std::string> wanted = {
        "player",          "next song",      "touch strip",    "marquee",        "picture worker",
        "3d render",       "mouse reader",   "panel reader",   "key box reader", "tablet reader",
        "pad service",     "cloud download", "wechat relay",   "shutdown watch", "command server",
        "media callback",  "video decoder 0", "video decoder 1", "playback 0"};
    std::vector<std::pair<int, std::string>> threads;
    const auto names = [&] {
        std::set<std::string> seen;
        for (const auto& [tid, name] : threads) seen.insert(name);
        return seen;
    };
    const bool all = peer_wait_until(
        [&] {
            threads = kvod.thread_names();
            const std::set<std::string> seen = names();
            for (const std::string& w : wanted)
                if (!seen.count(w)) return false;
            return true;
        },
        60000);
    std::ostringstream listed;
    for (const auto& [tid, name] : threads) listed << " " << tid << ":" << name;
    EXPECT_TRUE(all) << "threads:" << listed.str();
    for (const auto& [tid, name] : threads) {
        if (tid == kvod.pid()) {
            EXPECT_EQ(name, "kvod");
            continue;
        }
        EXPECT_NE(name, "kvod") << "thread " << tid << " has no name of its own; threads:" << listed.str();
        EXPECT_LE(name.size(), 15u);
    }

    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
