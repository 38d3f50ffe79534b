// The pads' folder shared between addresses: a file is its storer's, each address has its own
// share of files and bytes (stored and in progress), and an address idle for long gives its place
// up to a new one.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

#include "net/pad/pad_rig.h"
#include "support/test_root.h"
#include "support/text_count.h"

namespace {
using PadShares = PadRig;
constexpr int OTHER = PLAT_NET_PAD2_HOST;

// A file stored by the tablet is the tablet's: another address reads it but neither writes nor
// appends to it, also after the service starts again; a file of no known owner is taken by the
// first address that stores to it.
TEST_F(PadShares, AFileIsItsStorersOwn) {
    root.write(DIR + "pad/old.txt", "no one's");
    start();
    PeerPad other(root.dir(), OTHER);
    ASSERT_EQ(tablet.store(PAD_CMD_WRITE, "pad/mine.txt", bytes_of("mine")), PeerPad::Stored);
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "");
        EXPECT_EQ(other.store(PAD_CMD_WRITE, "pad/mine.txt", bytes_of("x")), PeerPad::Refused);
        EXPECT_EQ(other.store(PAD_CMD_APPEND, "pad/mine.txt", bytes_of("x")), PeerPad::Refused);
        EXPECT_EQ(root.read(DIR + "pad/mine.txt"), "mine");
        EXPECT_EQ(text_of(other.read("pad/mine.txt", 0, 0)), "mine");
        if (!restarted) {
            ASSERT_TRUE(out_single_inpad_service(5000));
            start();
        }
    }
    EXPECT_EQ(tablet.store(PAD_CMD_APPEND, "pad/mine.txt", bytes_of("!")), PeerPad::Stored);
    EXPECT_EQ(root.read(DIR + "pad/mine.txt"), "mine!");
    EXPECT_EQ(other.store(PAD_CMD_WRITE, "pad/old.txt", bytes_of("other's")), PeerPad::Stored);
    EXPECT_EQ(tablet.store(PAD_CMD_WRITE, "pad/old.txt", bytes_of("x")), PeerPad::Refused);
    EXPECT_EQ(root.read(DIR + "pad/old.txt"), "other's");
}

// Whatever other addresses store or upload, the tablet, which has its place in the folder, keeps
// its share: a new file of it is stored beside sixty-four addresses' uploads to new names, and
// beside the other places' owners holding all their shares, its upload is not cut for a newcomer.
// Its own uploads beyond its share wait their turn and are refused, never stored.
TEST_F(PadShares, EachAddressKeepsItsShare) {
    start();
    ASSERT_EQ(tablet.store(PAD_CMD_WRITE, "pad/tablet.txt", bytes_of("the tablet's")), PeerPad::Stored);
    std::vector<int> uploads;
    for (int i = 0; i < 64; i++) uploads.push_back(upload(20 + i, PAD_CMD_WRITE, "pad/n" + std::to_string(i), "x"));
    EXPECT_EQ(tablet.store(PAD_CMD_WRITE, "pad/new.txt", bytes_of("a new file")), PeerPad::Stored);
    int stored = 0;
    for (int fd : uploads) stored += told(fd, 6000) == PeerPad::Stored;
    EXPECT_EQ(stored, PAD_OWNERS - 1) << "the folder's other places";
    EXPECT_EQ(root.read(DIR + "pad/new.txt"), "a new file");

    // The other places' owners fill their shares; the tablet's large upload runs while a new
    // address asks for room.
    const std::string full((size_t)PAD_SHARE_BYTES - 1, 'f');
    for (int i = 0; i < 64; i++) {
        uint32_t host = 20 + i;
        if (!root.exists(DIR + "pad/n" + std::to_string(i))) continue;
        EXPECT_EQ(PeerPad(root.dir(), host).store(PAD_CMD_APPEND, "pad/n" + std::to_string(i), bytes_of(full), 20000),
                  PeerPad::Stored);
    }
    const std::string large = counting(900 * 1024);
    const int fd = tablet.connect_service(2000);
    ASSERT_GE(fd, 0);
    Bytes head = PeerPad::store_header(PAD_CMD_WRITE, "pad/large.bin", 264 + (int32_t)large.size());
    head.insert(head.end(), large.begin(), large.begin() + 1000);
    ASSERT_TRUE(PeerPad::send_all(fd, head));
    usleep(200000);
    const int newcomer = upload(90, PAD_CMD_WRITE, "pad/newcomer.txt", std::string(32 * 1024, 'n'));
    ASSERT_TRUE(PeerPad::send_all(fd, bytes_of(large.substr(1000))));
    shutdown(fd, SHUT_WR);
    EXPECT_EQ(PeerPad::told(fd, 10000), PeerPad::Stored) << "the tablet's upload was cut";
    close(fd);
    EXPECT_EQ(root.read(DIR + "pad/large.bin").size(), large.size());
    EXPECT_EQ(told(newcomer, 6000), PeerPad::Refused) << "no place for a fifth address";
    EXPECT_FALSE(root.exists(DIR + "pad/newcomer.txt"));

    // Two uploads of the tablet at once that would pass its share together: one is stored.
    const std::string half = counting((size_t)PAD_SHARE_BYTES / 2 + 1);
    const int a = upload(PLAT_NET_TABLET_HOST, PAD_CMD_WRITE, "pad/a.bin", half);
    const int b = upload(PLAT_NET_TABLET_HOST, PAD_CMD_WRITE, "pad/b.bin", half);
    const PeerPad::StoreResult told_a = told(a, 10000), told_b = told(b, 10000);
    EXPECT_EQ((told_a == PeerPad::Stored) + (told_b == PeerPad::Stored), 1);
    EXPECT_NE(root.exists(DIR + "pad/a.bin"), root.exists(DIR + "pad/b.bin"));
}

// With every place held, a new address takes the place of one that stored nothing for the idle
// time (its files go, told in the log), never of one that stored since.
TEST_F(PadShares, AnIdleAddressGivesItsPlaceToANewOne) {
    start();
    for (int i = 0; i < PAD_OWNERS; i++)
        ASSERT_EQ(PeerPad(root.dir(), 20 + i).store(PAD_CMD_WRITE, "pad/f" + std::to_string(i), bytes_of("kept")),
                  PeerPad::Stored);
    EXPECT_EQ(PeerPad(root.dir(), 30).store(PAD_CMD_WRITE, "pad/g", bytes_of("x")), PeerPad::Refused) << "no place";
    timeval now{};
    gettimeofday(&now, nullptr);
    const auto age = [&](const std::string& name, long long seconds) {
        const timeval times[2] = {{now.tv_sec - seconds, 0}, {now.tv_sec - seconds, 0}};
        ASSERT_EQ(utimes(root.host(DIR + name).c_str(), times), 0);
    };
    age("pad/f1", PAD_OWNER_IDLE_S - 3600);
    age("pad/f2", PAD_OWNER_IDLE_S + 3600);
    CaptureFd log(2);
    EXPECT_EQ(PeerPad(root.dir(), 30).store(PAD_CMD_WRITE, "pad/g", bytes_of("x")), PeerPad::Stored);
    EXPECT_FALSE(root.exists(DIR + "pad/f2")) << "the idle address's file";
    for (const char* kept : {"pad/f0", "pad/f1", "pad/f3"}) EXPECT_EQ(root.read(DIR + kept), "kept") << kept;
    EXPECT_EQ(PeerPad(root.dir(), 31).store(PAD_CMD_WRITE, "pad/h", bytes_of("x")), PeerPad::Refused);
    const std::string said = log.finish();
    EXPECT_EQ(occurrences(said, "stored nothing for 30 days, removed for another address (1 files, 4 bytes)"), 1u) << said;
}
}  // namespace
