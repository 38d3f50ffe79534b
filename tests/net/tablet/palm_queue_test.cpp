// The tablet's edits of the cloud download queue, and its file written once a pass.
#include <cstring>

#include "net/tablet/tablet_rig.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
// Checks how adding, prioritising and deleting change the download table, and when the list file
// follows. Each test fills the table with down_queue, puts a marker in the file, passes a song
// number as text to a palm_cloud_down_ function and then calls palm_queue_save. The edits act on
// the table and the Ftp_ flags at once, while the file changes only in the save. Entry 0 is the
// song being downloaded; adding and prioritising leave it in place, and only a delete removes it.
struct PalmQueue : TabletRig {
    // Cloud songs P, Q, R, T, X.
    static constexpr int P = 1001, Q = 1002, R = 1003, T = 1004, X = 1005;
    std::string no(int n) { return number(n); }
    // The pointer leads into the string's own buffer, which ends in NUL, so the caller keeps the
    // string in a named variable for the length of the call.
    unsigned char* bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }
    // The file does exist afterwards, holding a marker that is no song list. Reading "old" back
    // later proves that nothing was written.
    void no_file() { root.write(CLOUD_DATA_DIR "/vexo_download_list.txt", "old"); }
};

TEST_F(PalmQueue, AddAndPrioritise) {
    enum Op { AddEnd, AddNext, Prior };
    // Prioritising moves a song to second place, so T in {P, Q, R, T} gives {P, T, Q, R}. A
    // prioritise that leaves the order alone, even for an absent song, still rewrites the file and
    // sets the notice; only the refused song 11 does neither.
    struct Case {
        const char* name;
        std::vector<int> before;
        Op op;
        int song;
        std::vector<int> after;
        bool told = true;  // the file rewritten and the tablet's notice set
    } cases[] = {
        {"append", {P, Q}, AddEnd, X, {P, Q, X}},
        {"add next after the song being downloaded", {P, Q}, AddNext, X, {P, X, Q}},
        {"add next into an empty queue", {}, AddNext, X, {X}},
        {"a song the cloud does not offer is refused before anything is written", {P}, AddEnd, 11, {P}, false},
        {"prioritise the last", {P, Q, R, T}, Prior, T, {P, T, Q, R}},
        {"prioritise the one already next", {P, Q, R}, Prior, Q, {P, Q, R}},
        {"the song being downloaded stays first", {P, Q, R}, Prior, P, {P, Q, R}},
        {"prioritise an absent song", {P, Q, R}, Prior, X, {P, Q, R}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        down_queue(c.before);
        no_file();
        Ftp_Palm_DownLoad_Flag = 0;
        std::string n = no(c.song);
        if (c.op == Prior)
            palm_cloud_down_priority(bytes(n));
        else
            palm_cloud_down_order(bytes(n), c.op == AddNext ? 1 : 0);
        // Called for the refused song as well, which shows that a save with no accepted edit
        // before it leaves the file alone.
        palm_queue_save();
        EXPECT_EQ(queued(), c.after);
        if (c.told) {
            EXPECT_EQ(queue_file(), c.after);
        } else {
            EXPECT_EQ(root.read(CLOUD_DATA_DIR "/vexo_download_list.txt"), "old");
        }
        EXPECT_EQ(Ftp_Palm_DownLoad_Flag, c.told ? 1 : 0);
    }
}

// A burst of edits changes the table at once and writes the file once, when the pass saves.
TEST_F(PalmQueue, TheFileFollowsTheTableOnceAPass) {
    down_queue({P});
    no_file();
    for (int song : {Q, R, T}) {
        std::string n = no(song);
        palm_cloud_down_order(bytes(n), 0);
    }
    std::string n = no(T);
    palm_cloud_down_priority(bytes(n));
    // The three orders give {P, Q, R, T}, and prioritising T then moves it behind P. Table and
    // notice are already up to date here while the file still holds the marker.
    EXPECT_EQ(queued(), (std::vector<int>{P, T, Q, R}));
    EXPECT_EQ(Ftp_Palm_DownLoad_Flag, 1);
    EXPECT_EQ(root.read(CLOUD_DATA_DIR "/vexo_download_list.txt"), "old");
    palm_queue_save();
    EXPECT_EQ(queue_file(), (std::vector<int>{P, T, Q, R}));
}

TEST_F(PalmQueue, AFullQueueOrAQueuedSongChangesNothing) {
    // Each row leaves one ground for refusal: the full table holds only copies of Q, so X is no
    // duplicate, and the second row has room but already contains X.
    struct Case {
        const char* name;
        std::vector<int> before;
        int song;
    } cases[] = {
        {"999 queued", std::vector<int>(FTP_DOWN_LIST_MAX, Q), X},
        {"already queued", {P, X}, X},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        down_queue(c.before);
        no_file();
        Ftp_Palm_DownLoad_Flag = 0;
        std::string n = no(c.song);
        palm_cloud_down_order(bytes(n), 0);
        palm_queue_save();
        EXPECT_EQ(queued(), c.before);
        EXPECT_EQ(root.read(CLOUD_DATA_DIR "/vexo_download_list.txt"), "old");
        EXPECT_EQ(Ftp_Palm_DownLoad_Flag, 0);
    }
}

TEST_F(PalmQueue, DeleteTheSongBeingDownloadedResumesAndAbandonsIt) {
    // Only deleting entry 0 sets Ftp_Del_First_Song and lifts a pause. Deleting Q while paused
    // leaves the pause at 1, and an absent song changes neither flag.
    struct Case {
        const char* name;
        std::vector<int> before;
        int song, paused;
        std::vector<int> after;
        int abandon, paused_after;
    } cases[] = {
        {"the first while paused", {P, Q, R}, P, 1, {Q, R}, 1, 0},
        {"a later one", {P, Q, R}, Q, 1, {P, R}, 0, 1},
        {"an absent one", {P, Q}, X, 0, {P, Q}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        down_queue(c.before);
        no_file();
        Ftp_Del_First_Song = 0;
        Ftp_Pause_Start_Flag = c.paused;
        std::string n = no(c.song);
        palm_cloud_down_del(bytes(n));
        palm_queue_save();
        EXPECT_EQ(queued(), c.after);
        EXPECT_EQ(Ftp_Del_First_Song, c.abandon);
        EXPECT_EQ(Ftp_Pause_Start_Flag, c.paused_after);
        if (c.after != c.before) {
            EXPECT_EQ(queue_file(), c.after);
        }
        // The index is the first one behind the remaining songs: {P, Q, R} without P leaves two,
        // so entry 2, where R stood, must be empty. In the absent row it is the unused entry
        // behind Q.
        EXPECT_EQ(g_Down_List[c.after.size()].SongNo[0], 0);  // the former last entry is cleared
    }
}
}  // namespace
