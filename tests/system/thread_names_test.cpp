// Every thread of a playing machine carries a name of its own, so that top -H, perf and gdb
// tell them apart: the machine's threads, the platform's media workers and services, each by
// what it does. Only the main thread keeps the program's name; libraries name their own
// (the software renderer's llvmpipe-N). And while the song plays on the idle 3-D main page, the
// threads with nothing to do wait for their work instead of looking for it every few
// milliseconds, and the main loop waits for the page's timed steps.
#include <chrono>
#include <csignal>
#include <iterator>
#include <thread>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

#include "platform/peers/peer_common.h"
#include "system/kvod_process.h"
#include "support/thread_wakeups.h"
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
        "media callback",  "video decoder 0", "video decoder 1", "playback 0",     "playback 1"};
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
    std::set<std::string> seen;
    for (const auto& [tid, name] : threads) {
        if (tid == kvod.pid()) {
            EXPECT_EQ(name, "kvod");
            continue;
        }
        EXPECT_NE(name, "kvod") << "thread " << tid << " has no name of its own; threads:" << listed.str();
        EXPECT_LE(name.size(), 15u);
        // One thread a name, but for the software GL's helpers, which are alike.
        if (name != "gl helper") {
            EXPECT_TRUE(seen.insert(name).second) << name << " twice; threads:" << listed.str();
        }
    }

    // Wake-ups over 5 s of the idle main page (after its first icon switch has begun): each
    // thread waits for its wakers, and beside each bound, what the thread would show if it polled
    // instead (a 10 ms poll, 100 ms naps, 50 ms looks, three a pass).
    ASSERT_TRUE(kvod.wait_for_log("icon switch: index", 60000)) << kvod.err().substr(0, 20000);
    const struct {
        const char* name;
        bool prefix;
        long most;  // in 5 s
    } quiet[] = {
        {"picture worker", false, 10},  // 500 polling
        {"cloud download", false, 10},  // 50
        {"wechat relay", false, 10},    // 50
        {"playback ", true, 20},        // 200, two files
        {"kvod", false, 300},           // the main thread: 725
    };
    // A slow host may still run the start's work (the cloud thread's version and list fetches)
    // in the first window: windows of 5 s are watched until one is quiet, six at most. A thread
    // that polls is never quiet.
    long before[std::size(quiet)], woke[std::size(quiet)];
    bool quiet_window = false;
    for (int window = 0; window < 6 && !quiet_window; window++) {
        for (size_t i = 0; i < std::size(quiet); i++) before[i] = thread_wakeups(quiet[i].name, kvod.pid(), quiet[i].prefix);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        quiet_window = true;
        for (size_t i = 0; i < std::size(quiet); i++) {
            ASSERT_GE(before[i], 0) << quiet[i].name;
            woke[i] = thread_wakeups(quiet[i].name, kvod.pid(), quiet[i].prefix) - before[i];
            quiet_window = quiet_window && woke[i] <= quiet[i].most;
        }
    }
    for (size_t i = 0; i < std::size(quiet); i++) EXPECT_LE(woke[i], quiet[i].most) << quiet[i].name;
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
}
