// The tablet's new-song file: the new songs of every drive of a generated catalogue, once each.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_machine.h"

namespace {
// Song numbers of a drive's new-song files, the long list first.
std::vector<std::string> new_songs_of(const TestRoot& root, int drive) {
    const std::string dir = "/mnt/net" + std::to_string(drive) + "/vod_tolm/";
    std::vector<std::string> numbers;
    const std::string eight = root.read(dir + "NewAddSong_8.txt"), five = root.read(dir + "NewAddSong.txt");
    // A row counts only when it fits whole, so a cut-off tail is ignored.
    for (size_t at = 0; at + sizeof(SONGDATA) <= eight.size(); at += sizeof(SONGDATA)) numbers.push_back(eight.substr(at, 8));
    // Five-digit numbers get three leading zeros, so 12345 becomes 00012345 and compares equal to
    // the eight-digit form.
    for (size_t at = 0; at + sizeof(SONGDATA_5) <= five.size(); at += sizeof(SONGDATA_5)) numbers.push_back("000" + five.substr(at, 5));
    return numbers;
}

TEST(TabletNewSongs, NewSongsOfTheDrivesOnceEachInOrder) {
    CatalogueMachine m;
    CatalogueShape shape;
    shape.data_songs = 0;
    shape.drive_songs = {30, 30};
    shape.drive_new_songs = 4;
    shape.singers = 5;
    make_catalogue(shape);
    // The test owns this table; it is set up before the file is made, then freed and its pointer
    // cleared at the end.
    g_SongData_For_Top_Or_Other = (SONGDATA*)CatalogueMachine::allocate(TOP_TABLE_ROWS * sizeof(SONGDATA));

    std::vector<std::string> expected;
    std::set<std::string> seen;
    // Drive 2 goes first, so a song new on both drives keeps its place there and is skipped on
    // drive 3.
    for (int drive : {2, 3})
        for (const std::string& no : new_songs_of(m.root, drive))
            if (seen.insert(no).second) expected.push_back(no);
    const std::vector<std::string> drive3 = new_songs_of(m.root, 3);
    ASSERT_FALSE(drive3.empty());
    // Without a shared song, the once-each rule would go untested.
    EXPECT_EQ(drive3[0], new_songs_of(m.root, 2)[0]);  // one song is new on both drives

    make_pad_NewAddSong_file();
    const std::string pad = m.root.read("/mnt/vod_tolm/pad_NewAddSong.txt");
    std::vector<std::string> written;
    for (size_t at = 0; at + sizeof(SONGDATA) <= pad.size(); at += sizeof(SONGDATA)) written.push_back(pad.substr(at, 8));
    // Comparing whole vectors catches a wrong order or a repeated song as well as a missing one.
    EXPECT_EQ(written, expected);
    // The loop above passes over an incomplete last row, so the length is checked separately.
    EXPECT_EQ(pad.size() % sizeof(SONGDATA), 0u);
    NEXUS_Memory_Free(g_SongData_For_Top_Or_Other);
    g_SongData_For_Top_Or_Other = nullptr;
}
}  // namespace
