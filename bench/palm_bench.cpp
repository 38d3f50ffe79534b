// The tablet service against floors measured in turn on the same loopback network. Goals: a
// silent pass of palm() (one receive that finds nothing, and the pass's pause) median under
// 150 us; the round trip of an order (command 242) while a main loop runs palm() p99 under 5 ms.
// Floors: the same receive and pause on a bare socket; the same round trip to a loop that
// echoes the datagram instead of handling it.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench_in_turn.h"
#include "core/boot/platform_init.h"
#include "net/tablet/palm.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_net.h"
#include "platform/peers/peer_tablet.h"
#include "support/song_records.h"
#include "support/test_root.h"
#include "tv_ui/play_list.h"

namespace {
struct Machine {
    TestRoot root;
    std::vector<SONGDATA> songs;
    Machine() {
        Create_Surface();
        for (int i = 1; i <= 2000; i++) songs.push_back(test_song_record(i));
        g_SongData = songs.data();
        g_local_song_cnt = (uint32_t)songs.size();
        for (int i = 0; i < 3; i++) g_Play_List[i] = test_song_record(1 + i);
        g_cur_point = 0;
        g_save_point = 3;
        OrderSongCount = 3;
        palm();  // opens the service's socket
    }
};
Machine& machine() {
    static Machine m;
    return m;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, (size_t)(p * (double)v.size()))];
}

// A socket like the service's, on another port of the machine's address: the floor's receive.
int bare_socket(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    plat_bind(fd, (const sockaddr*)&a, sizeof a);
    return fd;
}
}  // namespace

static void BM_SilentPassAgainstFloor(benchmark::State& state) {
    machine();
    static const int fd = bare_socket(7604);
    in_turn(state,
            [] {
                unsigned char buf[1024];
                memset(buf, 0, sizeof buf);
                sockaddr_in from{};
                socklen_t len = sizeof from;
                (void)!recvfrom(fd, buf, sizeof buf, MSG_DONTWAIT, (sockaddr*)&from, &len);
                plat_sleep_us(100);
            },
            {{"palm", [] { palm(); }}});
}
BENCHMARK(BM_SilentPassAgainstFloor)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Order round trips while a main loop runs: each pass palm() (or the echo), then 1 ms.
static void BM_OrderRoundTripAgainstFloor(benchmark::State& state) {
    Machine& m = machine();
    std::atomic<bool> stop{false}, echo{false};
    const int echo_fd = bare_socket(7605);
    // The floor's requests leave from an unbound socket; its answers go to the tablet.
    const uint32_t tablet_address = plat_net_root_address(m.root.dir().c_str(), PLAT_NET_TABLET_HOST);
    std::thread loop([&] {
        while (!stop) {
            if (echo) {
                unsigned char buf[1024];
                sockaddr_in from{};
                socklen_t len = sizeof from;
                const ssize_t n = recvfrom(echo_fd, buf, sizeof buf, MSG_DONTWAIT, (sockaddr*)&from, &len);
                if (n > 0) {
                    from.sin_addr.s_addr = tablet_address;
                    unsigned char reply[5] = {5, 0, 0x8B, 0xF7, 0};
                    send_udp_data_palm(reply, 5, &from);
                }
                plat_sleep_us(100);
            } else {
                palm();
            }
            BKNI_Sleep(1);
        }
    });
    PeerTablet tablet(m.root.dir());
    const PeerTablet::Bytes order = PeerTablet::frame(242, {1, '0', '0', '0', '0', '1', '2', '3', '4', 0});
    sockaddr_in echo_to{};
    echo_to.sin_family = AF_INET;
    echo_to.sin_port = htons(7605);
    echo_to.sin_addr.s_addr = plat_net_machine_address();
    const int send_fd = socket(AF_INET, SOCK_DGRAM, 0);
    std::vector<double> floor_us, op_us;
    for (auto _ : state) {
        echo = true;
        floor_us.push_back(micros([&] {
            sendto(send_fd, order.data(), order.size(), 0, (const sockaddr*)&echo_to, sizeof echo_to);
            (void)tablet.receive(1000);
        }));
        echo = false;
        op_us.push_back(micros([&] { (void)tablet.request(242, {1, '0', '0', '0', '0', '1', '2', '3', '4', 0}, 1000); }));
        // The list keeps its length: the song just ordered goes again.
        state.PauseTiming();
        const int last = OrderSongCount - 1;
        std::vector<uint8_t> del{(uint8_t)last, '0', '0', '0', '0', '1', '2', '3', '4'};
        (void)tablet.request(253, del, 1000);
        state.ResumeTiming();
    }
    stop = true;
    loop.join();
    close(echo_fd);
    close(send_fd);
    state.counters["floor_p99_us"] = percentile(floor_us, 0.99);
    state.counters["order_p99_us"] = percentile(op_us, 0.99);
    state.counters["order_median_us"] = percentile(op_us, 0.5);
    state.counters["p99_x"] = percentile(op_us, 0.99) / percentile(floor_us, 0.99);
}
BENCHMARK(BM_OrderRoundTripAgainstFloor)->Unit(benchmark::kMicrosecond)->Iterations(200)->UseRealTime();
