// The machine at rest: an empty root with the front panel's peer, nothing to play, nothing
// touched. What its threads still do is their waits' time-outs; the processor time of the
// whole process (every thread) over 10 s, from 3 s after the main loop started, shows it.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <thread>

#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"

TEST(KvodAtRest, ProcessorTimeOfAnEmptyMachineWithItsPeerStaysNearNothing) {
    TestRoot root;
    PeerTool peer(root.dir());
    ASSERT_TRUE(peer.ready());
    KvodProcess kvod({"--root", root.dir()});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 60000)) << kvod.err();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    std::map<int, double> before;
    for (const auto& [tid, s] : kvod.thread_cpu_seconds()) before[tid] = s;
    const double start = kvod.cpu_seconds();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double used = kvod.cpu_seconds() - start;
    std::ostringstream threads;  // each thread's share, to find the one that woke
    for (const auto& [tid, s] : kvod.thread_cpu_seconds())
        threads << " " << tid << ":" << (s - before[tid]) * 10 << "%";
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    // This sanitizer build used 4.5 % of a core here while the main loop passed every 20 ms at
    // rest, 1.2 % once it waits for input or its next due step (load average 35-39 on eight
    // cores); the render thread back on its 5 ms poll adds 2 %, the marquee stepping over its
    // empty strip with the touch screen's copies more. The limit leaves room for a loaded
    // two-core runner and still fails the 20 ms pass.
    EXPECT_LT(used / 10.0, 0.035) << "cpu seconds " << used << ", threads (share of a core):" << threads.str();
}
