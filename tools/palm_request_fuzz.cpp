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
#include "tv_ui/play_list.h"

namespace {
std::vector<SONGDATA> g_catalogue;

SONGDATA record(int no) {
    SONGDATA s;
    memset(&s, ' ', sizeof s);
    char digits[12];
    snprintf(digits, sizeof digits, "%08d", no);
    memcpy(s.SongNo, digits, 8);
    s.LF[0] = '\r';
    s.LF[1] = '\n';
    return s;
}

// A list of three songs and a queue of two, whatever the last input left.
void reset_lists() {
    g_cur_point = 198;
    g_save_point = 1;
    OrderSongCount = 3;
    for (int i : {198, 199, 0}) g_Play_List[i] = record(1 + i % 7);
    FtpDownSongCount = 2;
    g_Down_List[0] = record(1001);
    g_Down_List[1] = record(1002);
}

void check() {
    const int limit = SONG_LIMIT, count = OrderSongCount, cur = g_cur_point, save = g_save_point;
    if (count > limit || cur < 0 || cur >= limit || save < 0 || save >= limit) abort();
    if ((save - cur + limit) % limit != count % limit) abort();
    if (FtpDownSongCount > FTP_DOWN_LIST_MAX) abort();
}
}  // namespace

int palm_request_fuzz_prepare() {
    plat_clock_set_manual(true);  // the microphone steps and key posts wait
    plat_prepare_root();
    Create_Surface();
    for (int i = 1; i <= 20; i++) g_catalogue.push_back(record(i));
    for (int i = 1001; i <= 1005; i++) g_catalogue.push_back(record(i));
    g_SongData = g_catalogue.data();
    g_local_song_cnt = 20;
    g_CloudCount = 5;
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
    reset_lists();
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    proc_data_palm(frame, (int)size, &from);
    check();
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
