// The demo machine's catalogue as the machine loads it: every list a guest can open has songs,
// and the songs' files are a handful of clips linked many times.
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_machine.h"
#include "core/catalogue/song_data.h"
#include "platform/host/plat_fs.h"
#include "tools/demo_catalogue.h"

namespace {
struct DemoMachine : CatalogueMachine {
    std::vector<std::string> clips;

    DemoMachine() {
        empty_catalogue(1, false);
        for (int k = 0; k < 4; k++) {
            const std::string clip = "/tmp/clip" + std::to_string(k) + ".mpg";
            root.write(clip, "clip " + std::to_string(k));
            clips.push_back(root.host(clip));
        }
        strcpy(SN, "123456789");
        make_demo_catalogue(SN, clips);
        Open_Song();
    }

    std::vector<const SONGDATA*> songs() const {
        std::vector<const SONGDATA*> out;
        for (uint32_t i = 0; i < g_local_song_cnt; i++) out.push_back(&g_SongData[i]);
        return out;
    }
};

bool fixed_song(const SONGDATA& s) { return std::string(s.SongNo, 5) == "00012"; }
}  // namespace

TEST(DemoCatalogue, EveryLanguageWordCountCategoryAndDanceHasSongs) {
    DemoMachine m;
    const auto songs = m.songs();
    EXPECT_GE(songs.size(), 300u);
    EXPECT_LE(songs.size(), 500u);
    std::map<char, int> language, mode, dance, country, type;
    std::map<std::string, int> words;  // language and word count
    auto key = [](char language, char count) { return std::string{language, count}; };
    for (const SONGDATA* s : songs) {
        language[s->Language]++;
        mode[s->SongMode]++;
        dance[s->Dance]++;
        country[s->Country]++;
        type[s->SongType]++;
        words[key(s->Language, s->SongCnt)]++;
    }
    for (const char* l = kDemoLanguages; *l; l++) EXPECT_GE(language[*l], 10) << "language " << *l;
    for (char l : {'1', '2', '3'})
        for (char n = '1'; n <= '9'; n++) EXPECT_GE(words[key(l, n)], l == '1' ? 5 : 2) << l << " words " << n;
    for (char n = '1'; n <= '4'; n++) EXPECT_GE(words[key('4', n)], 2) << "English, words " << n;
    for (char c = '1'; c <= '9'; c++) EXPECT_GE(mode[c], 10) << "song category " << c;
    for (char c : {'C', 'A', 'D'}) EXPECT_GE(mode[c], 10) << "the featured mode " << c;
    for (char c = '1'; c <= '8'; c++) EXPECT_GE(dance[c], 10) << "dance " << c;
    // The dance tab lists the dances, not every song, and the tab of other languages (neither a
    // tab's language nor a dance) has songs of its own: Vietnamese, Indian, Malay, Indonesian.
    int dances = 0, other = 0;
    for (const SONGDATA* s : songs) {
        const bool is_dance = s->Dance >= '1' && s->Dance <= '8';
        dances += is_dance;
        other += !is_dance && std::string("1234568").find(s->Language) == std::string::npos;
    }
    EXPECT_LE(dances, (int)songs.size() / 2);
    EXPECT_GE(other, 20);
    for (char c = '1'; c <= '9'; c++) EXPECT_GE(country[c], 5) << "singer category " << c;
    // The HD tab's type: more than a page of the 3-D skin's nine tiles.
    EXPECT_GE(type['h'], 10);
    for (const char* no : {"00012001", "00012002", "00012003", "00012345"})
        EXPECT_NE(search_song_by_no(g_SongData, (int)g_local_song_cnt, no), -1) << no;
}

TEST(DemoCatalogue, NamesAreChineseLatinOrKoreanAndTheirInitialsMatch) {
    DemoMachine m;
    for (const SONGDATA* s : m.songs()) {
        const std::string name(s->SongName, 20), initials(s->SongWord, 10);
        const bool wide = (unsigned char)name[0] >= 0x81;
        if (s->Language <= '3') {  // Chinese: one initial a character
            ASSERT_TRUE(wide) << name;
            EXPECT_EQ(initials.find_last_not_of(' ') + 1, (size_t)(s->SongCnt - '0')) << name;
        } else {
            EXPECT_EQ(wide, s->Language == '6') << name;  // Korean in its own code, the rest Latin
            if (!wide && !fixed_song(*s)) {
                EXPECT_EQ(initials[0], name[0]) << name;
            }
        }
    }
}

TEST(DemoCatalogue, SingersFillEveryCategoryAndSongsShareAFewClips) {
    DemoMachine m;
    Open_Singer();
    EXPECT_GE(g_TotalSinger, 30);
    std::set<char> categories;
    for (int i = 0; i < g_TotalSinger; i++) categories.insert(g_SingerData[i].sno[0]);
    for (char c = '1'; c <= '9'; c++) EXPECT_EQ(categories.count(c), 1u) << c;

    std::set<ino_t> files;
    for (const SONGDATA* s : m.songs()) {
        if (fixed_song(*s)) continue;  // their own clips are made by the demo's song script
        char path[SONG_PATH_MAX];
        ASSERT_EQ(get_song_path_by_no(1, std::string(s->SongNo, 8).c_str(), path), 0) << std::string(s->SongNo, 8);
        struct stat st;
        ASSERT_EQ(plat_stat((std::string(path) + ".mpg").c_str(), &st), 0) << path;
        files.insert(st.st_ino);
    }
    EXPECT_EQ(files.size(), m.clips.size());
}

TEST(DemoCatalogue, PlaysMakeChartsAndTheMemberHasFavourites) {
    DemoMachine m;
    Read_TopData(0);
    for (int chart = 1; chart <= 5; chart++) {
        const std::string top = m.root.read("/mnt/vod_tolm/top" + std::to_string(chart) + "_8.txt");
        EXPECT_GE(top.size(), 3 * sizeof(SONGDATA)) << "chart " << chart;
    }
    EXPECT_GE(m.root.read("/mnt/vod_tolm/top_8.txt").size(), 50 * sizeof(SONGDATA));
    const std::string member = std::string("/mnt/vod_tolm/collection/love") + kDemoMember;
    EXPECT_GE(m.root.read(member + ".txt").size() / sizeof(SONGDATA_5) +
                  m.root.read(member + "_8.txt").size() / sizeof(SONGDATA),
              10u);
}
