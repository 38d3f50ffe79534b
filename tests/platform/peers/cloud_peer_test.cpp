// The cloud service's stand-in: its hosts file, signature check, answers, files and faults, its
// log, and its commands through kvod-peer.
#include <chrono>
#include <curl/curl.h>
#include <future>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <set>

#include "platform/host/plat_cloud_hosts.h"
#include "platform/peers/peer_cloud.h"
#include "support/test_root.h"
#include "system/peer_tool.h"

namespace {
// The transport result and the HTTP status are kept apart because they fail independently: a 404
// page arrives with CURLE_OK, while a body cut short has status 200 and CURLE_PARTIAL_FILE.
struct Reply {
    CURLcode rc;
    long status;
    std::string body;
};

// libcurl may call this several times for one body, with bytes that have no terminating NUL, so
// each piece is appended by length. Returning any other count than size * n would make libcurl
// abort the transfer.
size_t collect(char* p, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(p, size * n);
    return size * n;
}

// Error statuses are not turned into curl errors here, so the body of a 404 or 500 can still be
// checked. No timeout is set: a reply that stalls blocks the caller until the peer goes on or
// closes the connection.
Reply get(const std::string& url) {
    Reply r{CURLE_OK, 0, {}};
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    r.rc = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(c);
    return r;
}

// url with "&Signature=" and the MD5 of its query, as the machine signs.
std::string signed_url(const std::string& url) {
    const std::string query = url.substr(url.find('?') + 1);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_Digest(query.data(), query.size(), md, &len, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned i = 0; i < len; i++) {
        // Two hex digits and the NUL; the 16 bytes of an MD5 give 32 lower-case digits.
        char b[3];
        snprintf(b, sizeof b, "%02x", md[i]);
        hex += b;
    }
    return url + "&Signature=" + hex;
}

// The order of the members matters: peer is built from root's directory, so root must be declared
// first, and it is then destroyed after the peer.
struct CloudPeerRig {
    TestRoot root;
    PeerCloud peer{root.dir()};
    // EXPECT rather than ASSERT, since googletest's fatal assertions cannot be used in a
    // constructor. A failed start is recorded and the test body still runs.
    CloudPeerRig() { EXPECT_EQ(peer.start(), 0); }
};
}  // namespace

TEST(CloudPeer, HostsFileNamesThreeHostsAndTheirEchoServices) {
    CloudPeerRig rig;
    plat_cloud_hosts_t hosts;
    ASSERT_EQ(plat_cloud_hosts_read(&hosts), 0);
    // A set drops duplicates, so its size is 3 only if no two hosts share a base address.
    std::set<std::string> bases;
    for (int h = 0; h < PLAT_CLOUD_HOSTS; h++) {
        EXPECT_EQ(hosts.base[h], rig.peer.base_url(h));
        bases.insert(hosts.base[h]);
        const Reply echo = get(hosts.echo[h]);
        EXPECT_EQ(echo.status, 200);
        EXPECT_EQ(echo.body, "127.0.0.1\n");
    }
    EXPECT_EQ(bases.size(), 3u);
    EXPECT_EQ(std::string(hosts.echo[2]), rig.peer.base_url(2) + "/ip/ip.php");
    // The log holds one entry per request in the order of the loop above, each with the host's
    // index, the method and the path.
    const std::vector<std::string> log = rig.peer.requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "h0 GET /echo/1");
    EXPECT_EQ(log[2], "h2 GET /ip/ip.php");

    // One base line and no echo service is too little: the read reports -1 instead of accepting a
    // partial list.
    rig.root.write(PLAT_CLOUD_HOSTS_FILE, "# nothing\nbase http://a\n");
    EXPECT_EQ(plat_cloud_hosts_read(&hosts), -1);
}

TEST(CloudPeer, ApiAnswersOnlySignedRequestsAndScriptsPerHost) {
    CloudPeerRig rig;
    const std::string path = "/CheckLogin.svc/CheckDriverLogin?Devicecod=123456789&IP=1.2.3.4";
    // A missing signature and a wrong one are refused alike, before any answer is chosen.
    EXPECT_EQ(get(rig.peer.url(path)).status, 403);
    EXPECT_EQ(get(rig.peer.url(path) + "&Signature=00").status, 403);
    EXPECT_EQ(get(signed_url(rig.peer.url(path))).body, "{\"Devicecod\":\"123456789\",\"Message\":\"\",\"MessageState\":4}");

    // The trailing 1 is the host this answer is limited to. Host 1 then replies with the scripted
    // member, its quotes escaped, and state 1 in last place, while host 2 keeps the built-in state
    // 4.
    rig.peer.answer("/CheckLogin.svc/CheckDriverLogin", 1, {{"Message", "a \"b\""}}, 1);
    EXPECT_EQ(get(signed_url(rig.peer.base_url(1) + path)).body, "{\"Message\":\"a \\\"b\\\"\",\"MessageState\":1}");
    EXPECT_NE(get(signed_url(rig.peer.base_url(2) + path)).body.find("\"MessageState\":4"), std::string::npos);
}

// The full sheet and the new songs' sheet share their path (Number=1 and 2): an answer scripted
// with query fields takes only the requests that have them alike, the one with most fields first,
// one host's before all hosts'.
TEST(CloudPeer, AnAnswerWithQueryFieldsTakesOnlyTheRequestsThatHaveThem) {
    CloudPeerRig rig;
    const std::string sheets = "/SongVersion.svc/SongVersions";
    rig.peer.answer(sheets, 3, {{"Url", "any"}});
    rig.peer.answer(sheets + "?Number=2", 2, {{"Url", "new"}});
    rig.peer.answer(sheets + "?Number=2&Vision=5", 2, {{"Url", "new5"}});
    rig.peer.answer(sheets + "?Number=1", 2, {{"Url", "full1"}}, 1);
    struct Case {
        int host;
        const char* query;
        std::string url;
    } cases[] = {
        {0, "Number=1&Devicecod=1&Vision=0", "any"},   {0, "Number=2&Devicecod=1&Vision=0", "new"},
        {0, "Number=2&Devicecod=1&Vision=5", "new5"},  {0, "Number=22&Devicecod=1&Vision=0", "any"},
        {1, "Number=1&Devicecod=1&Vision=0", "full1"}, {1, "Number=2&Devicecod=1&Vision=0", "new"},
    };
    // Field values are compared whole, so Number=22 does not match the answer for Number=2 and
    // falls back to "any". Number=2 with Vision=5 fits three answers and gets the one with two
    // fields. Number=1 gives "full1" on host 1 only; host 0 still says "any".
    for (const Case& c : cases) {
        const std::string body = get(signed_url(rig.peer.base_url(c.host) + sheets + "?" + c.query)).body;
        EXPECT_NE(body.find("\"Url\":\"" + c.url + "\""), std::string::npos) << c.host << " " << c.query << ": " << body;
    }
    // An answer is cleared by the same path and query it was scripted with. The answer without
    // fields stays, so Number=2 now falls through to it.
    rig.peer.clear_answer(sheets + "?Number=2");
    EXPECT_NE(get(signed_url(rig.peer.url(sheets + "?Number=2&Devicecod=1&Vision=0"))).body.find("\"Url\":\"any\""),
              std::string::npos);
}

TEST(CloudPeer, SongsAreOfferedWithTheirAddressAndSize) {
    CloudPeerRig rig;
    rig.peer.add_song_bytes("12345678", std::string(5000, 's'));
    const std::string ask = rig.peer.url("/SongFile.svc/SongFiles?SongCode=12345678&Devicecod=123456789");
    const std::string offer = get(signed_url(ask)).body;
    EXPECT_NE(offer.find("\"Url\":\"" + rig.peer.url("/songs/12345678.mpg?Key=12345678") + "\""), std::string::npos);
    EXPECT_NE(offer.find("\"Filesize\":\"5000\""), std::string::npos);
    EXPECT_NE(offer.find("\"MessageState\":2"), std::string::npos);
    // The file itself needs no signature, and it is served here with another key than the offered
    // one.
    EXPECT_EQ(get(rig.peer.url("/songs/12345678.mpg?Key=1")).body, std::string(5000, 's'));

    // The fault is set on the song's path but shows in the offer: its argument is added to the
    // true size, 5000 + 7 = 5007.
    rig.peer.set_fault("/songs/12345678.mpg", PeerCloud::Fault::Filesize, 7);
    EXPECT_NE(get(signed_url(ask)).body.find("\"Filesize\":\"5007\""), std::string::npos);
    // A song that was not added is still answered, with state 1 instead of the 2 of an offer.
    const std::string other = rig.peer.url("/SongFile.svc/SongFiles?SongCode=87654321&Devicecod=123456789");
    EXPECT_NE(get(signed_url(other)).body.find("\"MessageState\":1"), std::string::npos);
}

TEST(CloudPeer, FaultsShapeTheReply) {
    CloudPeerRig rig;
    const std::string file(5000, 'f');
    rig.peer.serve_bytes("/f.bin", file);
    const std::string api = "/MachineFeedback.svc/GetMachineFeedbacks";
    const std::string api_url = signed_url(rig.peer.url(api + "?Devicecod=1"));
    const struct {
        const char* name;
        bool on_api;
        long long arg;
        CURLcode rc;
        long status;
        // Compared only for status 200, and not for "long" and "badjson", which have their own
        // checks below; the 0 of the 404 and 500 rows is not used.
        size_t size;  // of the body received
    } cases[] = {
        {"404", false, 0, CURLE_OK, 404, 0},
        {"500", true, 0, CURLE_OK, 500, 0},
        {"truncated", false, 1000, CURLE_PARTIAL_FILE, 200, 1000},
        {"slow", false, 100000, CURLE_OK, 200, 5000},
        {"empty", true, 0, CURLE_OK, 200, 0},
        {"long", true, 0, CURLE_OK, 200, 0},
        {"badjson", true, 0, CURLE_OK, 200, 0},
    };
    for (const auto& c : cases) {
        PeerCloud::Fault f;
        ASSERT_TRUE(PeerCloud::fault_named(c.name, &f));
        // Faults are set by path alone, though api_url also carries a query and a signature.
        rig.peer.set_fault(c.on_api ? api : "/f.bin", f, c.arg);
        const Reply r = get(c.on_api ? api_url : rig.peer.url("/f.bin"));
        // Cleared after each request, because the cases share two paths and the next one must not
        // meet an old fault.
        rig.peer.set_fault(c.on_api ? api : "/f.bin", PeerCloud::Fault::None);
        EXPECT_EQ(r.rc, c.rc) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
        if (std::string(c.name) == "long") {
            EXPECT_GT(r.body.size(), 1023u);
            EXPECT_LT(r.body.find("\"MessageState\":1"), 1023u);  // the members come before the padding
        } else if (std::string(c.name) == "badjson") {
            EXPECT_FALSE(r.body.empty());
            EXPECT_NE(r.body.back(), '}');
        } else if (c.status == 200) {
            EXPECT_EQ(r.body.size(), c.size) << c.name;
        } else {
            EXPECT_NE(r.body.find("<html>"), std::string::npos) << c.name;
        }
    }
}

TEST(CloudPeer, StalledReplyGoesOnWhenReleasedAndEndsWhenThePeerStops) {
    CloudPeerRig rig;
    rig.peer.serve_bytes("/f.bin", std::string(200000, 'f'));
    rig.peer.set_fault("/f.bin", PeerCloud::Fault::Stall, 1000);
    auto released = std::async(std::launch::async, [&] { return get(rig.peer.url("/f.bin")); });
    // Waits until the peer has logged the request, so that the release below cannot come before
    // there is a reply to release.
    ASSERT_TRUE(rig.peer.wait_for_requests(1, 10000));
    // A wait of zero only asks whether the future is ready; timeout means that the transfer is
    // still held.
    EXPECT_EQ(released.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    rig.peer.release();
    const Reply r = released.get();
    EXPECT_EQ(r.rc, CURLE_OK);
    EXPECT_EQ(r.body.size(), 200000u);

    // The release let go of the first reply only: the fault is still set and holds this one too.
    // The count goes on from the first request, hence 2.
    auto cut = std::async(std::launch::async, [&] { return get(rig.peer.url("/f.bin")); });
    ASSERT_TRUE(rig.peer.wait_for_requests(2, 10000));
    // Stopping must break the held connection, or get(), which has no timeout, would never return.
    rig.peer.stop();
    EXPECT_NE(cut.get().rc, CURLE_OK);
}

TEST(CloudPeer, KvodPeerPlaysTheCloudAndTakesItsCommands) {
    TestRoot root;
    root.write("/var/cloud/clip.mpg", "clip bytes");
    PeerTool tool(root.dir());
    ASSERT_TRUE(tool.ready());
    // The hosts file appearing is the sign that the tool's cloud is up; its addresses are read
    // only after that.
    ASSERT_TRUE(peer_wait_until([&] { return root.exists(PLAT_CLOUD_HOSTS_FILE); }, 10000));
    plat_cloud_hosts_t hosts;
    ASSERT_EQ(plat_cloud_hosts_read(&hosts), 0);
    const std::string base = hosts.base[0];
    // The number after the path is the MessageState. ":=" writes the value as a bare JSON number
    // and "=" as a string: Vision:=7 becomes 7, Lngths=173 becomes "173".
    tool.say("cloud answer /SongVersion.svc/SongVersions 2 Vision:=7 Url=http://x/s.txt Lngths=173");
    tool.say("cloud answer /SongVersion.svc/SongVersions?Number=2 2 Vision:=3 Url=http://x/new.txt Lngths=173");
    tool.say("cloud song 50000001 " + root.host("/var/cloud/clip.mpg"));
    // The text is the rest of the line, spaces included; the reply ends it with a newline.
    tool.say("cloud text /echo/1 your ip is 1.2.3.4 ok");
    // Waiting for the last command is enough for all four, as the tool takes them in order.
    ASSERT_TRUE(peer_wait_until([&] { return tool.log().find("done: cloud text") != std::string::npos; }, 10000))
        << tool.log();
    EXPECT_EQ(get(signed_url(base + "/SongVersion.svc/SongVersions?Number=1&Devicecod=1&Vision=0")).body,
              "{\"Vision\":7,\"Url\":\"http://x/s.txt\",\"Lngths\":\"173\",\"MessageState\":2}");
    EXPECT_EQ(get(signed_url(base + "/SongVersion.svc/SongVersions?Number=2&Devicecod=1&Vision=0")).body,
              "{\"Vision\":3,\"Url\":\"http://x/new.txt\",\"Lngths\":\"173\",\"MessageState\":2}");
    EXPECT_EQ(get(base + "/songs/50000001.mpg").body, "clip bytes");
    EXPECT_EQ(get(hosts.echo[0]).body, "your ip is 1.2.3.4 ok\n");
    tool.say("cloud fault /songs/50000001.mpg 404");
    // An unknown command is logged and does not end the tool. Its message also shows that the
    // fault command sent before it has been taken, so the 404 can be checked next.
    tool.say("cloud bogus");
    ASSERT_TRUE(peer_wait_until([&] { return tool.log().find("not understood: cloud bogus") != std::string::npos; }, 10000));
    EXPECT_EQ(get(base + "/songs/50000001.mpg").status, 404);
    EXPECT_NE(tool.log().find("cloud <- h0 GET /songs/50000001.mpg"), std::string::npos);
}
