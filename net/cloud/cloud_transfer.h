// What the cloud client's requests and downloads share: the options every transfer gets and
// its time limits, kept on the platform clock by the transfer's progress callback.
#pragma once
#include <curl/curl.h>

#include "net/cloud/vexo_http_cloud_socket.h"

namespace cloud_transfer {

constexpr uint64_t kConnectLimitMs = 10000;  // until the connection stands
constexpr uint64_t kRequestLimitMs = 30000;  // a whole JSON call
constexpr uint64_t kStallLimitMs = 60000;    // a download without a byte (not paused)

// Starts the time-keeping of ctx and sets the options every transfer has: http and https only,
// the connection watch and the progress callback with ctx.
void setup(CURL* curl, myprogress* ctx, bool download, curl_xferinfo_callback progress);

// True when the transfer has run past the connection limit, or a JSON call past its whole
// limit (then ctx->timed_out is set). Called by the progress callbacks with the bytes received
// so far, which also move ctx->last_data_ms.
bool expired(myprogress* ctx, curl_off_t dlnow, uint64_t now_ms);

// Runs the transfer: its result as the caller sees it (a limit reached is a time-out), logged
// on standard error when it is a failure.
CURLcode perform(CURL* curl, const myprogress* ctx);

}  // namespace cloud_transfer
