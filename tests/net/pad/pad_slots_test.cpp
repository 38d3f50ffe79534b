// The pad service's slots held by other addresses: the tablet's connections wait their turn
// instead of being reset, and its list is served within two seconds beside a slot's worth of
// slow readers, each of another address.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "net/pad/pad_rig.h"
#include "platform/host/plat_clock.h"

namespace {
using PadSlots = PadRig;
constexpr int FIRST_OTHER = 21;  // hosts of the other addresses, one a slot

// Every slot held by a silent connection of another address: the tablet's three reads at once
// are all served, those that find no slot (while its others still send) waiting for the silent
// ones to be dropped.
TEST_F(PadSlots, ATabletsThreeReadsAtOnceWaitTheirTurnBesideSilentAddresses) {
    root.write(DIR + "pad/big.bin", counting(8 << 20));
    start();
    for (const char* name : {"pad_song_vexo.txt", "pad/big.bin"}) {
        SCOPED_TRACE(name);
        std::vector<int> silent;
        for (int i = 0; i < PAD_CLIENT_SLOTS; i++) {
            silent.push_back(PeerPad(root.dir(), FIRST_OTHER + i).connect_service(2000));
            ASSERT_GE(silent.back(), 0);
        }
        usleep(100000);  // every one in its slot
        const uint64_t t0 = plat_clock_ms();
        int fd[3];
        for (int& f : fd) {
            f = tablet.connect_service(2000);
            ASSERT_GE(f, 0);
            ASSERT_TRUE(PeerPad::send_all(f, PeerPad::read_request(name, 0, 0)));
        }
        // The three read at once, as the tablet reads them. Each is served (its first bytes
        // come) within the time a silent connection keeps its slot and a margin; the 8 MB that
        // follow take what this host's speed gives them.
        std::string got[3];
        bool closed[3] = {false, false, false};
        uint64_t first[3] = {0, 0, 0};
        for (const uint64_t until = plat_clock_ms() + 60000; plat_clock_ms() < until;) {
            std::vector<pollfd> open;
            for (int i = 0; i < 3; i++)
                if (!closed[i]) open.push_back({fd[i], POLLIN, 0});
            if (open.empty() || poll(open.data(), open.size(), 1000) < 0) break;
            for (const pollfd& p : open) {
                if (p.revents == 0) continue;
                const int i = (int)(std::find(fd, fd + 3, p.fd) - fd);
                char buf[65536];
                const ssize_t n = recv(p.fd, buf, sizeof buf, 0);
                if (n <= 0) {
                    closed[i] = true;
                    continue;
                }
                if (got[i].empty()) first[i] = plat_clock_ms() - t0;
                got[i].append(buf, (size_t)n);
            }
        }
        const std::string file = root.read(DIR + name);
        for (int i = 0; i < 3; i++) {
            EXPECT_TRUE(got[i] == file) << "read " << i << ": " << got[i].size() << " bytes";
            EXPECT_TRUE(closed[i]) << "read " << i;
            EXPECT_LT(first[i], PAD_REQUEST_DEADLINE_MS + 1500u) << "read " << i << " was served late";
            close(fd[i]);
        }
        printf("%s: the tablet's three reads were served after %llu, %llu and %llu ms and took %llu ms\n", name,
               (unsigned long long)first[0], (unsigned long long)first[1], (unsigned long long)first[2],
               (unsigned long long)(plat_clock_ms() - t0));
        for (int f : silent) close(f);
        usleep(100000);  // their slots free again
    }
}

// Reads of a large file by as many other addresses as there are slots, each taking 16 KB a
// second (never stalled): the tablet's read of its list is served within two
// seconds, each time it asks, while they go on.
TEST_F(PadSlots, ATabletsListIsServedBesideASlotsWorthOfSlowReaders) {
    root.write(DIR + "pad/big.bin", counting(8 << 20));
    start();
    std::vector<int> readers;
    for (int i = 0; i < PAD_CLIENT_SLOTS; i++) {
        const int f = PeerPad(root.dir(), FIRST_OTHER + i).connect_service(2000);
        ASSERT_GE(f, 0);
        const int small = 4096;
        setsockopt(f, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        ASSERT_TRUE(PeerPad::send_all(f, PeerPad::read_request("pad/big.bin", 0, 0)));
        readers.push_back(f);
    }
    std::atomic<bool> stop{false};
    std::atomic<int> reading{0};
    std::thread slow([&] {  // 4 KB from each every 250 ms (16 KB/s)
        char buf[4096];
        while (!stop) {
            int open = 0;
            for (int& f : readers) {
                if (f < 0) continue;
                const ssize_t n = recv(f, buf, sizeof buf, MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EAGAIN)) {
                    close(f);
                    f = -1;
                    continue;
                }
                open++;
            }
            reading = open;
            usleep(250000);
        }
    });
    usleep(1500000);  // the readers served for longer than a read's grace
    EXPECT_EQ(reading, PAD_CLIENT_SLOTS) << "the readers hold every slot";
    const size_t expected = root.read(DIR + "pad_song_vexo.txt").size();
    long long worst_ms = 0;
    int served = 0;
    for (int i = 0; i < 3; i++) {
        const uint64_t t0 = plat_clock_ms();
        bool closed = false;
        served += tablet.read("pad_song_vexo.txt", 0, 0, &closed, 4000).size() == expected && closed;
        worst_ms = std::max(worst_ms, (long long)(plat_clock_ms() - t0));
        usleep(300000);
    }
    stop = true;
    slow.join();
    printf("beside %d slow readers the tablet's lists took %lld ms at most\n", PAD_CLIENT_SLOTS, worst_ms);
    EXPECT_EQ(served, 3);
    EXPECT_LT(worst_ms, 2000);
    for (int f : readers)
        if (f >= 0) close(f);
}
}  // namespace
