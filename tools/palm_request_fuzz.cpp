/*
 * Cuts fuzz bytes into datagrams, queues them in one shared backlog and serves them in checked
 * passes. The prepare step builds the machine state once; each run then resets the lists, backlog
 * and skin, parses its input, drains what still waits, leaves any scene page and compares the
 * totals. The helpers at the end build input in the layout the parser reads.
 */
#include "tools/palm_request_fuzz.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "net/ftp_server.h"
#include "net/tablet/palm.h"
#include "net/tablet/palm_parts.h"
#include "platform/host/plat_clock.h"
#include "playback/vexo_player_tv.h"
#include "platform/host/plat_fs.h"
#include "tools/fuzz_input.h"
#include "tools/play_list_fuzz.h"
#include "tv_ui/play_list.h"

namespace {
constexpr int SENDERS = 4;
constexpr uint8_t PASS_ENDS = 0x80, SKIN_SWITCH = 0x40;

// The backlog of the run (about 270 KB).
PalmBacklog g_backlog;

// One pass over what waits, checked against the bounds; the count served.
int serve_pass() {
    // Taken before serving, since the checks below compare the backlog before and after the pass.
    const int waiting = g_backlog.waiting();
    must(waiting <= SENDERS * PALM_SENDER_BACKLOG, "no sender over its backlog");
    const int served = g_backlog.serve();
    must(served <= SENDERS * PALM_PASS_SHARE && served <= PALM_PASS_SERVED, "no sender over its share");
    must(waiting == 0 || served > 0, "a pass serves what waits");
    must(g_backlog.waiting() == waiting - served, "what was not served waits");
    return served;
}
}  // namespace

int palm_request_fuzz_prepare() {
    plat_clock_set_manual(true);  // the microphone steps and key posts wait
    plat_prepare_root();
    Create_Surface();
    play_list_fuzz_catalogue();
    palm_pairing_reset();
    // The scene sounds, so that the scene commands take their scenes (the pages they open draw
    // without the skins' pictures).
    plat_mkdir("/mnt/vod_tolm");
    plat_mkdir("/mnt/vod_tolm/scene_audio");
    for (int scene = 1; scene <= 5; scene++) {
        if (FILE* f = plat_fopen(scene_audio_path(scene), "wb")) fclose(f);
    }
    return 0;
}

int palm_request_fuzz_one(const uint8_t* data, size_t size) {
    play_list_fuzz_reset();
    g_backlog.clear();
    g_SetupData.VGA_BG = 0;
    int served = 0, offered = 0;
    size_t at = 0;
    // A tail of one or two bytes cannot hold a header and is ignored.
    while (at + 3 <= size) {
        const uint8_t control = data[at];
        size_t n = data[at + 1] | (size_t)data[at + 2] << 8;
        at += 3;
        if (n > size - at) n = size - at;
        uint8_t frame[PALM_RECV_SIZE];
        // Only the copy is capped at the buffer; the position still moves by the full length, so
        // the next header is read from the right place.
        const size_t taken = n < sizeof frame ? n : sizeof frame;
        memcpy(frame, data + at, taken);
        at += n;
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + (control % SENDERS));
        // An empty datagram is neither kept nor counted as offered, but its control bits still act
        // below.
        if (taken > 0) {
            g_backlog.keep(frame, (int)taken, from);
            offered++;
        }
        if ((control & PASS_ENDS) != 0) served += serve_pass();
        // Flips between 0 and 2 after the pass, so a datagram with both bits set is served under
        // the old skin.
        if ((control & SKIN_SWITCH) != 0) g_SetupData.VGA_BG = g_SetupData.VGA_BG == 2 ? 0 : 2;
    }
    // The passes after the input: everything kept is served.
    while (g_backlog.waiting() > 0) served += serve_pass();
    palm_scene_leave();  // the next input starts without a scene page or a scene
    g_SceneMode = 0;
    must(served + g_backlog.take_dropped() == offered, "every datagram served or dropped");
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

// The first datagram carries 18 bytes of text, so its length byte is 4 + 18 + 1 = 23, counting the
// header and the closing zero.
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
