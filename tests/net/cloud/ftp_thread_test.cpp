// The cloud download thread against the cloud peer: the public address, the login over the
// three hosts, the queue file, where a song goes, the song step's success and failures, and the
// loop's gates.
#include <cstring>
#include <gtest/gtest.h>

#include "net/cloud/thread_rig.h"
#include "platform/host/plat_clock.h"

namespace {
// Runs the cloud download thread's steps, from the address search and login to the song step and a
// whole pass, against a scripted peer that logs each request. ThreadRig supplies the file root,
// the peer and the queue; a test sets globals and faults, runs one step, then compares the queue
// in memory, its file, the stored files and the flags. Long pauses are measured on the platform
// clock, which tests can hook or advance. Steps that have to be interrupted run on a second
// thread, and the test waits until the transfer has stalled before it acts.
SONGDATA cloud_song(const char* number) { return make_song(number, "CLOUD", '4', '2'); }

// A loopback port where no server is expected, so connecting fails and the host counts as
// unreachable.
const char kClosedHost[] = "http://127.0.0.1:1";
}  // namespace

TEST(CloudEchoScan, TakesTheFirstDottedAddressOfTheFirstLine) {
    const struct {
        const char* reply;
        const char* ip;  // null: refused
    } cases[] = {
        {"your ip is 1.2.3.4 ok", "1.2.3.4"},
        {"1.2.3", nullptr},
        {"1.2.3.256", nullptr},
        {"255.255.255.255\n", "255.255.255.255"},
        {"addr 10.0.0.1\n9.9.9.9", "10.0.0.1"},
        {"no address here\n1.2.3.4", nullptr},
        {"1.2.3.4.5", "1.2.3.4"},
        {"1.2.3.", nullptr},
        {"1234.5.6.7", nullptr},
        {"1..2.3", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        // A marker text, to show that a refused reply leaves the caller's buffer untouched.
        char ip[16] = "unchanged";
        const int rc = cloud_echo_scan(c.reply, ip);
        if (c.ip == nullptr) {
            EXPECT_EQ(rc, -1) << c.reply;
            EXPECT_STREQ(ip, "unchanged") << c.reply;
        } else {
            EXPECT_EQ(rc, 0) << c.reply;
            EXPECT_STREQ(ip, c.ip) << c.reply;
        }
    }
}

TEST(CloudParseIp, AsksTheNextServiceUntilOneGivesAnAddress) {
    ThreadRig rig;
    // The first two services answer, but with a text of three parts and one with a part above 255;
    // neither counts as an address, so the third one is asked.
    rig.peer.serve_bytes("/echo/1", "1.2.3\n");
    rig.peer.serve_bytes("/echo/2", "1.2.3.256\n");
    rig.peer.serve_bytes("/ip/ip.php", "your ip is 1.2.3.4 ok\n");
    memset(wlanip, 0, sizeof wlanip);
    cloud_Parse_IP();
    EXPECT_STREQ(wlanip, "1.2.3.4");
    const auto requests = rig.peer.requests();
    // Exactly three requests: a service that gave no address isn't asked again. The prefix h0 to
    // h2 is the host that received the request.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], "h0 GET /echo/1");
    EXPECT_EQ(requests[2], "h2 GET /ip/ip.php");
}

TEST(CloudLogin, AnswersSteerTheHostAndTheState) {
    const char kLogin[] = "/CheckLogin.svc/CheckDriverLogin";
    const struct {
        const char* name;
        int answers[3];  // per host; 0: unreachable
        bool logged_in;
        char state;
        int index;
        // Requests the peer logged, including the report that follows a successful login. A closed
        // host logs nothing, so "host 0 unreachable" counts 2: the login on host 1 and its report.
        size_t requests;
    } cases[] = {
        {"4 on host 1 after 1 on host 0", {1, 4, 4}, true, CONNECT_SERVER_SUCCESS, 1, 3},  // login, report
        {"1, then 3 on the next host", {1, 3, 4}, false, AREA_ABNORMAL, 0, 2},
        {"2 parks", {2, 4, 4}, false, MACHINE_NO_ERROR, 0, 1},
        {"another answer parks", {7, 4, 4}, false, SEND_DATA_ERROR, 0, 1},
        {"host 0 unreachable", {0, 4, 4}, true, CONNECT_SERVER_SUCCESS, 1, 2},
    };
    for (const auto& c : cases) {
        ThreadRig rig;
        for (int h = 0; h < 3; h++) {
            // Pointing the host's entry at the closed port makes it unreachable, while the other
            // hosts still lead to the peer.
            if (c.answers[h] == 0) snprintf(cloud_server_domain[h], sizeof cloud_server_domain[h], "%s", kClosedHost);
            else rig.peer.answer(kLogin, c.answers[h], {{"Devicecod", std::string(SN)}}, h);
        }
        // The state and the host index are globals that the login changes, so each case sets its
        // own starting point.
        Cloud_Server_Link_Flag = CONNECT_SERVER_FAILED;
        cloud_server_login_index = 0;
        EXPECT_EQ(cloud_server_login(), c.logged_in) << c.name;
        EXPECT_EQ(Cloud_Server_Link_Flag.load(), c.state) << c.name;
        EXPECT_EQ(cloud_server_login_index.load(), c.index) << c.name;
        EXPECT_EQ(rig.peer.requests().size(), c.requests) << c.name;
    }
}

namespace {
uint64_t g_back_at_ms;
char g_host0[128];
// On the login's own thread, before a sleep: host 0 answers again once the long pause is over.
void host_back(uint64_t) {
    // Until the set time host 0 keeps its closed address; from then on it gets back the peer's
    // address saved in g_host0.
    if (plat_clock_ms() >= g_back_at_ms) snprintf(cloud_server_domain[0], sizeof cloud_server_domain[0], "%s", g_host0);
}
}  // namespace

// Three hosts with ten tries each make the thirty failures. Host 0 alone comes back, so a login
// that went on with another host after the pause would not succeed at index 0.
TEST(CloudLogin, EveryHostFailingTenTimesPausesTenMinutesThenHostZero) {
    ThreadRig rig;
    snprintf(g_host0, sizeof g_host0, "%s", cloud_server_domain[0]);
    for (auto& domain : cloud_server_domain) snprintf(domain, sizeof domain, "%s", kClosedHost);
    const uint64_t start = plat_clock_ms();
    // Thirty failed tries 1 s apart, then the 600 s pause, whose last slice is 100 ms.
    g_back_at_ms = start + (30 + 600) * 1000 - 100;
    plat_clock_set_sleep_hook(host_back);
    const bool logged = cloud_server_login();
    // The hook is global, so it is removed before the checks, one of which can leave the test
    // early.
    plat_clock_set_sleep_hook(nullptr);
    EXPECT_TRUE(logged);
    EXPECT_EQ(cloud_server_login_index.load(), 0);
    EXPECT_GE(plat_clock_ms() - start, 630000u);
    // The upper bound leaves less than a second over the 630 s of tries and pause, so another
    // failed round or a second pause would show.
    EXPECT_LT(plat_clock_ms() - start, 631000u);
    ASSERT_FALSE(rig.peer.requests().empty());
    EXPECT_EQ(rig.peer.requests().front().rfind("h0 GET /CheckLogin.svc/CheckDriverLogin", 0), 0u);
}

// The limit counts records accepted, not records read: of 1000 with one bad, the bad one is
// skipped and the other 999 fit, while of 1000 good ones the last is left out.
TEST(CloudQueueFile, LoadsAtMost999RecordsWithGoodNumbers) {
    const struct {
        const char* name;
        int records;
        int bad_at;  // -1: none
        int loaded;
    } cases[] = {
        {"1000 records, one bad", 1000, 5, 999},
        {"1000 good records", 1000, -1, 999},
        {"three, the last bad", 3, 2, 2},
        {"none", 0, -1, 0},
    };
    for (const auto& c : cases) {
        ThreadRig rig;
        std::string file;
        for (int i = 0; i < c.records; i++) {
            char number[12];
            snprintf(number, sizeof number, "%08d", 20000000 + i);
            // Replaces the eight digits and keeps the NUL after them; the X makes the number bad.
            if (i == c.bad_at) memcpy(number, "1234567X", 8);
            SONGDATA s = cloud_song(number);
            file.append((const char*)&s, sizeof s);
        }
        // With no records the file isn't written at all, so that case covers a missing queue file.
        if (c.records > 0) rig.root.write("/mnt/vod_tolm/vexo_download_list.txt", file);
        EXPECT_EQ(ftp_down_list_load(), c.loaded) << c.name;
        auto numbers = ThreadRig::queued();
        EXPECT_EQ(std::count(numbers.begin(), numbers.end(), "1234567X"), 0) << c.name;
        if (c.bad_at >= 0 && c.loaded > c.bad_at) {
            // The records after a bad one close the gap: with record 5 skipped, slot 5 holds
            // record 6, number 20000006. Where the bad record was the last there is no such slot,
            // and the check is left out.
            EXPECT_EQ(numbers[c.bad_at], "20000006") << c.name;
        }
    }
}

TEST(CloudQueueFile, ThreadStartLoadsItRaisesTheTabletFlagAndDropsTheCompletedList) {
    ThreadRig rig;
    rig.queue({cloud_song("20000001"), cloud_song("20000002")});
    // Cleared in memory, so the two songs counted below can only have come from the queue file.
    FtpDownSongCount = 0;
    rig.root.write("/mnt/vod_tolm/vexo_cloud_complete_list.txt", std::string(68, 'x'));
    Ftp_Palm_DownLoad_Flag = 0;
    wlan_boot_flag = false;
    // Stopped before it starts: it does its start steps and ends at the address search.
    ftp_thread_request_stop();
    Ftp_thread_run(nullptr);
    EXPECT_EQ(FtpDownSongCount, 2);
    EXPECT_EQ(Ftp_Palm_DownLoad_Flag.load(), 1);
    EXPECT_TRUE(wlan_boot_flag.load());
    EXPECT_FALSE(rig.root.exists("/mnt/vod_tolm/vexo_cloud_complete_list.txt"));
    EXPECT_EQ(Ftp_Download_Type_Flag.load(), CLOUD_DOWN_UPDATE_FILE);
    EXPECT_NE(rig.commands().find("udhcpc -n -i eth0\n"), std::string::npos) << rig.commands();
}

// Three leading zeros mark a five-digit song, filed by its first digit and the next two: 00012345
// goes to 1/23/12345. A single leading zero still means eight digits, filed by the first three
// pairs.
TEST(CloudSongPath, FiveAndEightDigitSongs) {
    const struct {
        const char* number;
        const char* path;
        int digits;
    } cases[] = {
        {"12345678", "song/12/34/56/12345678", 8},
        {"00012345", "song/1/23/12345", 5},
        {"00099999", "song/9/99/99999", 5},
        {"01234567", "song/01/23/45/01234567", 8},
    };
    for (const auto& c : cases) {
        char path[64];
        EXPECT_EQ(ftp_get_song_path(c.number, path, sizeof path), c.digits) << c.number;
        EXPECT_STREQ(path, c.path) << c.number;
    }
}

// The extension has to end the path, just before the query or the end of the URL, and be a known
// song type; upper case is kept as it came. A slash after the dot, a dot within the query or a
// second question mark gets the URL refused.
TEST(CloudSongPath, ExtensionCutFromTheUrl) {
    const struct {
        const char* url;
        const char* ext;  // null: refused
    } cases[] = {
        {"http://h/songs/a.mpg?t=1", ".mpg"},
        {"http://h/songs/a.mpg/../../b?x", nullptr},
        {"http://h/songs/a", nullptr},
        {"nodot", nullptr},
        {"http://h/a.MKV", ".MKV"},
        {"http://h/a.exe?x=1", nullptr},
        {"http://h/a.mp4?x=1.2", nullptr},
        {"http://h/a.mpg?x=1?y", nullptr},
        {"http://h/a.", nullptr},
    };
    for (const auto& c : cases) {
        char ext[8] = "";
        const int rc = cloud_song_extension(c.url, ext, sizeof ext);
        if (c.ext == nullptr) {
            EXPECT_EQ(rc, -1) << c.url;
        } else {
            EXPECT_EQ(rc, 0) << c.url;
            EXPECT_STREQ(ext, c.ext) << c.url;
        }
    }
}

namespace {
constexpr size_t kSongBytes = 200 * 1024;
const char kTarget[] = "/mnt/net1/song/50/00/00/50000001.mpg";
// The bytes collect under this name during the transfer, so kTarget exists only for a complete
// song.
const char kPart[] = "/mnt/net1/song/50/00/00/50000001.mpg.part";
}  // namespace

TEST(CloudSongStep, ASongArrivesIsFiledAndLeavesTheQueue) {
    ThreadRig rig;
    const std::string bytes = pattern_bytes(kSongBytes);
    rig.peer.add_song_bytes("50000001", bytes);
    CloudCatalogue::load({make_song("10000001", "AA", '1', '2')}, {cloud_song("50000001"), cloud_song("50000002")});
    // The saved cloud list starts with the same two records as the table's cloud rows, so that the
    // removal of the stored song can be seen in the file too.
    rig.root.write("/mnt/vod_tolm/song_vexo_diff_app.txt", std::string((const char*)&g_SongData[1], 68) +
                                                              std::string((const char*)&g_SongData[2], 68));
    rig.queue({cloud_song("50000001"), cloud_song("50000002")});
    // The main loop has to run beside the step, because a stored song is handed to it as a message
    // and it is the one that changes the catalogue.
    rig.with_main_loop([] { ftp_song_step(); });
    EXPECT_TRUE(rig.root.read(kTarget) == bytes);
    EXPECT_FALSE(rig.root.exists(kPart));
    EXPECT_EQ(ThreadRig::queued(), std::vector<std::string>{"50000002"});
    EXPECT_EQ(rig.queue_file(), std::vector<std::string>{"50000002"});
    EXPECT_EQ(rig.root.read("/mnt/vod_tolm/song_vexo_diff_app.txt").substr(0, 8), "50000002");
    EXPECT_EQ(rig.root.read("/mnt/vod_tolm/song_vexo_diff_app.txt").size(), 68u);
    EXPECT_EQ(rig.root.read("/mnt/vod_tolm/vexo_cloud_complete_list.txt").size(), 68u);
    // The song has changed sides: one local and two cloud rows have become two local and one
    // cloud.
    EXPECT_EQ(g_local_song_cnt, 2u);
    EXPECT_EQ(g_CloudCount, 1u);
    EXPECT_FALSE(thread_comm_pending());
}

TEST(CloudSongStep, AFailedSongGoesToTheTailAfterAPause) {
    const struct {
        const char* name;
        PeerCloud::Fault fault;
        long long arg;
        // A scripted 1 makes the service refuse the song before a transfer starts; the other cases
        // get a good answer and fail in the transfer.
        int answer;  // scripted SongFiles answer, 0: the peer's own
    } cases[] = {
        {"answer not 2", PeerCloud::Fault::None, 0, 1},
        {"truncated", PeerCloud::Fault::Truncated, 1000, 0},
        {"wrong size", PeerCloud::Fault::Filesize, 10, 0},
        {"404", PeerCloud::Fault::NotFound, 0, 0},
    };
    for (const auto& c : cases) {
        ThreadRig rig;
        rig.peer.add_song_bytes("50000001", pattern_bytes(kSongBytes));
        if (c.fault != PeerCloud::Fault::None) rig.peer.set_fault("/songs/50000001.mpg", c.fault, c.arg);
        if (c.answer == 1) rig.peer.answer("/SongFile.svc/SongFiles", 1, {});
        rig.queue({cloud_song("50000001"), cloud_song("50000002")});
        Ftp_Palm_DownLoad_Flag = 0;
        const uint64_t start = plat_clock_ms();
        ftp_song_step();
        // Only a lower bound, because the count of failures in a row is not reset here and further
        // failures wait longer than 5 s.
        EXPECT_GE(plat_clock_ms() - start, 5000u) << c.name;
        EXPECT_FALSE(rig.root.exists(kPart)) << c.name;
        EXPECT_FALSE(rig.root.exists(kTarget)) << c.name;
        // The failed song moves behind the other one, in memory and in the file, so it can't block
        // the songs after it.
        const std::vector<std::string> tail{"50000002", "50000001"};
        EXPECT_EQ(ThreadRig::queued(), tail) << c.name;
        EXPECT_EQ(rig.queue_file(), tail) << c.name;
        EXPECT_EQ(Ftp_Palm_DownLoad_Flag.load(), 1) << c.name;
        // The main loop is told of stored songs only; a failure must leave no message behind.
        EXPECT_FALSE(thread_comm_pending()) << c.name;
    }
}

// A song the service keeps failing is asked for less and less often: 5 s after the first
// failure, twice as long after each further one, never more than 5 minutes; a song stored
// starts the waits again from 5 s.
TEST(CloudSongStep, FailuresInARowWaitLongerEachTimeUpToFiveMinutes) {
    ThreadRig rig;
    cloud_song_failures = 0;  // what the tests before left
    rig.peer.add_song_bytes("50000001", pattern_bytes(kSongBytes));
    rig.peer.set_fault("/songs/50000001.mpg", PeerCloud::Fault::NotFound, 0);
    rig.queue({cloud_song("50000001")});
    const auto waited = [] {
        const uint64_t start = plat_clock_ms();
        ftp_song_step();
        // Whole seconds: the division drops the few milliseconds the step itself may add.
        return (plat_clock_ms() - start) / 1000;
    };
    // The wait doubles from 5 to 160; the next doubling would give 320 and is cut to 300. The
    // second 300 shows that the limit holds.
    for (uint64_t want : {5u, 10u, 20u, 40u, 80u, 160u, 300u, 300u}) EXPECT_EQ(waited(), want);
    rig.peer.set_fault("/songs/50000001.mpg", PeerCloud::Fault::None, 0);
    rig.with_main_loop([] { ftp_song_step(); });
    EXPECT_EQ(ThreadRig::queued(), std::vector<std::string>{});
    rig.peer.add_song_bytes("50000002", pattern_bytes(kSongBytes));
    rig.peer.set_fault("/songs/50000002.mpg", PeerCloud::Fault::NotFound, 0);
    rig.queue({cloud_song("50000002")});
    // A different song failing right after a stored one waits 5 s again, not 300, so the success
    // did clear the count.
    EXPECT_EQ(waited(), 5u);
}

// The service names a file of none of the song types: no retry can store the song, so it leaves
// the queue after its one try, with its line in the log; the badge and the tablet hear of it.
TEST(CloudSongStep, ASongOfNoSongTypeLeavesTheQueue) {
    ThreadRig rig;
    rig.peer.add_song_bytes("50000001", pattern_bytes(kSongBytes));
    // The answer itself is a good one, 2. Only the URL is at fault: its path ends in .sh, although
    // .mpg appears earlier in it.
    rig.peer.answer("/SongFile.svc/SongFiles", 2,
                    {{"Url", rig.peer.url("/songs/50000001.mpg/../../x.sh?k=1")}, {"Filesize", "10"}});
    rig.queue({cloud_song("50000001"), cloud_song("50000002")});
    Ftp_Palm_DownLoad_Flag = 0;
    CaptureFd err(2);
    ftp_song_step();
    const std::string log = err.finish();
    EXPECT_NE(log.find("cloud song 50000001 dropped from the download queue"), std::string::npos) << log;
    EXPECT_FALSE(rig.root.exists(kPart));
    EXPECT_FALSE(rig.root.exists(kTarget));
    EXPECT_EQ(ThreadRig::queued(), std::vector<std::string>{"50000002"});
    EXPECT_EQ(rig.queue_file(), std::vector<std::string>{"50000002"});
    EXPECT_EQ(Ftp_Palm_DownLoad_Flag.load(), 1);
    EXPECT_TRUE(cloud_badge_request.load());
    // The type is checked before the transfer, so the file must never have been asked for.
    for (const std::string& r : rig.peer.requests()) EXPECT_EQ(r.find("x.sh"), std::string::npos) << r;
}

TEST(CloudSongStep, AStalledSongFailsAfterAMinuteWithoutAByte) {
    ThreadRig rig;
    rig.peer.add_song_bytes("50000001", pattern_bytes(kSongBytes));
    rig.peer.set_fault("/songs/50000001.mpg", PeerCloud::Fault::Stall, 4096);
    rig.queue({cloud_song("50000001")});
    // The step blocks while the peer stalls, so it runs on its own thread and this one moves the
    // clock.
    auto step = std::async(std::launch::async, [] { ftp_song_step(); });
    // At 4096 bytes the peer has sent all it will send. Moving the clock before that would not
    // test a stall in mid-transfer.
    ASSERT_TRUE(wait_real([] { return Ftp_Downloading_Mesg.CurSize.load() == 4096; }, 10000));
    EXPECT_TRUE(rig.root.exists(kPart));
    // One second past the minute allowed without a byte, with no real waiting.
    plat_clock_advance_us(61ull * 1000 * 1000);
    const bool ended = step.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // The future from std::async waits for its thread when destroyed, so a step still running must
    // be stopped before the assertion leaves the test.
    if (!ended) ftp_thread_request_stop();  // the transfer ends by the abort path
    ASSERT_TRUE(ended);
    EXPECT_FALSE(rig.root.exists(kPart));
    EXPECT_EQ(ThreadRig::queued(), std::vector<std::string>{"50000001"});  // alone: retried
}

TEST(CloudSongStep, DeletingTheSongBeingFetchedAbortsIt) {
    ThreadRig rig;
    rig.peer.add_song_bytes("50000001", pattern_bytes(kSongBytes));
    rig.peer.set_fault("/songs/50000001.mpg", PeerCloud::Fault::Stall, 4096);
    rig.queue({cloud_song("50000001"), cloud_song("50000002")});
    auto pass = std::async(std::launch::async, [] { ftp_thread_pass(); });
    ASSERT_TRUE(wait_real([] { return Ftp_Downloading_Mesg.CurSize.load() == 4096; }, 10000));
    {
        // The queue page takes it off, then asks for the abort.
        std::lock_guard<std::mutex> lock(f_inquery_mutex);
        // The second song moves to the head while the first is still being fetched. When the
        // transfer ends, the step must not take the new head for its own song and remove it.
        g_Down_List[0] = g_Down_List[1];
        FtpDownSongCount = 1;
    }
    Ftp_Del_First_Song = 1;
    const bool ended = pass.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!ended) ftp_thread_request_stop();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(rig.root.exists(kPart));
    EXPECT_FALSE(rig.root.exists(kTarget));
    EXPECT_EQ(ThreadRig::queued(), std::vector<std::string>{"50000002"});
    // The request is used up by the pass; left set, it would abort the next song as well.
    EXPECT_EQ(Ftp_Del_First_Song.load(), 0);
    EXPECT_TRUE(cloud_badge_request.load());
}

// A song's transfer ended on purpose while it runs, by the shutdown or by the queue page's
// delete: nothing failed, so no error line, no failure counted or shown; a stop leaves the queue
// and its file as they were for the next start.
TEST(CloudSongStep, AStopOrADeleteDuringATransferIsNoFailure) {
    const struct {
        const char* name;
        bool stop;  // else the queue page deletes the song
        std::vector<std::string> queued;
    } cases[] = {
        {"the shutdown", true, {"50000001", "50000002"}},
        {"the queue page's delete", false, {"50000002"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThreadRig rig;
        rig.peer.add_song_bytes("50000001", pattern_bytes(kSongBytes));
        rig.peer.set_fault("/songs/50000001.mpg", PeerCloud::Fault::Stall, 4096);
        rig.queue({cloud_song("50000001"), cloud_song("50000002")});
        cloud_song_failures = 0;
        // Capturing starts before the step's thread does and ends once the wait for it is over, so
        // the log covers the whole transfer.
        CaptureFd err(2);
        auto step = std::async(std::launch::async, [] { ftp_song_step(); });
        ASSERT_TRUE(wait_real([] { return Ftp_Downloading_Mesg.CurSize.load() == 4096; }, 10000));
        if (c.stop) {
            ftp_thread_request_stop();
        } else {
            // The mutex covers both the shift and the abort request, so the step can't see one
            // without the other while it holds the lock.
            std::lock_guard<std::mutex> lock(f_inquery_mutex);
            g_Down_List[0] = g_Down_List[1];
            FtpDownSongCount = 1;
            Ftp_Del_First_Song = 1;
        }
        const bool ended = step.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        if (!ended) ftp_thread_request_stop();
        const std::string log = err.finish();
        ASSERT_TRUE(ended);
        EXPECT_EQ(log.find("\33[0;31m"), std::string::npos) << "an error line:\n" << log;  // an error's header
        EXPECT_FALSE(cloud_song_failing("50000001"));
        EXPECT_EQ(cloud_song_failures, 0);
        EXPECT_FALSE(rig.root.exists(kPart));
        EXPECT_EQ(ThreadRig::queued(), c.queued);
        if (c.stop) {
            // Checked for the stop only: the delete above edits the queue in memory and leaves the
            // file alone.
            EXPECT_EQ(rig.queue_file(), c.queued);
        }
    }
}

// A pause holds back the songs but not the update step. The no-space state holds back the sheet
// and the songs, while the update and advertisement steps still run. The first request logged
// tells which step ran.
TEST(CloudLoop, WorksOnlyWhenItsStepMayRun) {
    const struct {
        const char* name;
        int paused;
        char step;
        char state;
        bool queued;
        const char* first_request;  // null: none
    } cases[] = {
        {"paused, step 0, songs queued", 1, CLOUD_DOWN_SONG, CONNECT_SERVER_SUCCESS, true, nullptr},
        {"paused, step 3", 1, CLOUD_DOWN_UPDATE_FILE, CONNECT_SERVER_SUCCESS, false, "/AddSongVersion.svc"},
        {"step 0, empty queue", 0, CLOUD_DOWN_SONG, CONNECT_SERVER_SUCCESS, false, nullptr},
        {"room again, state 6: sheet waits", 0, CLOUD_DOWN_SONGLIST, DISK_NO_SPACE, false, nullptr},
        {"room again, state 6: songs wait", 0, CLOUD_DOWN_SONG, DISK_NO_SPACE, true, nullptr},
        {"room again, state 6: update runs", 0, CLOUD_DOWN_UPDATE_FILE, DISK_NO_SPACE, false, "/AddSongVersion.svc"},
        {"room again, state 6: advertisements run", 0, CLOUD_DOWN_AD_FILE, DISK_NO_SPACE, false, "/Information.svc"},
    };
    for (const auto& c : cases) {
        ThreadRig rig;
        if (c.queued) rig.queue({cloud_song("50000001")});
        rig.peer.add_song_bytes("50000001", pattern_bytes(1024));
        Ftp_Pause_Start_Flag = c.paused;
        Ftp_Download_Type_Flag = c.step;
        Cloud_Server_Link_Flag = c.state;
        // One pass of the loop's body, so a step that is held back shows as an empty request log.
        ftp_thread_pass();
        const auto requests = rig.peer.requests();
        if (c.first_request == nullptr) {
            EXPECT_TRUE(requests.empty()) << c.name << ": " << (requests.empty() ? "" : requests[0]);
        } else {
            ASSERT_FALSE(requests.empty()) << c.name;
            EXPECT_NE(requests[0].find(c.first_request), std::string::npos) << c.name;
        }
    }
}

TEST(CloudLoop, TheQueuePageTurnsNoSpaceIntoWorking) {
    ThreadRig rig;
    Cloud_Server_Link_Flag = DISK_NO_SPACE;
    Ftp_Download_Type_Flag = CLOUD_DOWN_SONGLIST;
    // With the state changed the sheet step runs in the same pass, so its version request needs an
    // answer.
    rig.peer.answer("/SongVersion.svc/SongVersions", 1, {});
    cloud_queue_page_current = true;
    ftp_thread_pass();
    EXPECT_EQ(Cloud_Server_Link_Flag.load(), CONNECT_SERVER_SUCCESS);
    EXPECT_EQ(cloud_download_list_fresh_flag.load(), 1);
}

TEST(CloudLoop, TwentyWriteErrorsStopDownloadsForTheRun) {
    ThreadRig rig;
    rig.queue({cloud_song("50000001")});
    // Set straight to the limit, in place of twenty real write errors.
    cloud_write_error_times = 20;
    ftp_thread_pass();
    EXPECT_EQ(Cloud_Server_Link_Flag.load(), DISK_ERROR);
    // A second pass, with the song still queued, shows that the error state lasts and isn't
    // cleared by the next round.
    ftp_thread_pass();
    EXPECT_EQ(Cloud_Server_Link_Flag.load(), DISK_ERROR);
    EXPECT_TRUE(rig.peer.requests().empty());
}

TEST(CloudLoop, StopEndsTheThreadInItsLongPause) {
    ThreadRig rig;
    // With no host to reach the login can't succeed, so only the stop can end it.
    for (auto& domain : cloud_server_domain) snprintf(domain, sizeof domain, "%s", kClosedHost);
    auto login = std::async(std::launch::async, [] { return cloud_server_login(); });
    ftp_thread_request_stop();
    ASSERT_EQ(login.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // A login ended by the stop reports failure, so its caller doesn't go on as if logged in.
    EXPECT_FALSE(login.get());
}
