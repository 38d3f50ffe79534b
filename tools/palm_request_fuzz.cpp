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
#include "tools/play_list_fuzz.h"
#include "tv_ui/play_list.h"

int palm_request_fuzz_prepare() {
    plat_clock_set_manual(true);  // the microphone steps and key posts wait
    plat_prepare_root();
    Create_Surface();
    play_list_fuzz_catalogue();
    palm_pairing_reset();
    return 0;
}

int palm_request_fuzz_one(const uint8_t* data, size_t size) {
    uint8_t frame[PALM_RECV_SIZE];
    if (size > sizeof frame) size = sizeof frame;
    if (size == 0) return 0;
    memcpy(frame, data, size);
    // The scene commands open touch pages, which need the skin's files; they take no payload.
    if (size > 3 && frame[3] >= 48 && frame[3] <= 53) frame[3] = 247;
    play_list_fuzz_reset();
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    proc_data_palm(frame, (int)size, &from);
    play_list_fuzz_check();
    return (int)size;
}

std::string palm_request_fuzz_seed() {
    const std::string text = "\x01" "00000003#00000004";
    std::string d(4, '\0');
    d[0] = (char)(4 + text.size() + 1);
    d[2] = (char)0x8A;
    d[3] = (char)242;
    return d + text + std::string(1, '\0');
}
