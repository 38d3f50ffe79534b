// The fuzz runs over the download thread's readers, and their seeds.
#include "tools/download_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/catalogue/song_data.h"
#include "net/cloud/ftp_thread.h"
#include "net/cloud/vexo_http_cloud_socket.h"
#include "net/ftp_server.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_fs.h"

namespace {
void check(bool ok) {
    if (!ok) abort();
}

// The input as a C string of at most limit - 1 bytes, as the replies and the URL arrive.
std::string text_of(const uint8_t* data, size_t size, size_t limit) {
    // An input of limit bytes or more is cut to limit - 1, which leaves room for the terminator in
    // a buffer of limit bytes.
    std::string s((const char*)data, size < limit ? size : limit - 1);
    // Ends the text at its first NUL, so the searches made on it later see the same characters as
    // the code that is handed c_str().
    return s.substr(0, strlen(s.c_str()));
}

// A dotted address of four groups 0..255, nothing else.
bool dotted_ok(const char* ip) {
    int groups = 0;
    const char* p = ip;
    for (;;) {
        int v = 0, digits = 0;
        while (*p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0'), digits++;
        // An empty group, as in "1..2.3", or one of four digits fails; leading zeros pass, so
        // "001" counts as 1.
        if (digits == 0 || digits > 3 || v > 255) return false;
        groups++;
        if (*p == '\0') return groups == 4;
        if (*p++ != '.' || groups == 4) return false;
    }
}

// Bytes that are not set stay spaces, and neither text gets a terminator. number must point to at
// least 8 characters.
std::string record(const char* number) {
    SONGDATA s;
    memset(&s, ' ', sizeof s);
    memcpy(s.SongNo, number, 8);
    memcpy(s.SongName, "CLOUD", 5);
    return std::string((const char*)&s, sizeof s);
}

const char kQueueFile[] = CLOUD_DATA_DIR "/vexo_download_list.txt";
}  // namespace

int echo_scan_fuzz_one(const uint8_t* data, size_t size) {
    const std::string reply = text_of(data, size, CLOUD_REPLY_SIZE);
    char ip[16];
    // Filled with a non-zero byte, so that an address left without its terminator is noticed by
    // the memchr below.
    memset(ip, 'x', sizeof ip);
    const int rc = cloud_echo_scan(reply.c_str(), ip);
    check(rc == 0 || rc == -1);
    if (rc != 0) return 0;
    // The terminator is looked for first, because dotted_ok reads on until it meets one.
    check(memchr(ip, '\0', sizeof ip) != nullptr && dotted_ok(ip));
    // The address is taken from the first line.
    const std::string line = reply.substr(0, reply.find('\n'));
    check(line.find(ip) != std::string::npos);
    return 1;
}

std::string echo_scan_fuzz_seed() { return "your ip is 1.2.3.4 ok\n5.6.7.8"; }

int download_fuzz_prepare() {
    if (plat_prepare_root() != 0) return -1;
    plat_mkdir(CLOUD_DATA_DIR, 0777);
    return 0;
}

int queue_file_fuzz_one(const uint8_t* data, size_t size) {
    FILE* f = plat_fopen(kQueueFile, "wb");
    check(f != nullptr);
    check(fwrite(data, 1, size, f) == size);
    fclose(f);
    const int loaded = ftp_down_list_load();
    // The division rounds down, so a partial record at the end of the file must not be counted.
    check(loaded >= 0 && loaded <= FTP_DOWN_LIST_MAX && (size_t)loaded <= size / sizeof(SONGDATA));
    // Held over both checks, so the count and the table are looked at in one state.
    std::lock_guard<std::mutex> lock(f_inquery_mutex);
    check(FtpDownSongCount == loaded);
    for (int i = 0; i < loaded; i++) check(song_no_legal(g_Down_List[i].SongNo, 8));
    return loaded;
}

std::string queue_file_fuzz_seed() {
    std::string seed;
    for (const char* number : {"20000001", "1234567X", "../12345", "00012345"}) seed += record(number);
    seed += "a partial record";
    return seed;
}

int song_extension_fuzz_one(const uint8_t* data, size_t size) {
    const std::string url = text_of(data, size, 4096);
    char ext[8];
    memset(ext, 'x', sizeof ext);
    if (cloud_song_extension(url.c_str(), ext, sizeof ext) != 0) return 0;
    // One of the song types after a dot, found in the URL after its last '.'.
    check(memchr(ext, '\0', sizeof ext) != nullptr && ext[0] == '.');
    bool known = false;
    for (const char* type : SongType) known = known || strcasecmp(ext + 1, type) == 0;
    check(known);
    // The case must be kept too: if ".mpg" is cut from the seed, the last dot is at 16 and the
    // four characters from there must equal it exactly.
    check(url.compare(url.rfind('.'), strlen(ext), ext) == 0);
    return 1;
}

std::string song_extension_fuzz_seed() { return "http://h/songs/a.mpg?Key=1"; }
