#include "tools/relay_frame_fuzz.h"

#include <cstring>

#include "core/boot/platform_init.h"
#include "core/vexo_uart.h"
#include "net/relay/wechat.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "tests/tv_ui/osd/marquee_stand_in.h"
#include "tools/play_list_fuzz.h"

namespace {
// The marquee's strips, as its thread makes them at start, so a bind's marquee refresh draws at
// once instead of waiting for strips no thread here will make.
MarqueeStandIn* g_strips = nullptr;
}  // namespace

int relay_frame_fuzz_prepare() {
    plat_clock_set_manual(true);  // key posts and the microphone steps wait
    plat_prepare_root();
    Create_Surface();
    play_list_fuzz_catalogue();
    if (g_strips == nullptr) g_strips = new MarqueeStandIn();
    return 0;
}

int relay_frame_fuzz_one(const uint8_t* data, size_t size) {
    unsigned char buf[WECHAT_RECV_SIZE + 1];
    if (size > WECHAT_RECV_SIZE) size = WECHAT_RECV_SIZE;
    memcpy(buf, data, size);
    play_list_fuzz_reset();
    const int state = wechat_handle_frame(buf, (int)size);
    wechat_main_drain();
    play_list_fuzz_check();
    Box_IR = 0;
    return state;
}

void relay_frame_fuzz_finish() {
    delete g_strips;
    g_strips = nullptr;
}

std::string relay_frame_fuzz_seed() {
    // 04 00 8A F2, then "2" (priority) and the song's number.
    return std::string("\x04\x00\x8A\xF2", 4) + std::string(1, '\x02') + "00000004";
}
