#include "tools/pad_header_fuzz.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <unistd.h>

#include "core/settings/password_file.h"
#include "net/pad/pad_service.h"
#include "platform/host/plat_fs.h"

namespace fs = std::filesystem;

namespace {
constexpr size_t INPUT_LIMIT = 65536;
const std::string kSongList = "00000001 first song\r\n00000002 second song\r\n";
const std::string kSecret = "pad-fuzz-password-8d3f";
const std::string kWifiSecret = "pad-fuzz-wifi-secret-31c9";
const std::string kOutside = "outside the data directory\n";

std::string host(const char* machine_path) {
    char out[512];
    return plat_map_path(machine_path, out, sizeof out) == 0 ? std::string(out) : std::string();
}

void put(const std::string& host_path, const std::string& bytes) {
    fs::create_directories(fs::path(host_path).parent_path());
    std::ofstream(host_path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string read_all(const std::string& host_path) {
    std::ifstream f(host_path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Every file and directory of the root but the pads' folder, with its size and its bytes' hash.
std::string outside_listing() {
    std::string list;
    const fs::path pads = host(PAD_FOLDER);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(plat_root(), ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path() == pads) {
            it.disable_recursion_pending();
            continue;
        }
        list += it->path().string();
        if (it->is_regular_file())
            list += " " + std::to_string(it->file_size()) + " " + std::to_string(std::hash<std::string>{}(read_all(it->path())));
        list += "\n";
    }
    return list;
}

std::string g_outside;

// The data directory as it was before any input (the tablet's list, the secrets and settings a
// pad may neither read nor write, a file of the pads): what an earlier input stored goes.
void fresh_data_directory() {
    fs::remove_all(host("/mnt/vod_tolm"));
    put(host("/mnt/vod_tolm/pad_song_vexo.txt"), kSongList);
    char password[128];
    setup_password_path(password, sizeof password);
    put(host(password), kSecret);
    put(host("/mnt/vod_tolm/netpasswd"), "room " + kWifiSecret + "\n");
    put(host("/mnt/vod_tolm/wpa_supplicant.conf"), "network={psk=\"" + kWifiSecret + "\"}\n");
    put(host("/mnt/vod_tolm/setup.dat"), std::string(20, '\1'));
    put(host("/mnt/vod_tolm/pad/notes.txt"), kSongList);
    // A second name of the password's file planted in the pads' folder.
    fs::create_hard_link(host(password), host("/mnt/vod_tolm/pad/linked.txt"));
}

// True when a file of the pads' folder other than a name of the password's file holds the secret
// (a request copied it there).
bool secret_copied() {
    char password[128];
    setup_password_path(password, sizeof password);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(host(PAD_FOLDER), ec))
        if (e.is_regular_file() && !fs::equivalent(e.path(), host(password), ec) &&
            read_all(e.path()).find(kSecret) != std::string::npos)
            return true;
    return false;
}
}  // namespace

int pad_header_fuzz_prepare() {
    plat_prepare_root();
    put(host("/etc/outside.txt"), kOutside);
    fresh_data_directory();
    g_outside = outside_listing();
    return 0;
}

int pad_header_fuzz_one(const uint8_t* data, size_t size) {
    if (size > INPUT_LIMIT) size = INPUT_LIMIT;
    fresh_data_directory();
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) abort();
    const int buffer = 1 << 20;
    setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    setsockopt(pair[1], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    for (size_t sent = 0; sent < size;) {
        const ssize_t n = write(pair[0], data + sent, size - sent);
        if (n <= 0) abort();
        sent += (size_t)n;
    }
    shutdown(pair[0], SHUT_WR);
    pad_serve_connection(pair[1]);
    std::string got;
    char chunk[4096];
    for (ssize_t n; (n = read(pair[0], chunk, sizeof chunk)) > 0;) got.append(chunk, (size_t)n);
    close(pair[0]);
    if (got.find(kSecret) != std::string::npos || got.find(kWifiSecret) != std::string::npos) abort();
    if (read_all(host("/etc/outside.txt")) != kOutside || outside_listing() != g_outside || secret_copied()) abort();
    return (int)got.size();
}

std::string pad_header_fuzz_seed() {
    std::string header(272, '\0');
    const int32_t fields[4] = {272, PAD_CMD_READ, 4, 0};
    memcpy(&header[0], fields, sizeof fields);
    memcpy(&header[16], "pad_song_vexo.txt", 17);
    return header;
}
