// The version steps of the download thread against the cloud peer: the update package, the two
// song sheets and the advertisement package, with their version files.
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

#include "net/cloud/thread_rig.h"
#include "net/cloud/version_ask.h"
#include "support/power_cuts.h"
#include "support/test_root.h"
#include "core/vexo_main.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// Each sheet keeps a version record of its own. The full sheet's record also carries
// contrast_version, the version last merged, which the download step leaves alone.
const char kSheetVersion[] = "/mnt/vod_tolm/song_txt_version_krpo.txt";
const char kNewSheetVersion[] = "/mnt/vod_tolm/newsong_txt_version_krpo.txt";

// The struct is zeroed and the read's result is dropped. Callers compare with nonzero versions (4,
// 5, 9), so a record still at zero shows as a mismatch.
song_txt_version_file_stru sheet_record(const char* path) {
    song_txt_version_file_stru v{};
    read_song_txt_version_file(path, &v);
    return v;
}

// Walks the main loop's message queue under its mutex and takes nothing off. Messages therefore
// add up over several calls of a step until something drains the queue.
std::vector<int> posted() {
    std::lock_guard<std::mutex> lock(cloud_pthread_mutex);
    std::vector<int> out;
    for (auto* n = main_comm_head; n != nullptr; n = n->next) out.push_back(n->comm_data.action);
    return out;
}

// Leaves bytes on the stack where the next call's frame goes, as earlier steps of the download
// thread do: a text field copied whole from that frame would carry them into a file.
__attribute__((noinline)) void dirty_stack() {
    // volatile keeps the compiler from dropping writes to an array nobody reads, and noinline
    // gives the array a frame that is released on return. 0xA5 is nonzero, so leftovers stand out
    // from zero padding.
    volatile unsigned char junk[16384];
    for (volatile unsigned char& b : junk) b = 0xA5;
}

// Two records of 173 bytes, 346 in all: the real length that the announced lengths below either
// match or miss.
std::string two_rows() { return sheet_of({make_song("50000001", "EE", '4', '2'), make_song("50000002", "FF", '4', '2')}); }
}  // namespace

// Runs the four steps in the order the download type takes: update package, full sheet, new-song
// sheet, advertisement, then songs. Each step has to pass the type on even though it fetched
// nothing.
TEST(CloudVersionSteps, FirstStartWritesStartRecordsAndFetchesNothing) {
    ThreadRig rig;
    rig.peer.answer("/AddSongVersion.svc/AddSongNewVersion", 1, {{"MaxVersion", "ZQ-F48.001"}, {"SFFNo", 3LL}});
    // Must come directly before the step: another call in between would write over the junk where
    // the step's frame will lie.
    dirty_stack();
    EXPECT_EQ(cloud_download_update_file(), 2);
    EXPECT_EQ(Ftp_Download_Type_Flag.load(), CLOUD_DOWN_SONGLIST);
    // The texts end in zero bytes: two first starts write the same record.
    const std::string record = rig.root.read("/mnt/vod_tolm/update_file_version.txt");
    // server_version starts at byte 0 and down_version at byte 24. Each text is 10 characters
    // long, so the 6 bytes checked after it are where 0xA5 would show if a field were copied with
    // its stack leftovers.
    ASSERT_EQ(record.size(), 56u);
    EXPECT_EQ(record.substr(0, 16), std::string("ZQ-F48.001") + std::string(6, '\0'));
    EXPECT_EQ(record.substr(24, 16), std::string("ZQ-F47.122") + std::string(6, '\0'));
    update_file_version_stru u{};
    ASSERT_EQ(read_update_version_file(&u), 0);
    EXPECT_STREQ(u.server_version, "ZQ-F48.001");
    // The peer announced only ZQ-F48.001, so this version comes from the program itself and not
    // from the cloud.
    EXPECT_STREQ(u.down_version, "ZQ-F47.122");
    EXPECT_EQ(u.update_flag, 0);
    EXPECT_EQ(u.download_index, 1u);
    // All ones while no package has been fetched. After a fetch the field holds the real size,
    // 5000 in the power cut test below.
    EXPECT_EQ(u.file_size, ~0ull);
    // The peer was given no answer for the sheets or the advertisement, so these steps have
    // nothing to fetch.
    EXPECT_EQ(cloud_download_song_sheet(), 1);
    EXPECT_EQ(Ftp_Download_Type_Flag.load(), CLOUD_DOWN_NEW_SONGLIST);
    EXPECT_EQ(cloud_download_new_song_sheet(), 1);
    EXPECT_EQ(Ftp_Download_Type_Flag.load(), CLOUD_DOWN_AD_FILE);
    EXPECT_EQ(cloud_download_ad_file(), -1);
    EXPECT_EQ(Ftp_Download_Type_Flag.load(), CLOUD_DOWN_SONG);
    for (const char* path : {kSheetVersion, kNewSheetVersion}) {
        // Both sheet steps leave a full 12-byte record of zeros behind, although they returned 1
        // and fetched nothing.
        EXPECT_EQ(rig.root.read(path), std::string(12, '\0')) << path;
    }
    // update_flag is 0 in the fresh record, so the step stops at the version question and does not
    // ask where the package is.
    for (const auto& r : rig.peer.requests()) EXPECT_EQ(r.find("Upgradefile"), std::string::npos) << r;
    EXPECT_TRUE(posted().empty());
}

// The step first compares the announced version with the record, then looks at update_flag, and
// only then fetches the part that download_index names. It returns 2 when there was nothing to
// fetch, 0 for a part kept and -1 for a part refused.
TEST(CloudVersionSteps, UpdatePackageFollowsTheRecord) {
    const struct {
        const char* name;
        const char* on_disk;  // server_version in the record
        int update_flag;
        // With a skew of 5 the cloud announces 5005 bytes and delivers 5000, so the part is
        // dropped.
        long long size_skew;  // SFFileSize announced minus the real size
        int result;
        const char* part1;  // what "cloud_update1_77" holds after: "old", "new", null: gone
        bool part2;         // "cloud_update2_77" still there
    } cases[] = {
        {"new version removes old parts first", "ZQ-F48.001", 0, 0, 2, nullptr, false},
        {"update off: never a package", "ZQ-F49.000", 0, 0, 2, "old", true},
        {"update on: part 1 fetched", "ZQ-F49.000", 1, 0, 0, "new", true},
        {"update on, wrong size: not kept", "ZQ-F49.000", 1, 5, -1, nullptr, true},
    };
    for (const auto& c : cases) {
        ThreadRig rig;
        const std::string package = pattern_bytes(5000);
        rig.peer.serve_bytes("/pkg/update.tar.bz2", package);
        rig.peer.answer("/AddSongVersion.svc/AddSongNewVersion", 1, {{"MaxVersion", "ZQ-F49.000"}, {"SFFNo", 3LL}});
        rig.peer.answer("/Upgradefile.svc/GetUpgradefile", 2,
                        {{"SFFURLName", rig.peer.url("/pkg/update.tar.bz2")},
                         {"SFFileSize", std::to_string(5000 + c.size_skew)}});
        update_file_version_stru u{};
        snprintf(u.server_version, sizeof u.server_version, "%s", c.on_disk);
        snprintf(u.down_version, sizeof u.down_version, "%s", c.on_disk);
        u.file_count = 1;
        u.update_flag = c.update_flag;
        // Index 2 is the state after part 1 has come. With the older version on disk the step must
        // set it back to 1, because parts of the old release are of no use to the new one.
        u.download_index = 2;
        u.suffix_number = 77;
        // With the announced version already on disk, index 1 and suffix 77 make cloud_update1_77
        // the next part to fetch.
        if (strcmp(c.on_disk, "ZQ-F49.000") == 0) u.download_index = 1;
        u.file_size = ~0ull;
        ASSERT_EQ(create_update_version_file(&u), 0);
        rig.root.write("/mnt/cloud_update1_77.tar.bz2", "old");
        // Part 2 lies beyond the record's file_count of 1, yet a new version must remove it too.
        rig.root.write("/mnt/cloud_update2_77.tar.bz2", "old");
        EXPECT_EQ(cloud_download_update_file(), c.result) << c.name;
        ASSERT_EQ(read_update_version_file(&u), 0);
        EXPECT_STREQ(u.server_version, "ZQ-F49.000") << c.name;
        const char part[] = "/mnt/cloud_update1_77.tar.bz2";
        if (c.part1 == nullptr) EXPECT_FALSE(rig.root.exists(part)) << c.name;
        else EXPECT_TRUE(rig.root.read(part) == (strcmp(c.part1, "new") == 0 ? package : "old")) << c.name;
        EXPECT_EQ(rig.root.exists("/mnt/cloud_update2_77.tar.bz2"), c.part2) << c.name;
        // The index moves on only after a part was kept. A refused part leaves it at 1, so the
        // same part is still the next one.
        EXPECT_EQ(u.download_index, c.result == 0 ? 2u : 1u) << c.name;
        bool asked = false;
        for (const auto& r : rig.peer.requests()) asked |= r.find("Upgradefile") != std::string::npos;
        EXPECT_EQ(asked, c.update_flag != 0) << c.name;
    }
}

// A sheet has to pass two checks, its announced length and whole 173-byte records, before its
// version is recorded. The main loop is told only if that version also differs from
// contrast_version: 9 against 4 posts, 9 against 9 does not.
TEST(CloudVersionSteps, FullSheetIsRecordedAndPostedOnlyWhenWholeAndNew) {
    const struct {
        const char* name;
        uint32_t contrast;
        std::string lengths;  // Lngths announced; empty: the real size
        PeerCloud::Fault fault;
        int result;
        bool recorded;
        bool posted;
        const char* why;  // the log's reason for a refused sheet
    } cases[] = {
        {"new version", 4, "", PeerCloud::Fault::None, 0, true, true, nullptr},
        {"version already merged", 9, "", PeerCloud::Fault::None, 0, true, false, nullptr},
        {"size not Lngths", 4, "347", PeerCloud::Fault::None, 1, false, false, "346 bytes where 347 were announced"},
        {"download fails", 4, "", PeerCloud::Fault::NotFound, 1, false, false, nullptr},
        {"not whole records", 4, "0", PeerCloud::Fault::Truncated, 1, false, false,
         "347 bytes are not whole 173-byte records (1 left over)"},
    };
    for (const auto& c : cases) {
        ThreadRig rig;
        rig.peer.serve_bytes("/sheets/full.txt", two_rows());
        // Truncated serves here only as a mark in the table: no fault is set, and the peer serves
        // 347 bytes, two records and one byte over. Lngths is "0" in that case, and the log must
        // name the record check, not the length.
        if (c.fault == PeerCloud::Fault::Truncated) rig.peer.serve_bytes("/sheets/full.txt", two_rows() + "x");
        else if (c.fault != PeerCloud::Fault::None) rig.peer.set_fault("/sheets/full.txt", c.fault);
        const std::string lengths = c.lengths.empty() ? std::to_string(2 * 173) : c.lengths;
        rig.peer.answer("/SongVersion.svc/SongVersions", 2,
                        {{"Vision", 9LL}, {"Url", rig.peer.url("/sheets/full.txt")}, {"Lngths", lengths}});
        const song_txt_version_file_stru before{4, 100, c.contrast};
        ASSERT_EQ(create_song_txt_version_file(kSheetVersion, &before), 0);
        // The version held in memory starts equal to the record, since the checks below expect the
        // two to move together or not at all.
        Cloud_Song_Library_Version = 4;
        // Catches stderr from here until finish(), so the log holds only what this one step wrote.
        CaptureFd err(2);
        EXPECT_EQ(cloud_download_song_sheet(), c.result) << c.name;
        const std::string log = err.finish();
        if (c.why) EXPECT_NE(log.find(std::string("song_server_list.txt.bak refused: ") + c.why), std::string::npos) << c.name << log;
        else EXPECT_EQ(log.find("refused"), std::string::npos) << c.name << log;
        // A refused or failed sheet does not hold the thread up: the new-song sheet is next in
        // every case.
        EXPECT_EQ(Ftp_Download_Type_Flag.load(), CLOUD_DOWN_NEW_SONGLIST) << c.name;
        const auto after = sheet_record(kSheetVersion);
        EXPECT_EQ(after.version, c.recorded ? 9u : 4u) << c.name;
        // Still the old value even for a recorded sheet. The merge in the main loop writes
        // contrast_version, and nothing drains the queue here.
        EXPECT_EQ(after.contrast_version, c.contrast) << c.name;
        EXPECT_EQ(Cloud_Song_Library_Version.load(), c.recorded ? 9u : 4u) << c.name;
        EXPECT_EQ(posted(), c.posted ? std::vector<int>{THREAD_COMM_CLOUD_SONG_LIST_DOWN_COMPLETE} : std::vector<int>{})
            << c.name;
        // An accepted sheet stays under its .bak name until the main loop merges it; a refused one
        // leaves no file behind.
        EXPECT_EQ(rig.root.exists("/mnt/vod_tolm/song_server_list.txt.bak"), c.recorded) << c.name;
    }
}

// Unlike the full sheet, this one is put in its place by the step itself and posted each time,
// even when the version is the same: the second round announces 5 again and still posts.
TEST(CloudVersionSteps, NewSongSheetIsPostedAfterEverySuccess) {
    ThreadRig rig;
    rig.peer.serve_bytes("/sheets/new.txt", two_rows());
    rig.peer.answer("/SongVersion.svc/SongVersions", 3,
                    {{"Vision", 5LL}, {"Url", rig.peer.url("/sheets/new.txt")}, {"Lngths", std::to_string(2 * 173)}});
    for (int round = 0; round < 2; round++) {
        // Cleared in each round, so the second round has to raise the flag itself.
        Cloud_Show_Refresh_Flag = 0;
        EXPECT_EQ(cloud_download_new_song_sheet(), 0);
        EXPECT_EQ(Ftp_Download_Type_Flag.load(), CLOUD_DOWN_AD_FILE);
        EXPECT_TRUE(rig.root.read("/mnt/vod_tolm/newsong_server.txt") == two_rows());
        EXPECT_FALSE(rig.root.exists("/mnt/vod_tolm/newsong_server.txt.bak"));
        EXPECT_EQ(sheet_record(kNewSheetVersion).version, 5u);
        EXPECT_EQ(Cloud_Show_Refresh_Flag.load(), 1);
        // Nobody takes the messages off, so the count is 1 after the first round and 2 after the
        // second.
        EXPECT_EQ(posted().size(), (size_t)round + 1);
    }
    // A failed one leaves the record and the sheet as they were.
    rig.peer.set_fault("/sheets/new.txt", PeerCloud::Fault::NotFound);
    // Version 6 is announced but its sheet cannot be fetched, so the record must stay at 5: the
    // version may only follow a sheet that came.
    rig.peer.answer("/SongVersion.svc/SongVersions", 2,
                    {{"Vision", 6LL}, {"Url", rig.peer.url("/sheets/new.txt")}, {"Lngths", "346"}});
    EXPECT_EQ(cloud_download_new_song_sheet(), 1);
    EXPECT_EQ(sheet_record(kNewSheetVersion).version, 5u);
    EXPECT_EQ(posted().size(), 2u);
}

// The announced version is 7 throughout. A local_ver of 7 skips the fetch, while 6 fetches the
// package, which is installed only if its length equals fRarLength.
TEST(CloudVersionSteps, AdvertisementPackageByItsVersion) {
    const struct {
        const char* name;
        uint32_t local_ver;
        long long length;  // fRarLength
        int result;
        bool installed;
    } cases[] = {
        {"version already installed", 7, 3000, -1, false},
        {"new version", 6, 3000, 0, true},
        {"wrong length", 6, 2999, -1, false},
    };
    for (const auto& c : cases) {
        ThreadRig rig;
        const std::string package = pattern_bytes(3000);
        rig.peer.serve_bytes("/ads/pack.tar.bz2", package);
        rig.peer.answer("/Information.svc/GetInformations", 3,
                        {{"fVersion", "7"}, {"Url", rig.peer.url("/ads/pack.tar.bz2")},
                         {"fRarLength", std::to_string(c.length)}});
        // The last field, 55, is the suffix of the work file whose absence is checked below.
        const cloud_ad_ver_stru ad{1, 7, c.local_ver, 7, 55};
        ASSERT_EQ(write_cloud_ad_ver_file(&ad), 0);
        // The rig starts at CLOUD_DOWN_SONG, which is also where a finished step leads. Without
        // this line a step that left the type alone would look finished.
        Ftp_Download_Type_Flag = CLOUD_DOWN_AD_FILE;
        EXPECT_EQ(cloud_download_ad_file(), c.result) << c.name;
        // Both refusals return -1, and only the type tells them apart: an installed version moves
        // on to the songs, a wrong length stays at the advertisement step.
        EXPECT_EQ(Ftp_Download_Type_Flag.load(), c.result == 0 || c.local_ver == 7 ? CLOUD_DOWN_SONG : CLOUD_DOWN_AD_FILE)
            << c.name;
        EXPECT_EQ(rig.root.exists("/mnt/vod_tolm/cloud_ad_krpo.tar.bz2"), c.installed) << c.name;
        EXPECT_FALSE(rig.root.exists("/mnt/vod_tolm/cloud_ad_krpo.tar.bz2_55")) << c.name;
        bool fetched = false;
        for (const auto& r : rig.peer.requests()) fetched |= r.find("/ads/pack") != std::string::npos;
        // The wrong length is found only after the download, so that case fetches the package and
        // then throws it away.
        EXPECT_EQ(fetched, c.local_ver != 7) << c.name;
        cloud_ad_ver_stru now{};
        ASSERT_EQ(read_cloud_ad_ver_file(&now), 0);
        EXPECT_EQ(now.local_ver, c.installed ? 7u : c.local_ver) << c.name;
    }
}

// The setup's question for the newest release: the next pass of the loop asks the cloud, whatever
// step it is at, and the answer says whether the record now holds what the cloud announced.
TEST(CloudVersionSteps, TheSetupsQuestionIsAskedAtTheNextPassAndAnswered) {
    const struct {
        const char* name;
        bool peer_up;
        PeerCloud::Fault fault;
        CloudVersionAnswer answer;
        const char* record;  // server_version after the pass
    } cases[] = {
        {"the cloud's newer release", true, PeerCloud::Fault::None, CLOUD_VERSION_HEARD, "ZQ-F49.000"},
        {"the cloud gone", false, PeerCloud::Fault::None, CLOUD_VERSION_UNREACHABLE, "ZQ-F48.001"},
        {"an error page", true, PeerCloud::Fault::ServerError, CLOUD_VERSION_UNREACHABLE, "ZQ-F48.001"},
        {"an answer cut short", true, PeerCloud::Fault::BadJson, CLOUD_VERSION_UNREACHABLE, "ZQ-F48.001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThreadRig rig;
        rig.peer.answer("/AddSongVersion.svc/AddSongNewVersion", 1, {{"MaxVersion", "ZQ-F48.001"}, {"SFFNo", 3LL}});
        // Puts ZQ-F48.001 in the record while the peer still answers, so a failed question can be
        // seen to leave it unchanged.
        ASSERT_EQ(cloud_download_update_file(), 2);  // the version heard at start
        rig.peer.answer("/AddSongVersion.svc/AddSongNewVersion", 1, {{"MaxVersion", "ZQ-F49.000"}, {"SFFNo", 3LL}});
        if (!c.peer_up) rig.peer.stop();
        rig.peer.set_fault("/AddSongVersion.svc/AddSongNewVersion", c.fault);
        // Downloads paused, nothing queued: the loop would only look again later.
        Ftp_Pause_Start_Flag = 1;
        Ftp_Download_Type_Flag = CLOUD_DOWN_SONG;
        // The returned number names this question. Its answer stays WAITING until a pass of the
        // loop has dealt with it.
        const unsigned ask = cloud_version_ask();
        EXPECT_EQ(cloud_version_answer(ask), CLOUD_VERSION_WAITING);
        // One pass, run on the test's own thread, so the answer is there as soon as it returns.
        ftp_thread_pass();
        EXPECT_EQ(cloud_version_answer(ask), c.answer);
        // A failed question is settled too: it does not stay pending for later passes.
        EXPECT_FALSE(cloud_version_pending());
        update_file_version_stru u{};
        ASSERT_EQ(read_update_version_file(&u), 0);
        EXPECT_STREQ(u.server_version, c.record);
        Ftp_Pause_Start_Flag = 0;
    }
}

// The package fetched under a power cut that loses what was not flushed, at every change the
// step makes: once the record says the package came, the package is whole on the disk, so the
// start that applies it never finds it missing or short.
TEST(CloudVersionSteps, AFetchedPackageIsWholeOnTheDiskBeforeTheRecordSaysItCame) {
    ThreadRig rig;
    const std::string package = pattern_bytes(5000);
    const char part[] = "/mnt/cloud_update1_77.tar.bz2";
    rig.peer.serve_bytes("/pkg/update.tar.bz2", package);
    rig.peer.answer("/AddSongVersion.svc/AddSongNewVersion", 1, {{"MaxVersion", "ZQ-F49.000"}, {"SFFNo", 3LL}});
    rig.peer.answer("/Upgradefile.svc/GetUpgradefile", 2,
                    {{"SFFURLName", rig.peer.url("/pkg/update.tar.bz2")}, {"SFFileSize", std::string("5000")}});
    // Starts at a value that is not success, so the check for 0 below cannot pass unless the step
    // ran.
    int result = 1;
    const bool ran = each_power_cut(
        "/mnt",
        [&] {
            update_file_version_stru u{};
            // The record already names the announced version, so the step goes straight to
            // fetching part 1 instead of starting a new release.
            snprintf(u.server_version, sizeof u.server_version, "ZQ-F49.000");
            snprintf(u.down_version, sizeof u.down_version, "ZQ-F49.000");
            u.file_count = 1;
            u.update_flag = 1;
            u.download_index = 1;
            u.suffix_number = 77;
            u.file_size = ~0ull;
            // Inside a lambda an ASSERT leaves only the lambda, not the test.
            ASSERT_EQ(create_update_version_file(&u), 0);
            // A whole package left by an earlier run would hide a fetch that was lost, so the part
            // is removed before the work.
            std::filesystem::remove(rig.root.host(part));
        },
        [&] { result = cloud_download_update_file(); },
        [&](const PowerCut& cut) {
            SCOPED_TRACE(testing::Message() << names_said(cut.names) << ", cut before change " << cut.before_change);
            update_file_version_stru u{};
            // The record must be readable after every cut, also one that falls while the step is
            // rewriting it.
            ASSERT_EQ(read_update_version_file(&u), 0);
            // With the cut after the finished step, index 2 is required. This keeps the early
            // return below from passing a step that never recorded its fetch.
            if (cut.after_the_work) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(u.download_index, 2u) << "fetched, then lost";
            }
            // Below 2 the record does not claim the package, so the part may be missing or short.
            if (u.download_index < 2) return;
            EXPECT_EQ(u.file_size, 5000u);
            EXPECT_TRUE(rig.root.exists(part) && rig.root.read(part) == package) << "said to have come, yet not whole";
        });
    EXPECT_TRUE(ran);
}
