// The pad file service against a floor measured in turn on the same loopback network. Goal: two
// pads reading a 64 MiB file each at once both complete within 3x the floor. Floor: the same
// bytes copied from the file to two loopback connections in 4096-byte pieces by one plain
// thread, taking the connections in turn as the service's one thread does, received by the same
// client code.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench_in_turn.h"
#include "net/pad/pad_service.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_net.h"
#include "platform/peers/peer_pad.h"
#include "support/test_root.h"

namespace {
constexpr size_t kFileBytes = 64u << 20;
constexpr uint16_t kFloorPort = PAD_SERVICE_PORT + 1;
const char* const kName = "pad_bench.bin";

struct Machine {
    TestRoot root;
    std::string file;
    int floor_listen = -1;
    Machine() {
        std::filesystem::create_directories(root.dir() + "/mnt/vod_tolm");
        file = root.dir() + "/mnt/vod_tolm/" + kName;
        std::string piece(1u << 20, '\0');
        for (size_t i = 0; i < piece.size(); i++) piece[i] = (char)(i * 131u >> 3);
        FILE* f = fopen(file.c_str(), "wb");
        for (size_t n = 0; n < kFileBytes; n += piece.size()) fwrite(piece.data(), 1, piece.size(), f);
        fclose(f);
        in_single_inpad_service(PAD_SERVICE_PORT);
        floor_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        setsockopt(floor_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(kFloorPort);
        a.sin_addr.s_addr = plat_net_machine_address();
        bind(floor_listen, (const sockaddr*)&a, sizeof a);
        listen(floor_listen, 4);
    }
    ~Machine() {
        out_single_inpad_service();
        close(floor_listen);
    }
};
Machine& machine() {
    static Machine m;
    return m;
}

// Both pads' reads at once; aborts the run when either is short.
void service_read() {
    size_t got[2] = {0, 0};
    std::thread pads[2];
    const int hosts[2] = {PLAT_NET_PAD_HOST, PLAT_NET_TABLET_HOST};
    for (int i = 0; i < 2; i++)
        pads[i] = std::thread([&, i] {
            const PeerPad pad(machine().root.dir(), hosts[i]);
            got[i] = pad.read(kName, 0, 0, nullptr, 60000).size();
        });
    for (std::thread& t : pads) t.join();
    if (got[0] != kFileBytes || got[1] != kFileBytes) {
        fprintf(stderr, "pad reads short: %zu and %zu bytes\n", got[0], got[1]);
        abort();
    }
}

// The floor: one thread copies the file to both connections in 4096-byte pieces, in turn.
void floor_copy() {
    int clients[2];
    size_t got[2] = {0, 0};
    std::thread pads[2];
    for (int i = 0; i < 2; i++) {
        clients[i] = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(kFloorPort);
        to.sin_addr.s_addr = plat_net_machine_address();
        connect(clients[i], (const sockaddr*)&to, sizeof to);
        pads[i] = std::thread([&, i] { got[i] = PeerPad::receive_to_close(clients[i], 60000, nullptr).size(); });
    }
    int conns[2], files[2];
    for (int i = 0; i < 2; i++) {
        conns[i] = accept4(machine().floor_listen, nullptr, nullptr, SOCK_CLOEXEC);
        files[i] = open(machine().file.c_str(), O_RDONLY | O_CLOEXEC);
    }
    char buf[PAD_CHUNK];
    for (bool more = true; more;) {
        more = false;
        for (int i = 0; i < 2; i++) {
            if (files[i] < 0) continue;
            const ssize_t n = read(files[i], buf, sizeof buf);
            ssize_t sent = 0;
            while (n > 0 && sent < n) {
                const ssize_t k = send(conns[i], buf + sent, (size_t)(n - sent), MSG_NOSIGNAL);
                if (k <= 0) break;
                sent += k;
            }
            if (n <= 0 || sent < n) {
                close(files[i]);
                files[i] = -1;
                close(conns[i]);
                continue;
            }
            more = true;
        }
    }
    for (int i = 0; i < 2; i++) {
        pads[i].join();
        close(clients[i]);
    }
    if (got[0] != kFileBytes || got[1] != kFileBytes) abort();
}

void BM_TwoPadsRead64MiB(benchmark::State& state) {
    machine();
    in_turn(state, floor_copy, {{"service", service_read}});
}
BENCHMARK(BM_TwoPadsRead64MiB)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
