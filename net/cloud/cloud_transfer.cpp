// Options and time limits shared by every transfer of the cloud client.
#include "net/cloud/cloud_transfer.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_clock.h"

namespace {
// The library's set-up is process-wide and not thread-safe: once before any thread.
std::once_flag g_init_once;
std::atomic<bool> g_initialised{false};
// Transfers inside the library: the clean-up must not pull it from under one.
std::atomic<int> g_running{0};
// A service out of reach fails every request of the login's and the echo's retries, however
// slowly they come: said once until a transfer works (any thread; guarded by its own lock).
LogHeld g_failed_line;

// The connection stands: from here only the transfer's own limits count.
int connection_made(void* clientp, char*, char*, int, int) {
    static_cast<myprogress*>(clientp)->connected = true;
    return CURL_PREREQFUNC_OK;
}
}  // namespace

void cloud_http_global_init(void) {
    std::call_once(g_init_once, [] { g_initialised = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK; });
}

void cloud_http_global_cleanup(void) {
    if (g_running.load() != 0) {
        fprintf(stderr, "cloud: a transfer still runs, the HTTP library stays set up\n");
        return;
    }
    if (g_initialised.exchange(false)) curl_global_cleanup();
}

namespace cloud_transfer {

void setup(CURL* curl, myprogress* ctx, bool download, curl_xferinfo_callback progress) {
    *ctx = myprogress{};
    ctx->curl = curl;
    ctx->download = download;
    ctx->started_ms = ctx->last_data_ms = plat_clock_ms();
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, connection_made);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, ctx);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, ctx);
}

bool expired(myprogress* ctx, curl_off_t dlnow, uint64_t now_ms) {
    if (dlnow != ctx->last_dlnow) {
        ctx->last_dlnow = dlnow;
        ctx->last_data_ms = now_ms;
    }
    const uint64_t running = now_ms - ctx->started_ms;
    if ((!ctx->connected && running >= kConnectLimitMs) || (!ctx->download && running >= kRequestLimitMs))
        ctx->timed_out = true;
    return ctx->timed_out;
}

CURLcode perform(CURL* curl, const myprogress* ctx) {
    g_running++;
    CURLcode rc = curl_easy_perform(curl);
    g_running--;
    if (rc == CURLE_ABORTED_BY_CALLBACK && ctx->timed_out) rc = CURLE_OPERATION_TIMEDOUT;
    // A transfer stopped on request (a cancel, the shutdown) has not failed.
    if (rc == CURLE_ABORTED_BY_CALLBACK) DPRINTF(1, "curl_easy_perform() stopped: %s", curl_easy_strerror(rc));
    else if (rc != CURLE_OK) DPRINTF_HELD(g_failed_line, 2, "curl_easy_perform() failed: %s", curl_easy_strerror(rc));
    else log_held_end(g_failed_line);
    return rc;
}

}  // namespace cloud_transfer
