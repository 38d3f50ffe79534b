// A song download at the cloud peer's full rate against its floors, measured in turn: the curl
// tool fetching the same URL into the same directory, and libcurl in this process writing the
// same bytes to a file with nothing else to do. Goal: BS_File_Download within 1.2x of either
// floor (median of 5).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <curl/curl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "net/cloud/vexo_http_cloud_socket.h"
#include "platform/host/plat_fs.h"
#include "platform/peers/peer_cloud.h"
#include "support/test_root.h"

namespace {
constexpr size_t kSongBytes = 64u << 20;

struct Cloud {
    TestRoot root;
    PeerCloud peer{root.dir()};
    std::string url;

    Cloud() {
        cloud_http_global_init();
        root.write("/mnt/net1/.keep", "");
        // Bytes that do not compress, written once.
        std::string block(1 << 20, '\0');
        uint32_t x = 2463534242u;
        std::ofstream song(root.dir() + "/song.bin", std::ios::binary);
        for (size_t done = 0; done < kSongBytes; done += block.size()) {
            for (char& c : block) {
                x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                c = (char)x;
            }
            song.write(block.data(), (std::streamsize)block.size());
        }
        song.close();
        peer.start();
        peer.add_song("12345678", root.dir() + "/song.bin");
        url = peer.url("/songs/12345678.bin?Key=1");
    }
};

Cloud& cloud() {
    static Cloud c;
    return c;
}

void curl_tool() {
    const std::string out = cloud().root.host("/mnt/net1/floor.bin");
    std::vector<std::string> args = {"curl", "-s", "-o", out, cloud().url};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
        fprintf(stderr, "the curl tool is missing (scripts/setup-deps installs it)\n");
        abort();
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

// The bare transfer: one easy handle, libcurl's own write of each block to the file.
void libcurl_file() {
    FILE* out = fopen(cloud().root.host("/mnt/net1/libcurl.bin").c_str(), "wb");
    CURL* c = curl_easy_init();
    if (out == nullptr || c == nullptr) abort();
    curl_easy_setopt(c, CURLOPT_URL, cloud().url.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEDATA, out);
    if (curl_easy_perform(c) != CURLE_OK) abort();
    curl_easy_cleanup(c);
    fclose(out);
}

void download() {
    if (BS_File_Download(cloud().url.c_str(), "/mnt/net1/song.bin") != 0) abort();
}

double millis(void (*work)()) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}
}  // namespace

// Floors and download in turn, so that all meet the same load of a shared host.
static void BM_SongDownloadAgainstCurl(benchmark::State& state) {
    cloud();
    std::vector<double> floor_ms, libcurl_ms, download_ms;
    for (auto _ : state) {
        floor_ms.push_back(millis(curl_tool));
        libcurl_ms.push_back(millis(libcurl_file));
        download_ms.push_back(millis(download));
    }
    const double f = median(floor_ms), l = median(libcurl_ms), d = median(download_ms);
    state.counters["curl_tool_ms"] = f;
    state.counters["libcurl_ms"] = l;
    state.counters["download_ms"] = d;
    state.counters["download_x"] = d / f;
    state.counters["download_x_libcurl"] = d / l;
}
BENCHMARK(BM_SongDownloadAgainstCurl)->Unit(benchmark::kMillisecond)->Iterations(5);
