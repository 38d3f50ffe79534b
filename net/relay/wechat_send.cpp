// What the client sends to the relay: the MD5 report, the compressed catalogue files, the
// ordered list and the re-generate command.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>

#include "core/log/vexo_debug.h"
#include "net/relay/wechat.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/play_list.h"

namespace {
constexpr unsigned char HEAD[3] = {0x05, 0x00, 0x8B};
constexpr const char* DATA_DIR = "/mnt/vod_tolm";
constexpr const char* REPORTED[4] = {"pad_singer_vexo_w.txt", "pad_song_vexo.txt", "totaltop.txt", "totaltop_8.txt"};
// The first send carries the 8-byte header plus 1016 file bytes, so it too is at most 1024 bytes.
constexpr int FIRST_PIECE = 1016, PIECE = 1024;

void head(unsigned char* out, unsigned char cmd) {
    memcpy(out, HEAD, 3);
    out[3] = cmd;
}

// Lowest byte first, whatever the machine's byte order: 1000 (0x3E8) becomes E8 03 00 00.
void put_le32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = (unsigned char)(v >> (8 * i));
}

time_t now_seconds() {
    timeval tv;
    plat_gettimeofday(&tv);
    return tv.tv_sec;
}

struct File {
    FILE* f;
    ~File() {
        if (f != nullptr) fclose(f);
    }
};
}  // namespace

int wechat_send_all(const void* bytes, size_t len) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    size_t sent = 0;
    while (sent < len) {
        // MSG_NOSIGNAL turns a closed connection into an EPIPE error; without it SIGPIPE would by
        // default end the process.
        const ssize_t n = send(wechat_ctx.sock, p + sent, len - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        sent += (size_t)n;
    }
    return 0;
}

void Wechar_set_timer(int b_echo) {
    wechat_ctx.start_time = now_seconds();
    wechat_ctx.b_echo = b_echo;
}

void Wechar_set_time_id(void) { wechat_ctx.time_id = now_seconds(); }

int Wechar_send_REGENCMD(void) {
    unsigned char frame[4];
    head(frame, 0x07);
    if (wechat_send_all(frame, sizeof frame) != 0) return -1;
    printf("ReGen ID\n");
    return 0;
}

int Wechar_send_MD5(void) {
    char command[256];
    // The cd makes md5sum print bare file names, which the comparison with REPORTED below relies
    // on.
    snprintf(command, sizeof command, "cd %s/;md5sum %s %s %s %s > MD5.txt", DATA_DIR, REPORTED[0], REPORTED[1],
             REPORTED[2], REPORTED[3]);
    exec_command(command);
    File file{plat_fopen("/mnt/vod_tolm/MD5.txt", "r")};
    if (file.f == nullptr) return -2;
    unsigned char report[4 + 4 * 32];
    head(report, 0x06);
    for (int i = 0; i < 4; i++) {
        char line[128], digest[128], name[128];
        // Lines must come in REPORTED order. A file md5sum cannot read gives no line on its
        // output, so the next name fails to match, or the lines run out, and nothing is sent.
        if (fgets(line, sizeof line, file.f) == nullptr || sscanf(line, "%127s %127s", digest, name) != 2 ||
            strcmp(name, REPORTED[i]) != 0 || strlen(digest) != 32)
            return -3;
        // Digests are packed without separators or NUL: the second starts at byte 36 and the
        // report is 132 bytes.
        memcpy(report + 4 + 32 * i, digest, 32);
    }
    return wechat_send_all(report, sizeof report);
}

int Wechar_send_file(char cmdNO, char* filename) {
    printf("send file:%s\n", filename);
    char command[256];
    snprintf(command, sizeof command, "bzip2 -9 -z -c %s/%s > %s/%s.bz2", DATA_DIR, filename, DATA_DIR, filename);
    exec_command(command);
    char path[160];
    snprintf(path, sizeof path, "%s/%s.bz2", DATA_DIR, filename);
    File file{plat_fopen(path, "rb")};
    if (file.f == nullptr) return -2;
    fseek(file.f, 0, SEEK_END);
    const long n = ftell(file.f);
    fseek(file.f, 0, SEEK_SET);
    printf("file_len:%d\n", (int)n);
    unsigned char piece[8 + PIECE];
    head(piece, (unsigned char)cmdNO);
    // The length counts the compressed bytes only, not the 8 header bytes.
    put_le32(piece + 4, (uint32_t)n);
    size_t got = fread(piece + 8, 1, FIRST_PIECE, file.f);
    if (wechat_send_all(piece, 8 + got) != 0) return -1;
    // Later pieces have no header and reuse the buffer from its start: a 3000-byte file goes out
    // as 8 + 1016, 1024 and 960 bytes.
    while ((got = fread(piece, 1, PIECE, file.f)) > 0)
        if (wechat_send_all(piece, got) != 0) return -1;
    // A read that failed sent less than the length announced: the relay would take what follows
    // for the rest of the file, so the connection is made anew.
    if (ferror(file.f)) {
        DPRINTF(2, "wechat file %s could not be read to its end", path);
        return -1;
    }
    printf("sendfile:finished\n");
    return 0;
}

int Wechat_send_inquery(void) {
    printf("send:Inquery\n");
    static unsigned char report[8 + 8 * PLAY_LIST_ROWS];  // client thread only
    head(report, 0xF2);
    int entries = 0;
    if (OrderSongCount != 0) {
        PlayListLock lock(__LINE__);
        const int limit = SONG_LIMIT;
        const int count = OrderSongCount < limit ? (int)OrderSongCount : limit;
        // Starts at the playing entry and wraps at the ring's end: with limit 100, point 98 and
        // count 3 the rows are 98, 99 and 0.
        for (int k = 0, i = (int)g_cur_point; k < count; k++, i = (i + 1) % limit)
            memcpy(report + 8 + 8 * entries++, g_Play_List[i].SongNo, 8);
    }
    // The lock is already released here, so a slow relay cannot hold up the play list's other
    // users. An empty list still gets a report, with length 0.
    put_le32(report + 4, (uint32_t)(8 * entries));
    return wechat_send_all(report, 8 + 8 * (size_t)entries);
}
