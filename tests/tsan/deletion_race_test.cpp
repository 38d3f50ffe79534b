// Song deletions started from two threads at once (the cloud client's while the TV setup menu
// deletes), built with ThreadSanitizer: both finish, every list keeps exactly the songs that
// neither deleted, and nothing is shared without the deletion lock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pthread.h>
#include <string>
#include <unistd.h>

#include "library/delete_tool.h"
#include "platform/host/plat_fs.h"

namespace {
// Every record has the same 173 bytes: eight digits, 'n' up to length 171, then CR LF, so 200 of
// them make a list of 34600 bytes.
std::string record(int no) {
    char r[174];
    snprintf(r, sizeof r, "%08d", no);
    std::string s(r);
    s.resize(171, 'n');
    return s + "\r\n";
}

// A file that can't be opened reads as an empty string, so a list that vanished fails the
// comparison with the expected text instead of stopping the test.
std::string read_file(const std::string& path) {
    std::string out;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        fclose(f);
    }
    return out;
}

void write_file(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

struct Deleter {
    int first;  // deletes first, first + 2, ... below 40
};

// Runs on both threads. The starts 0 and 1 with a step of 2 keep the numbers disjoint: one thread
// takes 20000000, 20000002 ... 20000038, the other the odd ones, 20 songs each. It uses EXPECT
// because a fatal ASSERT needs a function returning void.
void* delete_songs(void* arg) {
    const Deleter* d = static_cast<Deleter*>(arg);
    for (int no = 20000000 + d->first; no < 20000040; no += 2) {
        char sno[12];
        snprintf(sno, sizeof sno, "%08d", no);
        EXPECT_EQ(Delete_HDD_Songtxt(sno), SONGS_DELETED);
        EXPECT_EQ(Proc_NumberDeleteSong(sno), 0);
    }
    return nullptr;
}
}  // namespace

TEST(DeletionRace, TwoThreadsDeletingAtOnceBothFinish) {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/kvod-deletion-race-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    plat_set_root(root.c_str());
    std::string list;
    for (int i = 0; i < 200; i++) list += record(20000000 + i);
    for (int d = 1; d <= 2; d++) {
        write_file(root + "/mnt/net" + std::to_string(d) + "/vod_tolm/song_vexo_8.txt", list);
        write_file(root + "/mnt/net" + std::to_string(d) + "/song/20/00/00/20000001.mpg", "m");
    }
    // The stubbed Get_MountCount reads this digit as the number of drives, matching net1 and net2
    // above.
    write_file(root + "/tmp/mount_count", "2");
    Deleter cloud{0}, tv{1};
    pthread_t a, b;
    ASSERT_EQ(pthread_create(&a, nullptr, delete_songs, &cloud), 0);
    ASSERT_EQ(pthread_create(&b, nullptr, delete_songs, &tv), 0);
    // Both joins come before the files are read and before cloud and tv, which the threads point
    // into, leave scope.
    pthread_join(a, nullptr);
    pthread_join(b, nullptr);
    std::string left;
    // Numbers up to 20000039 are gone, so 160 records remain, in their old order.
    for (int i = 40; i < 200; i++) left += record(20000000 + i);
    for (int d = 1; d <= 2; d++) {
        const std::string dir = root + "/mnt/net" + std::to_string(d);
        EXPECT_EQ(read_file(dir + "/vod_tolm/song_vexo_8.txt"), left) << d;
        EXPECT_FALSE(std::filesystem::exists(dir + "/song/20/00/00/20000001.mpg")) << d;
    }
    std::filesystem::remove_all(root);
}
