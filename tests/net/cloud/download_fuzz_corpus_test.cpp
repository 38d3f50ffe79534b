// The download thread's fuzz targets: their seeds and saved inputs run through the targets' own
// entry points, each checking what the reader gives back.
#include <filesystem>
#include <gtest/gtest.h>

#include "net/ftp_server.h"
#include "support/test_root.h"
#include "tools/download_fuzz.h"

// Replays the download fuzz targets without a fuzzer: each target's built-in seed must return a
// fixed value, then each file of its corpus directory goes through the same entry point, where the
// return value is not compared.
TEST(DownloadFuzzCorpus, SeedsAndSavedInputsRunCleanly) {
    TestRoot root;
    ASSERT_EQ(download_fuzz_prepare(), 0);
    const struct {
        const char* corpus;
        int (*one)(const uint8_t*, size_t);
        std::string (*seed)();
        int seed_gives;
    } targets[] = {
        {"echo_corpus", echo_scan_fuzz_one, echo_scan_fuzz_seed, 1},
        {"queue_file_corpus", queue_file_fuzz_one, queue_file_fuzz_seed, 2},
        {"extension_corpus", song_extension_fuzz_one, song_extension_fuzz_seed, 1},
    };
    for (const auto& t : targets) {
        const std::string seed = t.seed();
        EXPECT_EQ(t.one((const uint8_t*)seed.data(), seed.size()), t.seed_gives) << t.corpus;
        int inputs = 0;
        const std::string dir = std::string(KVOD_SOURCE_DIR) + "/tests/net/cloud/" + t.corpus;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string bytes = read_host_file(entry.path());
            t.one((const uint8_t*)bytes.data(), bytes.size());
            inputs++;
        }
        // A directory with fewer than two inputs fails here, so an emptied corpus can't pass as a
        // loop over nothing.
        EXPECT_GE(inputs, 2) << t.corpus;
    }
    // The queue is global, so its count goes back to zero, under the queue's mutex, for the tests
    // that follow.
    std::lock_guard<std::mutex> lock(f_inquery_mutex);
    FtpDownSongCount = 0;
}
