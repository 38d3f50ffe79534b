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
    // The release build used 1.7-2.2 % of a core here at a load average of 20 (see the README's
    // performance note), this sanitizer build 4.5 %, nearly all of it the main loop's pass every
    // 20 ms; the render thread back on its 5 ms poll added 2 % in the release build alone, the
    // marquee stepping over its empty strip with the touch screen's copies more. The limit leaves
    // room for a loaded two-core runner.
    EXPECT_LT(used / 10.0, 0.07) << "cpu seconds " << used << ", threads (share of a core):" << threads.str();
}
