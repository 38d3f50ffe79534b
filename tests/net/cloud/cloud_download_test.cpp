// File downloads of the cloud client against the cloud peer: what counts as a finished file,
// abort, pause and resume, and the time limit of a stalled transfer.
#include <cstring>
#include <gtest/gtest.h>

#include "net/cloud/cloud_rig.h"
#include "platform/host/plat_fs.h"
#include "support/manual_clock.h"
#include "support/wait_real.h"

namespace {
// Runs the client's file download against a local peer that can stall, cut or refuse the song, and
// checks the return code, the bytes on file and the shared progress words. Most tests start the
// transfer on a second thread, wait until it stands still at a known byte, act on it through a
// global flag, the clock or the transfer handle, and then collect the result. The stall has to be
// reached before the test acts, or the action could meet a transfer that has not begun.
const char kTarget[] = "/mnt/net1/song/12/34/56/12345678.mpg";
// 307200 bytes, well past the stall at 65536, so 241664 bytes are still to come when a transfer
// stands still.
constexpr size_t kSongSize = 300 * 1024;
constexpr long long kStallAt = 64 * 1024;

struct DownloadRig : CloudRig {
    std::string bytes = pattern_bytes(kSongSize);
    std::string song_url;

    // The base class has already started the peer, so its address is known here. Directories are
    // made from the top down, each after its parent.
    DownloadRig() {
        peer.add_song_bytes("12345678", bytes);
        song_url = peer.url("/songs/12345678.mpg?Key=1");
        plat_mkdir("/mnt/net1");
        plat_mkdir("/mnt/net1/song");
        plat_mkdir("/mnt/net1/song/12");
        plat_mkdir("/mnt/net1/song/12/34");
        plat_mkdir("/mnt/net1/song/12/34/56");
    }
    void fault(PeerCloud::Fault f, long long arg = 0) { peer.set_fault("/songs/12345678.mpg", f, arg); }
    // The work uses the rig from another thread. Tests declare the rig before the future, whose
    // destructor waits for the thread, so the rig outlives the transfer.
    std::future<int> start() {
        return in_background([this] { return BS_File_Download(song_url.c_str(), kTarget); });
    }
    // A download that stops after kStallAt bytes until the peer is released; false when it does
    // not get there.
    bool start_to_stall(std::future<int>* download) {
        // Set before the start, so that the request is sure to meet it.
        fault(PeerCloud::Fault::Stall, kStallAt);
        *download = start();
        return wait_real([] { return Ftp_Downloading_Mesg.CurSize.load() == (uint32_t)kStallAt; }, 10000);
    }
};

// False after 20 seconds. Tests assert this before get(), which would otherwise wait without limit
// for a transfer that hangs.
bool ends(std::future<int>& f) { return f.wait_for(std::chrono::seconds(20)) == std::future_status::ready; }

// A stream whose writes fail a given number of times, then succeed.
struct FailingSink {
    // Counts down to 0, from where writes succeed; a negative value is never changed, so every
    // write fails.
    int failures_left;
    std::string got;
};

ssize_t sink_write(void* cookie, const char* buf, size_t size) {
    auto* s = static_cast<FailingSink*>(cookie);
    if (s->failures_left != 0) {
        if (s->failures_left > 0) s->failures_left--;
        errno = ENOSPC;
        return 0;  // nothing stored (a -1 would make the C library claim the bytes written)
    }
    s->got.append(buf, size);
    return (ssize_t)size;
}
}  // namespace

TEST(CloudDownload, WholeFileLandsOverAnOldOneWithProgressFromZero) {
    DownloadRig rig;
    // Twice the new size: if the old content were not cut off, its tail would remain behind the
    // new song.
    rig.root.write(kTarget, std::string(kSongSize * 2, 'x'));  // an older, longer file
    // A leftover count that the client has to reset, or the wait for exactly 65536 would not be
    // met.
    Ftp_Downloading_Mesg.CurSize = 999999;
    std::future<int> download;
    ASSERT_TRUE(rig.start_to_stall(&download));
    EXPECT_EQ(Ftp_Downloading_Mesg.CurSize.load(), (uint32_t)kStallAt);  // counted from 0, not the old size
    EXPECT_EQ(Ftp_Downloading_Mesg.AllSize.load(), kSongSize);
    EXPECT_NE(current_download_curl.load(), nullptr);
    rig.peer.release();
    ASSERT_TRUE(ends(download));
    EXPECT_EQ(download.get(), 0);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both 300 KB strings on a mismatch.
    EXPECT_TRUE(rig.root.read(kTarget) == rig.bytes);
    EXPECT_EQ(Ftp_Downloading_Mesg.CurSize.load(), kSongSize);
    EXPECT_EQ(current_download_curl.load(), nullptr);
}

TEST(CloudDownload, ErrorStatusAndShortTransfersFail) {
    const struct {
        PeerCloud::Fault fault;
        long long arg;
        // How much of the song the target holds after the failure: a transfer cut at 1000 bytes
        // leaves just those 1000.
        size_t left_on_file;
    } cases[] = {
        {PeerCloud::Fault::NotFound, 0, 0},      // no error page is stored as the song
        {PeerCloud::Fault::ServerError, 0, 0},
        {PeerCloud::Fault::Truncated, 1000, 1000},
    };
    for (const auto& c : cases) {
        DownloadRig rig;
        rig.fault(c.fault, c.arg);
        CaptureFd err(2);
        EXPECT_NE(BS_File_Download(rig.song_url.c_str(), kTarget), 0) << (int)c.fault;
        err.finish();
        EXPECT_EQ(rig.root.read(kTarget), rig.bytes.substr(0, c.left_on_file)) << (int)c.fault;
    }
}

// The target is opened before the transfer starts, so a directory that does not exist costs no
// request.
TEST(CloudDownload, UnwritableTargetFailsBeforeAnyRequest) {
    DownloadRig rig;
    CaptureFd out(1);
    EXPECT_EQ(BS_File_Download(rig.song_url.c_str(), "/mnt/net9/song/1.mpg"), -1);
    EXPECT_EQ(out.finish(), "BS_File_Download file open fail\n");
    EXPECT_TRUE(rig.peer.requests().empty());
}

TEST(CloudDownload, AbortFlagEndsTheTransferAndLeavesThePartialFile) {
    DownloadRig rig;
    std::future<int> download;
    ASSERT_TRUE(rig.start_to_stall(&download));
    // The peer is silent at this point, so the abort has to be noticed without any new data
    // arriving.
    Ftp_Del_First_Song = 1;
    ASSERT_TRUE(ends(download));
    EXPECT_NE(download.get(), 0);
    EXPECT_EQ(rig.root.read(kTarget).size(), (size_t)kStallAt);
    Ftp_Del_First_Song = 0;
}

TEST(CloudDownload, StalledTransferFailsAfterSixtySecondsWithoutAByte) {
    DownloadRig rig;
    ManualClock clock;
    std::future<int> download;
    ASSERT_TRUE(rig.start_to_stall(&download));
    // 59 seconds without a byte are still allowed; the 2 added below make 61 and pass the limit.
    plat_clock_advance_us(59 * 1000000ull);
    EXPECT_EQ(download.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    plat_clock_advance_us(2 * 1000000ull);
    ASSERT_TRUE(ends(download));
    EXPECT_EQ(download.get(), CURLE_OPERATION_TIMEDOUT);
}

TEST(CloudDownload, PausedTimeDoesNotCountAndTheTransferCompletesAfterResuming) {
    DownloadRig rig;
    ManualClock clock;
    std::future<int> download;
    ASSERT_TRUE(rig.start_to_stall(&download));
    // Read while the transfer stands still, as the word goes back to null when it ends.
    CURL* handle = current_download_curl.load();
    EXPECT_EQ(curl_file_download_state(handle, 1), 0);
    plat_clock_advance_us(5 * 1000000ull);
    // The rest of the song becomes available during the pause. The 5 and 115 seconds together are
    // twice the stall limit, so a limit that counted paused time would end the transfer.
    rig.peer.release();
    plat_clock_advance_us(115 * 1000000ull);  // two minutes paused in all
    EXPECT_EQ(curl_file_download_state(handle, 0), 0);
    ASSERT_TRUE(ends(download));
    EXPECT_EQ(download.get(), 0);
    EXPECT_TRUE(rig.root.read(kTarget) == rig.bytes);
}

TEST(CloudDownload, PauseWithNoTransferDoesNothing) {
    // Its address is no CURL handle, so the call has to recognise that and not pass it on to
    // libcurl.
    int dummy;
    EXPECT_EQ(curl_file_download_state(nullptr, 1), 0);
    EXPECT_EQ(curl_file_download_state((CURL*)&dummy, 1), 0);  // a handle that is not downloading
    EXPECT_EQ(curl_file_download_state(nullptr, 0), 0);
}

TEST(CloudDownload, WriteFailuresAreRetriedUpToTwentyThenFailTheTransfer) {
    const struct {
        int failures;  // -1: every write fails
        int expected_errors;
        bool ok;
    } cases[] = {{3, 3, true}, {-1, 20, false}};
    for (const auto& c : cases) {
        // A new rig for each case sets cloud_write_error_times back to 0, so the counts do not add
        // up across cases.
        DownloadRig rig;
        FailingSink sink{c.failures, {}};
        FILE* fp = fopencookie(&sink, "w", cookie_io_functions_t{nullptr, sink_write, nullptr, nullptr});
        // Without a buffer each write reaches sink_write at once. With one, the C library would
        // gather data and report failures later, and the error count would no longer match.
        setvbuf(fp, nullptr, _IONBF, 0);
        CaptureFd err(2);
        const int rc = curl_file_download(rig.song_url.c_str(), fp);
        err.finish();
        fclose(fp);
        EXPECT_EQ(rc == 0, c.ok) << c.failures;
        EXPECT_EQ(cloud_write_error_times.load(), c.expected_errors) << c.failures;
        // Failed attempts stored nothing, so after three retries the content must be whole, with
        // no block missing or doubled.
        if (c.ok) {
            EXPECT_TRUE(sink.got == rig.bytes);
        }
    }
}
