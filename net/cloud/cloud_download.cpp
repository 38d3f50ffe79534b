// File downloads of the cloud client: progress for the pages, pause and resume, abort, and the
// checks that make a download count only when every byte it announced is on the file.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "core/log/vexo_debug.h"
#include "net/cloud/cloud_transfer.h"
#include "net/cloud/ftp_thread.h"
#include "net/ftp_server.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"

static_assert(std::is_same_v<curl_off_t, int64_t>, "xferinfo is declared with int64_t sizes");

std::atomic<CURL*> current_download_curl{nullptr};

namespace {
// A song's file the service does not give whole fails the same way at each of its tries: said
// once until a download works (cloud thread; guarded by its own lock).
LogHeld g_incomplete_line;

constexpr int kWriteErrorLimit = 20;

// The pages' wish for the download in progress (1 paused), and when they last asked it to run.
// The pages write them; the download's own progress callback applies them, since the library
// allows one thread at a time on a handle.
std::atomic<int> g_want_pause{0};
std::atomic<uint64_t> g_resume_ms{0};

void follow_pause_wish(myprogress* ctx, uint64_t now_ms) {
    const bool want = g_want_pause.load() != 0;
    if (want == ctx->paused) return;
    const CURLcode rc = curl_easy_pause(ctx->curl, want ? CURLPAUSE_RECV : CURLPAUSE_CONT);
    if (rc != CURLE_OK) {
        DPRINTF(2, "curl_easy_pause() failed: %s", curl_easy_strerror(rc));
        return;
    }
    ctx->paused = want;
    if (!want) ctx->last_data_ms = std::max(ctx->last_data_ms, now_ms);
}

// No byte for too long while the pages let it run. A resume restarts the count.
bool stalled(myprogress* ctx, uint64_t now_ms) {
    if (ctx->paused || g_want_pause.load() != 0) return false;
    const uint64_t since = std::max(ctx->last_data_ms, g_resume_ms.load());
    if (now_ms < since || now_ms - since < cloud_transfer::kStallLimitMs) return false;
    ctx->timed_out = true;
    DPRINTF(1, "cloud download: no byte for %llu s, given up", (unsigned long long)((now_ms - since) / 1000));
    return true;
}

// A finished transfer counts only with status 200 and every announced byte on the file.
CURLcode check_complete(CURL* curl, FILE* fp) {
    long status = 0;
    curl_off_t declared = -1, received = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
    curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &received);
    CURLcode rc = CURLE_OK;
    if (status != 200) rc = CURLE_HTTP_RETURNED_ERROR;
    else if (declared >= 0 && received != declared) rc = CURLE_PARTIAL_FILE;
    else if (fflush(fp) != 0) rc = CURLE_WRITE_ERROR;
    if (rc != CURLE_OK)
        DPRINTF_HELD(g_incomplete_line, 2, "curl_file_download: %s (status %ld, %lld of %lld bytes)", curl_easy_strerror(rc),
                     status, (long long)received, (long long)declared);
    else log_held_end(g_incomplete_line);
    return rc;
}
}  // namespace

size_t write_file_callback(void* ptr, size_t size, size_t nmemb, void* stream) {
    FILE* fp = static_cast<FILE*>(stream);
    const size_t total = size * nmemb;
    size_t written = 0;
    while (written < total && cloud_write_error_times.load() < kWriteErrorLimit) {
        const size_t n = fwrite(static_cast<const char*>(ptr) + written, 1, total - written, fp);
        if (n == 0) cloud_write_error_times++;
        written += n;
    }
    // A chunk not written whole ends the transfer with a write error. A cancel or a stop is no
    // such error: the progress call after this chunk ends the transfer as stopped.
    return written;
}

int xferinfo(void* p, int64_t dltotal, int64_t dlnow, int64_t, int64_t) {
    myprogress* ctx = static_cast<myprogress*>(p);
    Ftp_Downloading_Mesg.AllSize = (uint32_t)dltotal;
    Ftp_Downloading_Mesg.CurSize = (uint32_t)dlnow;
    const uint64_t now = plat_clock_ms();
    follow_pause_wish(ctx, now);
    if (Ftp_Del_First_Song.load() != 0 || ftp_thread_quitting()) return 1;
    const bool over = cloud_transfer::expired(ctx, dlnow, now) || stalled(ctx, now);
    // A pause or a resume starts the count afresh, as the stall limit does.
    cloud_last_byte_ms = std::max({ctx->last_data_ms, g_resume_ms.load(), ctx->paused ? now : uint64_t{0}});
    return over ? 1 : 0;
}

int curl_file_download_state(CURL* curl, int state) {
    if (curl == nullptr || curl != current_download_curl.load()) return 0;
    if (state == 0) g_resume_ms = plat_clock_ms();
    g_want_pause = state != 0 ? 1 : 0;
    return 0;
}

int curl_file_download(const char* url, FILE* fp) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        printf("%s(%d): curl_easy_init failed \n", "curl_file_download", 256);
        return CURLE_FAILED_INIT;
    }
    g_want_pause = 0;
    g_resume_ms = 0;  // a resume of an earlier download says nothing about this one
    current_download_curl = curl;
    myprogress ctx;
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, fp);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_file_callback);
    // An error status ends the transfer before its page reaches the file.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    cloud_transfer::setup(curl, &ctx, true, xferinfo);
    cloud_last_byte_ms = ctx.last_data_ms;
    CURLcode rc = cloud_transfer::perform(curl, &ctx);
    cloud_last_byte_ms = 0;
    if (rc == CURLE_OK) rc = check_complete(curl, fp);
    curl_easy_cleanup(curl);
    current_download_curl = nullptr;
    return rc;
}

int BS_File_Download(const char* url, const char* path) {
    FILE* fp = plat_fopen(path, "wb+");
    if (fp == nullptr) {
        printf("BS_File_Download file open fail\n");
        return -1;
    }
    Ftp_Downloading_Mesg.CurSize = (uint32_t)std::max(0L, ftell(fp));
    int rc = curl_file_download(url, fp);
    if (fclose(fp) != 0 && rc == CURLE_OK) rc = CURLE_WRITE_ERROR;
    return rc;
}
