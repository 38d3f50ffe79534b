// A song's own volume cap: found among the local songs, stored in its row of the table and
// rewritten, in each file's form, in every list and chart that holds the song on every drive.
#include <map>

#include "core/catalogue/song_data.h"
#include "tv_ui/setup/setup_rig.h"
#include "tv_ui/setup/song_volume.h"

namespace {
// A local song of the given number, language, mode and word count, with no cap.
SONGDATA song(const char* no, char word_count = '3') {
    SONGDATA s = test_song_record(0);
    memcpy(s.SongNo, no, 8);
    s.Language = '3';
    s.SongMode = '1';
    s.SongCnt = word_count;
    return s;
}

// Five-digit songs A and B, eight-digit songs C and D (D shares the first five digits of C).
const SONGDATA A = song("00012345"), B = song("00012346"), C = song("12345678", ';'), D = song("12345000");

enum Form { FIVE, LONG, RECORD };
struct ListFile {
    const char* name;
    Form form;
    std::vector<const SONGDATA*> songs;
    bool on_drives;  // also on drives 2 and 3
    bool rewritten;  // a list of the songs' kind (the chart of another language is not)
};
const ListFile kLists[] = {
    {"song_vexo.txt", FIVE, {&A, &B}, true, true},     {"NewAddSong.txt", FIVE, {&B, &A}, true, true},
    {"song_vexo_8.txt", LONG, {&C, &D}, true, true},   {"NewAddSong_8.txt", RECORD, {&D, &C}, true, true},
    {"top1_8.txt", RECORD, {&A, &C}, false, false},    {"top3_8.txt", RECORD, {&C, &A, &D}, false, true},
    {"top6_8.txt", RECORD, {&D, &C, &A}, false, true}, {"top7_8.txt", RECORD, {&A, &C}, false, true},
};

std::string in_form(const SONGDATA& s, Form form) {
    if (form == FIVE) {
        SONGDATA_5 five;
        song_txt_R_5_medium(&five, &s);
        return std::string((const char*)&five, sizeof five);
    }
    if (form == LONG) {
        SONGDATA_8 wide;
        song_txt_to_8(&s, &wide);
        return std::string((const char*)&wide, sizeof wide);
    }
    return std::string((const char*)&s, sizeof s);
}

// Every list file's bytes by machine path, with the changed song (when given) in place of its
// number's records.
std::map<std::string, std::string> lists(const SONGDATA* changed) {
    std::map<std::string, std::string> files;
    for (const ListFile& f : kLists) {
        std::string bytes;
        for (const SONGDATA* s : f.songs) {
            const bool same = changed != nullptr && f.rewritten && memcmp(s->SongNo, changed->SongNo, 8) == 0;
            bytes += in_form(same ? *changed : *s, f.form);
        }
        files[std::string("/mnt/vod_tolm/") + f.name] = bytes;
        for (int n = 2; f.on_drives && n <= 3; n++)
            files["/mnt/net" + std::to_string(n) + "/vod_tolm/" + f.name] = bytes;
    }
    return files;
}

class SongVolume : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        for (const auto& [path, bytes] : lists(nullptr)) links.root.write(path, bytes);
        g_MountCount = 3;
        // The catalogue: three local songs and a cloud song marked new on the server.
        SONGDATA cloud = song("12399999");
        cloud.LF[0] = (char)0xFF;
        cloud.MP3Background[2] = 'S';
        table = {A, C, D, cloud};
        g_SongData = table.data();
        g_local_song_cnt = 3;
        g_CloudCount = 1;
    }
    void TearDown() override {
        g_MountCount = 0;
        g_CloudCount = 0;
        SetupRig::TearDown();
    }
    // The file form of a song with the cap 60: the byte '<', CR LF, at most nine words.
    static SONGDATA capped(SONGDATA s) {
        s.Reserved[0] = 60;
        if (s.SongCnt > '9') s.SongCnt = '9';
        return s;
    }
    void expect_lists(const SONGDATA* changed) {
        for (const auto& [path, bytes] : lists(changed)) EXPECT_EQ(links.root.read(path), bytes) << path;
    }
    std::vector<SONGDATA> table;
};

TEST_F(SongVolume, FindingASongShowsItsCap) {
    const struct {
        char cap;
        unsigned char shown;
    } cases[] = {{' ', 255}, {'e', 32}, {60, 60}, {10, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE((int)c.cap);
        table[1].Reserved[0] = c.cap;
        ASSERT_EQ(Find_SongExist("12345678"), 1);
        EXPECT_EQ(TVSetup_PrivateVolume, c.shown);
        EXPECT_EQ(memcmp(&g_Setup_SongData, &table[1], sizeof(SONGDATA)), 0);
    }
    // Not among the local songs: nothing changes.
    TVSetup_PrivateVolume = 77;
    EXPECT_EQ(Find_SongExist("12399999"), 0);
    EXPECT_EQ(Find_SongExist("00054321"), 0);
    EXPECT_EQ(TVSetup_PrivateVolume, 77);
    EXPECT_EQ(memcmp(&g_Setup_SongData, &table[1], sizeof(SONGDATA)), 0);
}

// A five-digit song is rewritten in the five-digit lists, an eight-digit one in the long list
// and the eight-digit new songs; both in the charts of their language and mode.
TEST_F(SongVolume, TheRecordIsRewrittenInEveryListThatHoldsIt) {
    for (const SONGDATA* s : {&A, &C}) {
        SCOPED_TRACE(std::string(s->SongNo, 8));
        for (const auto& [path, bytes] : lists(nullptr)) links.root.write(path, bytes);
        SONGDATA changed = *s;
        changed.Reserved[0] = 60;
        replace_song_info(&changed);
        const SONGDATA written = capped(*s);
        expect_lists(&written);
    }
    // In the files' own bytes: the cap '<', the record's end CR LF, the word count cut to nine.
    const std::string wide = links.root.read("/mnt/net3/vod_tolm/song_vexo_8.txt");
    EXPECT_EQ(wide[165], '<');
    const std::string chart = links.root.read("/mnt/vod_tolm/top6_8.txt");
    EXPECT_EQ(chart.substr(68 + 63, 1), "<");
    EXPECT_EQ(chart.substr(68 + 46, 1), "9");
    EXPECT_EQ(chart.substr(68 + 66, 2), "\r\n");
}

// A list that is not there holds nothing to change: the save that works says no failure. One
// that is there and cannot be written makes the save a failure (said, with why); the other
// lists are rewritten all the same.
TEST_F(SongVolume, AMissingChartIsSkippedAndOneThatCannotBeWrittenFailsTheSave) {
    const struct {
        const char* name;
        bool folder;  // a folder where the chart is
        int result;
    } cases[] = {{"Missing", false, 0}, {"NotWritable", true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [path, bytes] : lists(nullptr)) links.root.write(path, bytes);
        std::filesystem::remove(links.root.host("/mnt/vod_tolm/top3_8.txt"));
        if (c.folder) std::filesystem::create_directories(links.root.host("/mnt/vod_tolm/top3_8.txt"));
        CaptureFd out(1), err(2);
        SONGDATA changed = capped(C);
        EXPECT_EQ(replace_song_info(&changed), c.result);
        fflush(stdout);
        const std::string said = out.finish() + err.finish();
        EXPECT_EQ(said.find("top3_8.txt") != std::string::npos, c.folder) << said;
        EXPECT_EQ(said.find("error") != std::string::npos, c.folder) << said;
        for (const auto& [path, bytes] : lists(&changed)) {
            if (path != "/mnt/vod_tolm/top3_8.txt") {
                EXPECT_EQ(links.root.read(path), bytes) << path;
            }
        }
        std::filesystem::remove(links.root.host("/mnt/vod_tolm/top3_8.txt"));
    }
}

// A save that a file refuses (a folder where the song's language chart is) or whose step beyond
// the lists fails is not saved, and nothing of it stays: the table keeps the old record and every
// list that took the new one has the old one back, so the song plays as the next start reads it.
TEST_F(SongVolume, ARefusedSaveLeavesTheOldRecordInTheTableAndInEveryList) {
    const SongFilesStep failing = [](const SONGDATA&, const SONGDATA&) { return -1; };
    const struct {
        const char* name;
        bool chart_refused;
        SongFilesStep also;
    } cases[] = {{"a chart refuses", true, nullptr}, {"the step beyond the lists fails", false, failing}};
    const std::string chart = "/mnt/vod_tolm/top3_8.txt";
    // The lists as the machine writes them: the song's word count at most nine.
    SONGDATA filed = C;
    filed.SongCnt = '9';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [path, bytes] : lists(&filed)) links.root.write(path, bytes);
        if (c.chart_refused) {
            std::filesystem::remove(links.root.host(chart));
            std::filesystem::create_directories(links.root.host(chart));
        }
        const std::vector<SONGDATA> before = table;
        CaptureFd out(1), err(2);
        EXPECT_FALSE(store_song_change(1, [](SONGDATA& s) { s.Reserved[0] = 60; }, c.also));
        fflush(stdout);
        out.finish();
        err.finish();
        EXPECT_EQ(memcmp(table.data(), before.data(), sizeof(SONGDATA) * table.size()), 0);
        for (const auto& [path, bytes] : lists(&filed)) {
            if (!c.chart_refused || path != chart) {
                EXPECT_EQ(links.root.read(path), bytes) << path;
            }
        }
        std::filesystem::remove_all(links.root.host(chart));
    }
    // Every file takes it: stored, in the table and the lists.
    for (const auto& [path, bytes] : lists(nullptr)) links.root.write(path, bytes);
    EXPECT_TRUE(store_song_change(1, [](SONGDATA& s) { s.Reserved[0] = 60; }));
    EXPECT_EQ(table[1].Reserved[0], 60);
    const SONGDATA written = capped(C);
    expect_lists(&written);
}

// Storing changes the song's cap in the table and nothing else there; the files get the record
// in their form. The page confirms for a second and is drawn again.
TEST_F(SongVolume, StoringACapChangesOnlyThatByteOfTheTable) {
    const struct {
        char language;
        int length;  // of the confirmation: "保存成功", "Success"
    } cases[] = {{'0', 8}, {'2', 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ui_language(c.language);
        shots_clear();
        const std::vector<SONGDATA> before = table;
        Show_SongVolumeAdj_Menu();
        memcpy(Enter_NO, "12345678", 9);
        TVSetup_PrivateVolume = 60;
        Save_SongNOVolume();
        for (size_t i = 0; i < table.size(); i++) {
            SONGDATA want = before[i];
            if (i == 1) want.Reserved[0] = 60;
            EXPECT_EQ(memcmp(&table[i], &want, sizeof want), 0) << i;
        }
        SONGDATA written = capped(C);
        expect_lists(&written);

        ASSERT_EQ(shots().size(), 1u);
        const TvShot& done = shots()[0];
        EXPECT_EQ(done.ms, 1000u);
        const int x = 330 - 12 * c.length;
        EXPECT_GT(done.count(x, 265, x + 24 * c.length, 313, reddish), 0);
        EXPECT_EQ(done.count(118, 265, x, 313, reddish), 0);  // the busy box is gone
        EXPECT_EQ(done.at(120, 267), kPanel);
        EXPECT_EQ(SetupPageFlag, 49);
        if (c.language == '0') snapshot("song_volume_stored.png", done.px.data());
    }
}
// The confirmation replaces the busy notice whole, in each UI language: on its row nothing but the
// confirmation's own text shows on the panel, no edge of the busy box or its text.
TEST_F(SongVolume, TheConfirmationLeavesNothingOfTheBusyNotice) {
    ASSERT_NO_FATAL_FAILURE(traditional_fonts());
    for (const char language : {'0', '1', '2'}) {
        SCOPED_TRACE(language);
        ui_language(language);
        shots_clear();
        Show_SongVolumeAdj_Menu();
        memcpy(Enter_NO, "12345678", 9);
        TVSetup_PrivateVolume = 60;
        Save_SongNOVolume();
        ASSERT_EQ(shots().size(), 1u);
        const TvShot& done = shots()[0];
        snapshot((std::string("song_volume_stored_") + language + ".png").c_str(), done.px.data());
        // Where the confirmation's ink lies on the row, and what else shows there.
        int left = 640, right = 80;
        for (int y = 265; y < 315; y++)
            for (int x = 80; x < 640; x++)
                if (reddish(done.at(x, y))) left = std::min(left, x), right = std::max(right, x);
        ASSERT_LT(left, right) << "the confirmation shows";
        int other = 0;
        for (int y = 265; y < 315; y++)
            for (int x = 80; x < 640; x++)
                if ((x < left - 4 || x > right + 4) && done.at(x, y) != kPanel) other++;
        EXPECT_EQ(other, 0) << "pixels of the busy notice left beside the confirmation";
    }
}
}  // namespace
