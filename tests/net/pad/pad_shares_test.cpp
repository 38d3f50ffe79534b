// The pads' folder shared between addresses: a file is its storer's, each address has its own
// share of files and bytes (stored and in progress), an address idle for long gives its place up
// to a new one, and the operator's tablet always finds one.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ctime>
#include <filesystem>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

#include "net/pad/pad_rig.h"
#include "platform/peers/peer_common.h"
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

// A pad's address as the owners' file writes it.
std::string dotted(uint32_t address) {
    char text[INET_ADDRSTRLEN];
    const in_addr a{address};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

// With every place held, a new address takes the place of one that stored nothing for the idle
// time by the folder's own record of use (its file goes, told in the log), never of one that
// stored since, however old the files' times look (a clock that stepped, a folder of an older
// program whose owners have no record of use).
TEST_F(PadShares, IdlenessIsTheFoldersOwnRecordOfUse) {
    const auto dotted_host = [&](int host) { return dotted(PeerPad(root.dir(), host).address()); };
    const long long now = 400ll * 86400;
    struct Case {
        const char* what;
        bool recorded;     // the owners' file has the record of use
        long long ago[4];  // each owner's last store, by that record
        int goes;          // the owner whose file goes for the newcomer, -1: none
    } cases[] = {
        {"a stepped clock: every file a year old, every owner used lately", true, {0, 3600, 86400, 0}, -1},
        {"an older program's owners' file, every file a year old", false, {}, -1},
        {"one owner idle by the record", true, {0, PAD_OWNER_IDLE_S - 3600, PAD_OWNER_IDLE_S + 3600, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string owners, used;
        for (int i = 0; i < PAD_OWNERS; i++) {
            const std::string name = "f" + std::to_string(i);
            root.write(DIR + "pad/" + name, "kept");
            const timeval year_ago[2] = {{time(nullptr) - 366 * 86400, 0}, {time(nullptr) - 366 * 86400, 0}};
            ASSERT_EQ(utimes(root.host(DIR + "pad/" + name).c_str(), year_ago), 0);
            owners += dotted_host(20 + i) + " " + name + "\n";
            used += "=used " + dotted_host(20 + i) + " " + std::to_string((now - c.ago[i]) * 1000) + "\n";
        }
        root.write(PAD_OWNERS_FILE, c.recorded ? owners + "=clock " + std::to_string(now * 1000) + "\n" + used : owners);
        start();
        CaptureFd log(2);
        EXPECT_EQ(PeerPad(root.dir(), 30).store(PAD_CMD_WRITE, "pad/g", bytes_of("x")),
                  c.goes >= 0 ? PeerPad::Stored : PeerPad::Refused);
        for (int i = 0; i < PAD_OWNERS; i++)
            EXPECT_EQ(root.exists(DIR + "pad/f" + std::to_string(i)), i != c.goes) << i;
        EXPECT_EQ(PeerPad(root.dir(), 31).store(PAD_CMD_WRITE, "pad/h", bytes_of("x")), PeerPad::Refused);
        const std::string said = log.finish();
        EXPECT_EQ(occurrences(said, "removed for another address (it stored nothing for the idle time) (1 files, 4 bytes)"),
                  c.goes >= 0 ? 1u : 0u)
            << said;
        ASSERT_TRUE(out_single_inpad_service(5000));
        std::filesystem::remove_all(root.host(DIR + "pad"));
    }
}

// The operator's tablet (an address that gave the right setup password) stores whoever came
// first: the place of the stranger that stored least recently goes for it, and a stranger still
// finds none; once the operator's addresses (its old ones, after DHCP gave it new) hold every
// place, the one used least recently gives way.
TEST_F(PadShares, TheOperatorsTabletAlwaysFindsAPlace) {
    const auto dotted_host = [&](int host) { return dotted(PeerPad(root.dir(), host).address()); };
    const int strangers[] = {20, 21, 22}, operators[] = {PLAT_NET_PAD2_HOST, PLAT_NET_TABLET_HOST, 40, 41, 42};
    std::string trusted;
    for (int host : operators) trusted += dotted_host(host) + "\n";
    root.write(PALM_TRUSTED_FILE, trusted);
    start();
    const auto store = [&](int host) {
        return PeerPad(root.dir(), host).store(PAD_CMD_WRITE, "pad/of" + std::to_string(host), bytes_of("x"));
    };
    const auto has = [&](int host) { return root.exists(DIR + "pad/of" + std::to_string(host)); };
    for (int host : strangers) ASSERT_EQ(store(host), PeerPad::Stored);
    ASSERT_EQ(store(PLAT_NET_PAD2_HOST), PeerPad::Stored);  // the folder's places all held
    struct Step {
        int host;
        int goes;  // whose file went for it
    } steps[] = {{PLAT_NET_TABLET_HOST, 20}, {40, 21}, {41, 22}, {42, PLAT_NET_PAD2_HOST}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.host);
        EXPECT_EQ(store(step.host), PeerPad::Stored);
        EXPECT_FALSE(has(step.goes));
        EXPECT_EQ(store(50 + step.host), PeerPad::Refused) << "a stranger took a place";
    }
    for (int host : {PLAT_NET_TABLET_HOST, 40, 41, 42}) EXPECT_TRUE(has(host)) << host;
}

// Uploads in progress hold no place: addresses keeping uploads going leave others their places,
// and what they send as they end finds the places taken. Such uploads of addresses with no place
// run eight at once at most, leaving the slots to reads.
TEST_F(PadShares, UploadsInProgressHoldNoPlace) {
    start();
    std::vector<int> slow;
    for (int i = 0; i < 12; i++) {
        const int fd = PeerPad(root.dir(), 20 + i).connect_service(2000);
        ASSERT_GE(fd, 0);
        Bytes head = PeerPad::store_header(PAD_CMD_WRITE, "pad/slow" + std::to_string(i), 264 + 4000);
        head.insert(head.end(), 2000, 's');
        ASSERT_TRUE(PeerPad::send_all(fd, head));
        slow.push_back(fd);
    }
    const auto running = [&] {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(root.host(DIR + "pad"), ec))
            n += e.path().filename().string().rfind(".slow", 0) == 0;
        return n;
    };
    ASSERT_TRUE(peer_wait_until([&] { return running() >= PAD_NEWCOMER_UPLOADS; }, 5000));
    usleep(200000);
    EXPECT_EQ(running(), PAD_NEWCOMER_UPLOADS);
    for (int i = 0; i < 6; i++) {  // cut: their slots go to the waiting ones
        const linger abort{1, 0};
        setsockopt(slow[i], SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        close(slow[i]);
    }
    slow.erase(slow.begin(), slow.begin() + 6);
    for (int host = 40; host < 40 + PAD_OWNERS; host++)
        EXPECT_EQ(PeerPad(root.dir(), host).store(PAD_CMD_WRITE, "pad/n" + std::to_string(host), bytes_of("x")),
                  PeerPad::Stored)
            << host;
    int stored = 0;
    for (int fd : slow) {
        PeerPad::send_all(fd, Bytes(2000, 's'));
        shutdown(fd, SHUT_WR);
        stored += PeerPad::told(fd, 6000) == PeerPad::Stored;
        close(fd);
    }
    EXPECT_EQ(stored, 0);
}

// A folder an older program left, its files of no owner filling it (by count, or by bytes): a
// new address's file is stored, and the oldest of them go for its room, no more.
TEST_F(PadShares, FilesOfNoOwnerAreTheFoldersToFree) {
    struct Case {
        const char* what;
        int files;
        size_t size;
        int go;  // how many go for a file of 1 MB
    } cases[] = {
        {"64 small files", PAD_FOLDER_FILES, 10, 1},
        {"four files of 8 MB", PAD_OWNERS, (size_t)PAD_SHARE_BYTES, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.files; i++) {
            const std::string path = DIR + "pad/old" + std::to_string(i);
            root.write(path, std::string(c.size, 'o'));
            const timeval t[2] = {{time(nullptr) - 1000 + i, 0}, {time(nullptr) - 1000 + i, 0}};
            ASSERT_EQ(utimes(root.host(path).c_str(), t), 0);
        }
        start();
        EXPECT_EQ(PeerPad(root.dir(), 30).store(PAD_CMD_WRITE, "pad/new", Bytes(1 << 20, 'n'), 10000), PeerPad::Stored);
        for (int i = 0; i < c.files; i++) EXPECT_EQ(root.exists(DIR + "pad/old" + std::to_string(i)), i >= c.go) << i;
        ASSERT_TRUE(out_single_inpad_service(5000));
        std::filesystem::remove_all(root.host(DIR + "pad"));
    }
}
}  // namespace
