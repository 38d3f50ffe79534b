// A machine root with the cloud peer beside it, the HTTP library set up and the download words
// cleared; helpers to run a blocking transfer on a thread of its own.
#pragma once
#include <curl/curl.h>
#include <future>
#include <string>

#include "net/cloud/vexo_http_cloud_socket.h"
#include "net/ftp_server.h"
#include "platform/peers/peer_cloud.h"
#include "support/test_root.h"
#include "tv_ui/text_convert.h"

struct CloudRig {
    TestRoot root;
    PeerCloud peer{root.dir()};

    CloudRig() {
        cloud_http_global_init();
        InitUCS2Conversion();
        Ftp_Del_First_Song = 0;
        cloud_write_error_times = 0;
        ftp_downloading_mesg_clear();
        peer.start();
    }
    ~CloudRig() {
        peer.release();
        peer.stop();
    }
};

// Bytes that tell their own offset, so a misplaced or missing block shows.
inline std::string pattern_bytes(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++) s[i] = (char)((i * 7 + i / 251) & 0xFF);
    return s;
}

// A transfer on a thread of its own; the test waits for its result.
template <typename Work>
std::future<int> in_background(Work work) {
    return std::async(std::launch::async, work);
}
