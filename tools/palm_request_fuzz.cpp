#include "tools/palm_request_fuzz.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "net/ftp_server.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "tools/fuzz_input.h"
#include "tools/play_list_fuzz.h"
#include "tv_ui/play_list.h"

namespace {
constexpr int SENDERS = 4;
constexpr uint8_t PASS_ENDS = 0x80;

// The pass of the run (about 66 KB).
PalmPass g_pass;

// Serves the pass's datagrams after checking what it kept against the shares; the count served.
int end_pass(int offered) {
    must(g_pass.kept() + g_pass.dropped() == offered, "every datagram kept or dropped");
    must(g_pass.kept() <= SENDERS * PALM_PASS_SHARE, "no sender over its share");
    const int served = g_pass.kept();
    g_pass.serve();
    g_pass.clear();
    return served;
}
}  // namespace

int palm_request_fuzz_prepare() {
    plat_clock_set_manual(true);  // the microphone steps and key posts wait
    plat_prepare_root();
    Create_Surface();
    play_list_fuzz_catalogue();
    palm_pairing_reset();
    return 0;
}

int palm_request_fuzz_one(const uint8_t* data, size_t size) {
    play_list_fuzz_reset();
    g_pass.clear();
    int served = 0, offered = 0;
    size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t control = data[at];
        size_t n = data[at + 1] | (size_t)data[at + 2] << 8;
        at += 3;
        if (n > size - at) n = size - at;
        uint8_t frame[PALM_RECV_SIZE];
        const size_t taken = n < sizeof frame ? n : sizeof frame;
        memcpy(frame, data + at, taken);
        at += n;
        // The scene commands open touch pages, which need the skin's files; they take no payload.
        // Leaving a scene (53) finds no page open here and stays.
        if (taken > 3 && frame[3] >= 48 && frame[3] <= 52) frame[3] = 247;
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + (control % SENDERS));
        if (taken > 0) {
            g_pass.keep(frame, (int)taken, from);
            offered++;
        }
        if ((control & PASS_ENDS) != 0) {
            served += end_pass(offered);
            offered = 0;
        }
    }
    served += end_pass(offered);
    play_list_fuzz_check();
    return served;
}

std::string palm_request_fuzz_datagram(int sender, bool pass_ends, const std::string& bytes) {
    std::string d(3, '\0');
    d[0] = (char)((sender % SENDERS) | (pass_ends ? PASS_ENDS : 0));
    d[1] = (char)(bytes.size() & 0xFF);
    d[2] = (char)(bytes.size() >> 8);
    return d + bytes;
}

std::string palm_request_fuzz_seed() {
    const std::string text = "\x01" "00000003#00000004";
    std::string order(4, '\0');
    order[0] = (char)(4 + text.size() + 1);
    order[2] = (char)0x8A;
    order[3] = (char)242;
    const std::string model = {4, 0, (char)0x8A, (char)248};
    return palm_request_fuzz_datagram(0, false, order + text + std::string(1, '\0')) +
           palm_request_fuzz_datagram(1, true, model);
}
