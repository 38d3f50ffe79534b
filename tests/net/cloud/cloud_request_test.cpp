// Signed requests and JSON replies of the cloud client, against the cloud peer.
#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <json-c/json.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/vexo_main.h"
#include "net/cloud/cloud_reply.h"
#include "net/cloud/cloud_rig.h"
#include "platform/host/plat_clock.h"
#include "support/manual_clock.h"
#include "support/wait_real.h"

namespace {
// Checks how the cloud client signs a request, gathers the reply and turns it into records, and
// when it gives a call up. A URL goes through signing to the peer, the reply chunks are joined in
// one buffer, and the parsed JSON fills a record whose strings read "null" and whose numbers read
// -1 where nothing usable came. Tests of time limits run the call on a second thread and move a
// manual clock from the main one. Records that carry a JSON document are released after their
// strings have been read.
std::string md5_of(const std::string& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_Digest(text.data(), text.size(), md, &len, EVP_md5(), nullptr);
    char hex[33];
    convert_hex(md, hex);
    return hex;
}

// The request line the peer saw last, without its host and method.
std::string last_sent(const PeerCloud& peer) {
    const std::vector<std::string> r = peer.requests();
    if (r.empty()) return "";
    // The method holds no slash, so the first one begins the path, and everything up to the end,
    // signature included, is returned.
    return r.back().substr(r.back().find('/'));
}
}  // namespace

// The text after the first question mark is digested as it stands and the result is added as a
// last field. A second question mark is part of the signed text: for /p?x=1?y=2 the digest covers
// x=1?y=2.
TEST(CloudSigning, QueryIsSignedWithTheDigestOfWhatFollowsTheFirstQuestionMark) {
    CloudRig rig;
    const struct {
        const char* path;
        std::string sent;
    } cases[] = {
        {"/p?a=1", "/p?a=1&Signature=3872c9ae3f427af0be0ead09d07ae2cf"},
        {"/p?x=1?y=2", "/p?x=1?y=2&Signature=" + md5_of("x=1?y=2")},
        {"/ip/ip.php", "/ip/ip.php"},  // the echo services have no query: unsigned
    };
    for (const auto& c : cases) {
        char buff[CLOUD_REPLY_SIZE];
        EXPECT_EQ(curl_http_request(rig.peer.url(c.path).c_str(), nullptr, buff), 0) << c.path;
        EXPECT_EQ(last_sent(rig.peer), c.sent);
    }
    char buff[CLOUD_REPLY_SIZE];
    // The address lookup has a call of its own, which sends no signature either and hands back the
    // reply unparsed, with its line end.
    EXPECT_EQ(HTTP_Get_IP(rig.peer.url("/ip/ip.php").c_str(), buff), 0);
    EXPECT_STREQ(buff, "127.0.0.1\n");
    EXPECT_EQ(rig.peer.requests().back().find("Signature"), std::string::npos);
}

TEST(CloudSigning, DigestIsLowerCaseHexHighNibbleFirst) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_Digest("", 0, md, &len, EVP_md5(), nullptr);
    char hex[33];
    // Filled with a visible letter first, so that a digit or the ending zero that is not written
    // shows up in the comparison.
    memset(hex, 'X', sizeof hex);
    convert_hex(md, hex);
    EXPECT_STREQ(hex, "d41d8cd98f00b204e9800998ecf8427e");
}

// The limit applies to the text before signing, and the signed text may be longer. A refused
// request returns an error, is reported on the error output and empties the reply buffer.
TEST(CloudSigning, RequestOfTheWholeBufferIsRefusedWithoutBeingSent) {
    CloudRig rig;
    const std::string head = rig.peer.url("/SongFile.svc/SongFiles?SongCode=");
    char buff[CLOUD_REPLY_SIZE];
    // 1023 bytes go out signed (1066 bytes); 1024 are refused.
    const std::string fits = head + std::string(1023 - head.size(), '1');
    EXPECT_EQ(curl_http_request(fits.c_str(), nullptr, buff), 0);
    ASSERT_EQ(rig.peer.requests().size(), 1u);
    // The peer sees the URL without its base, plus 43 bytes of signature: 11 for "&Signature=" and
    // 32 hex digits.
    EXPECT_EQ(last_sent(rig.peer).size(), 1023 - rig.peer.base_url().size() + 43);
    CaptureFd err(2);
    const std::string too_long = head + std::string(1024 - head.size(), '1');
    EXPECT_NE(curl_http_request(too_long.c_str(), nullptr, buff), 0);
    EXPECT_NE(err.finish().find("not sent"), std::string::npos);
    // Still the one request from before, so the refusal happened ahead of any sending. The buffer,
    // which was used for that first call too, must hold nothing of its reply.
    EXPECT_EQ(rig.peer.requests().size(), 1u);
    EXPECT_STREQ(buff, "");
}

TEST(CloudReply, ChunksAreAssembledInOrderAndAChunkCrossingTheLimitIsDropped) {
    // Zeroed, so it starts as an empty string to which the chunks are added.
    char buff[CLOUD_REPLY_SIZE] = {};
    for (const char* chunk : {"{\"Message\":", "\"ok\",", "\"MessageState\":1}"})
        EXPECT_EQ(write_callback((void*)chunk, 1, strlen(chunk), buff), strlen(chunk));
    EXPECT_STREQ(buff, "{\"Message\":\"ok\",\"MessageState\":1}");

    char cut[CLOUD_REPLY_SIZE] = {};
    const std::string a(1000, 'a'), b(500, 'b');
    EXPECT_EQ(write_callback((void*)a.data(), 1, a.size(), cut), a.size());
    // Size and count are multiplied: 5 * 100 = 500 bytes. Returning less than that would make
    // libcurl abort the transfer with a write error, so the chunk is reported as taken although
    // nothing of it is stored.
    EXPECT_EQ(write_callback((void*)b.data(), 5, 100, cut), 500u);  // taken whole, never a failure
    EXPECT_EQ(std::string(cut), a);
}

// Every record kind read from one reply text.
struct Records {
    CLOUDRET_LOGIN login;
    CLOUDRET_SWVERSION version;
    CLOUDRET_SWUPDATE update;
    CLOUDRET_SONGVERSION sheet;
    CLOUDRET_INFORMATIONS ads;
    CLOUDRET_SONGINFOLIST song;
    CLOUDRET_FEEDBACK feedback;
    // The parsed documents stay here as long as the record strings are in use.
    std::vector<json_object*> docs;

    // The text is parsed anew for each reader, so that no record depends on what another did with
    // its document.
    explicit Records(const char* text) {
        auto doc = [&] {
            docs.push_back(cloud_reply_parse(text));
            return docs.back();
        };
        cloud_reply_login(doc(), &login);
        cloud_reply_sw_version(doc(), &version);
        cloud_reply_sw_update(doc(), &update);
        cloud_reply_song_version(doc(), &sheet);
        cloud_reply_informations(doc(), &ads);
        cloud_reply_song_infolist(doc(), &song);
        cloud_reply_feedback(doc(), &feedback);
    }
    // Releases each document once; json_object_put accepts null, which covers text that could not
    // be parsed.
    ~Records() {
        for (json_object* d : docs) json_object_put(d);
    }
};

// One text with members of several record kinds serves all readers, as each looks only for its own
// names. An empty string and a missing member both read as "null", so a caller cannot tell them
// apart.
TEST(CloudReply, MembersAreReadByTheirNamesEmptyAndMissingOnesAsNullAndMinusOne) {
    Records r("{\"Message\":\"\",\"MessageState\":2,\"SFVersionNuber\":\"ZQ-F47.123\",\"SFFileSize\":\"12345\","
              "\"Vision\":\"7\",\"Url\":\"http://h/a.mpg?k=1\",\"Devicecod\":123456789}");
    EXPECT_STREQ(r.login.Message, "null");
    EXPECT_EQ(r.login.MessageState, 2);
    EXPECT_STREQ(r.login.Devicecod, "123456789");  // a number read as text
    EXPECT_STREQ(r.version.SFVersionNuber, "ZQ-F47.123");
    EXPECT_STREQ(r.version.MaxVersion, "null");
    EXPECT_EQ(r.version.SFFNo, -1);
    EXPECT_STREQ(r.update.SFFileSize, "12345");  // sizes stay text
    EXPECT_EQ(r.sheet.Vision, 7);                // numeric text read as a number
    EXPECT_STREQ(r.song.Url, "http://h/a.mpg?k=1");
    EXPECT_EQ(r.feedback.MessageState, 2);
    EXPECT_NE(r.login.jobj, nullptr);
}

TEST(CloudReply, EmptyOrBrokenTextReadsAsNullAndMinusOneEverywhere) {
    // The last two are valid JSON but not objects, so they hold no members to look up and must
    // read the same as broken text.
    for (const char* text : {"", "{\"Message\":\"ok\",\"MessageSt", "<html>404</html>", "[1,2]", "17"}) {
        Records r(text);
        for (const char* s : {r.login.Devicecod, r.login.Message, r.version.SFName, r.update.SFFURLName, r.sheet.Url,
                              r.ads.fVersion, r.song.Filesize, r.feedback.Message})
            EXPECT_STREQ(s, "null") << text;
        for (int32_t v : {r.login.MessageState, r.version.SFFNo, r.update.SFFNo, r.sheet.Vision, r.song.MessageState})
            EXPECT_EQ(v, -1) << text;
    }
}

TEST(CloudCall, ScriptedAnswerFillsTheRecordAndTheRequestIsSigned) {
    CloudRig rig;
    // The 3 becomes MessageState in the reply, and the listed members are sent along with it.
    rig.peer.answer("/SongVersion.svc/SongVersions", 3, {{"Vision", 9LL}, {"Url", "http://x/s.txt"}, {"Lngths", "173"}});
    const std::string url = rig.peer.url("/SongVersion.svc/SongVersions?Number=1&Devicecod=123456789&Vision=0");
    CLOUDRET_SONGVERSION r;
    EXPECT_EQ(Get_Cloud_SongSheet_Version(url.c_str(), nullptr, &r), 0);
    EXPECT_EQ(r.MessageState, 3);  // the peer checked the signature: a bad one is answered 403
    EXPECT_EQ(r.Vision, 9);
    EXPECT_STREQ(r.Url, "http://x/s.txt");
    EXPECT_STREQ(r.Lngths, "173");
    EXPECT_STREQ(r.Message, "null");
    // Released last, after the checks of the strings above.
    json_object_put(r.jobj);
}

// Here 0 means only that a reply came in, whatever its status or content. Callers have to look at
// MessageState as well: -1 tells that nothing usable was in it. A file download differs, as there
// an error status fails the call.
TEST(CloudCall, ErrorPagesAndBrokenRepliesCompleteWithNullMembers) {
    CloudRig rig;
    const char* path = "/InfoFeedBack.svc/GetInfoFeedBack";
    for (const char* fault : {"404", "500", "badjson", "empty", "long"}) {
        PeerCloud::Fault f;
        ASSERT_TRUE(PeerCloud::fault_named(fault, &f));
        rig.peer.set_fault(path, f);
        CLOUDRET_FEEDBACK r;
        EXPECT_EQ(Upload_Cloud_FeedBack(rig.peer.url(std::string(path) + "?DriName=1").c_str(), nullptr, &r), 0) << fault;
        EXPECT_STREQ(r.Message, "null") << fault;
        EXPECT_EQ(r.MessageState, -1) << fault;
        json_object_put(r.jobj);
    }
}

TEST(CloudCall, PeerNotRunningFailsTheRequestWithARecordAllNull) {
    CloudRig rig;
    const std::string url = rig.peer.url("/CheckLogin.svc/CheckDriverLogin?Devicecod=1&IP=1.2.3.4");
    // The address is taken while the peer still runs; after the stop a connection to it is
    // refused.
    rig.peer.stop();
    CaptureFd err(2);
    CLOUDRET_LOGIN r;
    EXPECT_NE(Cloud_Login(url.c_str(), nullptr, &r), 0);
    // Written at the error level (its red header), which the log file marks as a failure.
    const std::string said = err.finish();
    const size_t at = said.find("curl_easy_perform() failed: ");
    ASSERT_NE(at, std::string::npos) << said;
    // Finds the start of the line that holds the message: one past the line break before it, or 0
    // when it is on the first line.
    const size_t line = said.rfind('\n', at) == std::string::npos ? 0 : said.rfind('\n', at) + 1;
    // The eight characters are the escape sequence for red, seven long, and the opening bracket of
    // the header.
    EXPECT_EQ(said.compare(line, 8, "\33[0;31m["), 0) << said;
    EXPECT_STREQ(r.Devicecod, "null");
    EXPECT_STREQ(r.Message, "null");
    EXPECT_EQ(r.MessageState, -1);
    // With no reply there is no document, so nothing has to be released here.
    EXPECT_EQ(r.jobj, nullptr);
}

TEST(CloudCall, AReplyThatNeverEndsIsCutAfterThirtySecondsOfThePlatformClock) {
    CloudRig rig;
    ManualClock clock;
    rig.peer.set_fault("/CheckLogin.svc/CheckDriverLogin", PeerCloud::Fault::Stall, 10);
    const std::string url = rig.peer.url("/CheckLogin.svc/CheckDriverLogin?Devicecod=1&IP=1.2.3.4");
    // The record lives on the second thread and is released there; only the return code comes
    // back.
    auto call = in_background([&] {
        CLOUDRET_LOGIN r;
        const int rc = Cloud_Login(url.c_str(), nullptr, &r);
        json_object_put(r.jobj);
        return rc;
    });
    // The request must have arrived before the clock moves. Connecting has a shorter limit of its
    // own, ten seconds, and a jump of 29 during that phase could end the call for the wrong
    // reason.
    ASSERT_TRUE(rig.peer.wait_for_requests(1, 10000));
    plat_clock_advance_us(29 * 1000000ull);
    // Still waiting: the reply has 20 s of its own left on the clock.
    EXPECT_EQ(call.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    // 29 + 2 = 31 seconds, just past the limit of 30.
    plat_clock_advance_us(2 * 1000000ull);
    ASSERT_EQ(call.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(call.get(), CURLE_OPERATION_TIMEDOUT);
}

// A call of a page on the main thread ends as the machine's stop is asked for, as stopped, not
// failed, so that the page's next wait takes the stop long before the call's own limit.
TEST(CloudCallDeathTest, AReplyThatNeverEndsIsCutByTheMachinesStop) {
    // The block runs in a child process, so the stop it asks for does not reach the other tests.
    // It passes with exit code 0 and the expected text on the error output. Five seconds or more
    // give code 4, and a hang is ended by the alarm signal, which is no normal exit and so fails
    // too.
    EXPECT_EXIT(
        {
            alarm(60);  // a hang
            CloudRig rig;  // its peer's threads in this process
            rig.peer.set_fault("/CheckLogin.svc/CheckDriverLogin", PeerCloud::Fault::Stall, 10);
            const std::string url = rig.peer.url("/CheckLogin.svc/CheckDriverLogin?Devicecod=1&IP=1.2.3.4");
            std::thread([&] {
                // The stop is asked for only once the request has arrived, so that it meets a call
                // that is waiting for its reply.
                rig.peer.wait_for_requests(1, 10000);
                vexo_request_shutdown(SIGTERM);
            }).detach();
            const uint64_t began = plat_real_ms();
            CLOUDRET_LOGIN r;
            Cloud_Login(url.c_str(), nullptr, &r);
            json_object_put(r.jobj);
            _exit(plat_real_ms() - began < 5000 ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "curl_easy_perform\\(\\) stopped");
}

TEST(CloudCall, AConnectionThatNeverStandsIsGivenUpAfterTenSeconds) {
    CloudRig rig;
    ManualClock clock;
    // A listener whose queue is full: connections to it hang.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and the system picks a free one; getsockname reads it back below
    // for the connections and the URL.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, (sockaddr*)&addr, sizeof addr), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    socklen_t len = sizeof addr;
    getsockname(listener, (sockaddr*)&addr, &len);
    std::vector<int> fillers;
    // Four connections that nobody accepts fill the queue of length 0. They do not block, or the
    // test itself would hang in connect.
    for (int i = 0; i < 4; i++) {
        fillers.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        connect(fillers.back(), (sockaddr*)&addr, sizeof addr);
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x?a=1";
    auto call = in_background([&] {
        char buff[CLOUD_REPLY_SIZE];
        return curl_http_request(url.c_str(), nullptr, buff);
    });
    // The clock runs a second every 100 ms until the client gives up.
    const uint64_t start = plat_clock_ms();
    // Each turn waits 100 ms of real time and then adds a second, so ten turns should be enough.
    // The bound of 200 turns, about 20 real seconds, keeps a client that never gives up from
    // holding the test.
    for (int i = 0; i < 200 && call.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready; i++)
        plat_clock_advance_us(1000000);
    ASSERT_EQ(call.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(call.get(), CURLE_OPERATION_TIMEDOUT);
    // The lower bound shows that the client did not give up early, for instance on a refused
    // connection.
    EXPECT_GE(plat_clock_ms() - start, 10000u);
    // The sockets stay open until the call has ended, because closing one sooner could make room
    // in the queue and let the client connect.
    for (int fd : fillers) close(fd);
    close(listener);
}
