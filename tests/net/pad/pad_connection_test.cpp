// One connection served whole by pad_serve_connection against a client on loopback TCP: how a
// read ends when the disk cannot read the file on (a bad place of the stand-in's disk). The
// service runs in a child process, so a service that never ends its read fails the test
// instead of hanging it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "net/pad/pad_service.h"
#include "platform/host/plat_fs.h"
#include "platform/peers/peer_pad.h"
#include "support/test_root.h"
#include "support/text_count.h"
#include "support/wait_real.h"

namespace {
const std::string DIR = "/mnt/vod_tolm/";

std::string counting(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++) s[i] = (char)(i * 7 + i / 251);
    return s;
}

// What a client of one connection saw, and what the service did.
struct Served {
    std::string bytes;
    bool reset = false;     // the connection ended with a reset
    bool closed = false;    // ended in order
    bool returned = false;  // the service was done with it within the limit
    std::string log;        // what the service wrote to its error stream
};

// A connected pair of loopback TCP sockets: the client's and the machine's.
bool connected_pair(int& client, int& machine) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof at;
    const bool ok = listener >= 0 && bind(listener, (sockaddr*)&at, sizeof at) == 0 && listen(listener, 1) == 0 &&
                    getsockname(listener, (sockaddr*)&at, &len) == 0 &&
                    (client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) >= 0 &&
                    connect(client, (sockaddr*)&at, sizeof at) == 0 && (machine = accept(listener, nullptr, nullptr)) >= 0;
    if (listener >= 0) close(listener);
    return ok;
}

// Serves request on a connection in a child process; the client (which closes its sending side
// after an upload) takes everything until the connection ends or limit_ms pass, and the child
// must be done by then too (else it is killed).
Served serve(const PeerPad::Bytes& request, int limit_ms) {
    Served out;
    int client = -1, machine = -1;
    if (!connected_pair(client, machine)) {
        ADD_FAILURE() << "no loopback connection: " << strerror(errno);
        return out;
    }
    CaptureFd err(2);
    const pid_t child = fork();
    if (child == 0) {
        close(client);
        pad_serve_connection(machine);
        _exit(0);
    }
    close(machine);
    PeerPad::send_all(client, request);
    if (request.size() >= 8 && request[4] != (PAD_CMD_READ & 0xFF)) shutdown(client, SHUT_WR);
    for (int waited = 0; waited < limit_ms && !out.reset && !out.closed;) {
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, 20) == 0) {
            waited += 20;
            continue;
        }
        char chunk[65536];
        const ssize_t n = recv(client, chunk, sizeof chunk, 0);
        if (n > 0) out.bytes.append(chunk, (size_t)n);
        out.closed = n == 0;
        out.reset = n < 0 && errno == ECONNRESET;
    }
    close(client);
    int status = 0;
    out.returned = wait_real([&] { return waitpid(child, &status, WNOHANG) == child; }, 1000);
    if (!out.returned) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    out.log = err.finish();
    return out;
}

// A read that meets a bad place of the disk ends at once with a reset and one log line naming
// the file and the byte, after the bytes before it; the service is done with the connection.
// Without the bad place the same read sends the whole file and closes in order.
TEST(PadConnection, AReadThatFailsEndsWithAResetAndIsLogged) {
    TestRoot root;
    const std::string file = counting(1 << 20);
    root.write(DIR + "pad/big.bin", file);
    struct Case {
        long long bad_from;  // -1: none
        int32_t offset;
    } cases[] = {{-1, 0}, {0, 0}, {256 * 1024, 0}, {256 * 1024 + 5, 0}, {256 * 1024, 100000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("bad from " + std::to_string(c.bad_from) + ", offset " + std::to_string(c.offset));
        plat_fs_clear_read_faults();
        if (c.bad_from >= 0) plat_fs_fail_reads_at((DIR + "pad/big.bin").c_str(), c.bad_from);
        const Served got = serve(PeerPad::read_request("pad/big.bin", c.offset, 0), 3000);
        EXPECT_TRUE(got.returned) << "the service did not end the read";
        EXPECT_EQ(got.bytes, file.substr((size_t)c.offset, got.bytes.size())) << "not the file's bytes";
        const std::string failed = "pad read failed: /mnt/vod_tolm/pad/big.bin at byte ";
        if (c.bad_from < 0) {
            EXPECT_TRUE(got.closed);
            EXPECT_EQ(got.bytes.size(), file.size() - (size_t)c.offset);
            EXPECT_EQ(occurrences(got.log, failed), 0u) << got.log;
        } else {
            EXPECT_TRUE(got.reset) << "ended in order: " << got.closed << ", " << got.bytes.size() << " bytes";
            EXPECT_LE(got.bytes.size(), (size_t)(c.bad_from - c.offset));
            EXPECT_EQ(occurrences(got.log, failed + std::to_string(c.bad_from) + " ("), 1u) << got.log;
        }
    }
    plat_fs_clear_read_faults();
}

// A name of the pads' folder that is a second name of the setup password's file: an append to it
// is refused (reset, logged) instead of copying the password under the pad's name, and no read
// then gives the password; a write makes the name a new file and leaves the password's as it was.
TEST(PadConnection, AnAppendToAFileOfTwoNamesIsRefused) {
    TestRoot root;
    const std::string password = DIR + "password123456789.dat";
    root.write(password, "592018");
    root.write(DIR + "pad/keep.txt", "kept");
    struct Case {
        int32_t cmd;
        std::string data;
        bool stored;
    } cases[] = {{PAD_CMD_APPEND, "", false}, {PAD_CMD_APPEND, "x", false}, {PAD_CMD_WRITE, "x", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cmd) + " of " + std::to_string(c.data.size()) + " bytes");
        unlink(root.host(DIR + "pad/pw.txt").c_str());
        ASSERT_EQ(link(root.host(password).c_str(), root.host(DIR + "pad/pw.txt").c_str()), 0);
        PeerPad::Bytes request = PeerPad::store_header(c.cmd, "pad/pw.txt", 264 + (int32_t)c.data.size());
        request.insert(request.end(), c.data.begin(), c.data.end());
        const Served got = serve(request, 3000);
        EXPECT_TRUE(got.returned);
        EXPECT_EQ(got.closed, c.stored);
        EXPECT_EQ(got.reset, !c.stored);
        EXPECT_EQ(occurrences(got.log, "pad append refused: /mnt/vod_tolm/pad/pw.txt is not a file of one name"),
                  c.stored ? 0u : 1u)
            << got.log;
        EXPECT_EQ(root.read(password), "592018");
        EXPECT_EQ(root.read(DIR + "pad/pw.txt"), c.stored ? c.data : "592018");
        EXPECT_EQ(serve(PeerPad::read_request("pad/pw.txt", 0, 0), 3000).bytes, c.stored ? c.data : "");
    }
    // An append to a file of one name still goes on from its bytes.
    const Served kept = serve(PeerPad::store_header(PAD_CMD_APPEND, "pad/keep.txt", 264 + 1), 3000);
    EXPECT_TRUE(kept.reset) << "announced a byte and closed without it";
    PeerPad::Bytes more = PeerPad::store_header(PAD_CMD_APPEND, "pad/keep.txt", 264 + 2);
    more.insert(more.end(), {'!', '!'});
    EXPECT_TRUE(serve(more, 3000).closed);
    EXPECT_EQ(root.read(DIR + "pad/keep.txt"), "kept!!");
}
}  // namespace
