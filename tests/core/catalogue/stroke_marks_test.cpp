#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_machine.h"
#include "platform/host/plat_fs.h"
#include "tools/catalogue_gen.h"

namespace {
std::string strokes_of(const std::string& gbk) {
    std::string key;
    for (size_t i = 0; i + 1 < gbk.size(); i += 2)
        key += (char)('0' + generated_strokes((uint16_t)((unsigned char)gbk[i] << 8 | (unsigned char)gbk[i + 1])));
    return key;
}
}  // namespace

// A key holds the strokes of the leading Chinese characters of a name.
TEST(StrokeIndex, KeysOfSongAndSingerNames) {
    struct Case {
        const char* name;
        char language;
        std::string key;
    } cases[] = {
        {"你好ABC", '1', strokes_of("你好")},
        {"ABC你好", '1', ""},
        {"一二三四五六七八九十", '1', strokes_of("一二三四五六七八九十")},
        {"你好", '6', ""},  // Korean songs have no strokes
        // A lead byte 0x80 is below the dictionary: its key byte is 0, later ones are looked up.
        {"\x80\x41你", '1', std::string(1, '\0') + strokes_of("你")},
    };
    CatalogueMachine m;
    empty_catalogue(1, true);
    g_local_song_cnt = 3;
    g_CloudCount = (uint32_t)std::size(cases) - 3;
    for (size_t i = 0; i < std::size(cases); i++) g_SongData[i] = make_song("00000001", cases[i].name, cases[i].language);
    g_TotalSinger = 2;
    memcpy(g_SingerData[0].sname, "一二三四五", 10);
    memcpy(g_SingerData[1].sname, "周ABCDEFGH", 10);
    ASSERT_EQ(Get_SongStrokeData(), 0);
    for (size_t i = 0; i < std::size(cases); i++) {
        std::string key(g_StrokeSong + i * STROKE_SONG_KEY, STROKE_SONG_KEY);
        EXPECT_EQ(key, cases[i].key + std::string(STROKE_SONG_KEY - cases[i].key.size(), '\0')) << i;
    }
    EXPECT_EQ(std::string(g_StrokeSinger, 5), strokes_of("一二三四五"));
    EXPECT_EQ(std::string(g_StrokeSinger + 5, 5), strokes_of("周") + std::string(4, '\0'));

    plat_remove("/mnt/vod_tolm/font/sdic.dat");
    EXPECT_EQ(Get_SongStrokeData(), -1);
    EXPECT_EQ(std::string(g_StrokeSong, std::size(cases) * STROKE_SONG_KEY), std::string(std::size(cases) * STROKE_SONG_KEY, '\0'));
}

// Cloud songs on the server's new-song list are marked, found by language part, word count
// and name; the tablet's file holds the marked rows in 173-byte entries.
TEST(CloudMarks, ServerNewSongsAreMarkedAndWrittenForTheTablet) {
    CatalogueMachine m;
    SONGDATA rows[] = {
        make_song("10000001", "LOCAL", '1', '1'),  // local block
        make_song("50000001", "A", '1', '1'), make_song("50000002", "B", '2', '1'), make_song("50000003", "C", '3', '1'),
        make_song("50000004", "B", '4', '1'), make_song("50000005", "D", '5', '1'),
    };
    for (size_t i = 0; i < std::size(rows); i++) g_SongData[i] = rows[i];
    g_local_song_cnt = 1;
    g_CloudCount = 5;
    struct Server {
        const char* name;
        char language;
    } server[] = {{"C", '1'}, {"D", '5'}, {"A", '5'}, {"LOCAL", '1'}, {"B", '4'}, {"Z", '1'}};
    std::string news;
    for (const Server& s : server) {
        SONGDATA_8 w;
        SONGDATA row = make_song("60000000", s.name, s.language, '1');
        song_txt_to_8(&row, &w);
        news += bytes_of(&w, sizeof w);
    }
    m.root.write("/mnt/vod_tolm/newsong_server.txt", news);
    mark_server_new_song();
    write_pad_cloud_new_song_file_from_mem();
    // C (found in the first part), B of language 4 and D (the rest); not A: a language-5
    // record is only looked for among the other languages; nothing in the local block.
    const bool marked[] = {false, false, false, true, true, true};
    for (size_t i = 0; i < std::size(rows); i++) EXPECT_EQ((unsigned char)g_SongData[i].LF[0] == 0xFF, marked[i]) << i;
    std::string pad = m.root.read("/mnt/vod_tolm/pad_newsong_server.txt");
    ASSERT_EQ(pad.size(), 3u * 173);
    for (int e = 0; e < 3; e++) {
        EXPECT_EQ(pad.substr(e * 173, 66), bytes_of(&g_SongData[3 + e], 66)) << e;
        EXPECT_EQ((unsigned char)pad[e * 173 + 66], 0xFF) << e;
        EXPECT_EQ(pad.substr(e * 173 + 171, 2), "\r\n") << e;
    }

    // Without the server's list the marks stay; without a cloud block the file is empty.
    plat_remove("/mnt/vod_tolm/newsong_server.txt");
    mark_server_new_song();
    EXPECT_EQ((unsigned char)g_SongData[3].LF[0], 0xFF);
    g_CloudCount = 0;
    mark_server_new_song();
    write_pad_cloud_new_song_file_from_mem();
    EXPECT_TRUE(m.root.exists("/mnt/vod_tolm/pad_newsong_server.txt"));
    EXPECT_EQ(m.root.read("/mnt/vod_tolm/pad_newsong_server.txt"), "");
}
