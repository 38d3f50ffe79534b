// The TV menus over a small hand-made catalogue: songs and singers built field by field, with
// their stroke keys, on top of the remote-key rig (surfaces, serial peers, manual clock).
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "library/delete_tool.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/remote/remote_rig.h"

// Songs are written with designated initializers naming only the fields that matter; the
// others keep their defaults, which is what GCC's warning about them would deny.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
struct SongSpec {
    char language = '1';
    std::string word = "A";  // initials
    std::string singer = "S1";
    char cnt = '2', mode = '1', dance = '1';
    std::string strokes;  // stroke key digits
    std::string name = "N";
    unsigned char delete_state = 0;  // second Reserved byte
};

class MenuRig : public RemoteRig {
protected:
    std::vector<SONGDATA> songs;
    std::vector<SINGERDATA> singers;
    std::vector<char> song_strokes, singer_strokes;

    void SetUp() override {
        RemoteRig::SetUp();
        SetupPageFlag = 0;
        new_delete_method = 1;
        WSpare_Mode = 0;
    }
    void TearDown() override {
        g_SingerData = nullptr;
        g_TotalSinger = 0;
        g_StrokeSong = g_StrokeSinger = nullptr;
        SetupPageFlag = 0;
        RemoteRig::TearDown();
    }
    static void put(char* field, size_t n, const std::string& text, char pad = ' ') {
        memset(field, pad, n);
        memcpy(field, text.data(), std::min(n, text.size()));
    }
    void add_song(const SongSpec& s) {
        SONGDATA r = record(10000 + (int)songs.size());
        r.Language = s.language;
        put(r.SongWord, sizeof r.SongWord, s.word);
        put(r.Singer, sizeof r.Singer, s.singer);
        put(r.SongName, sizeof r.SongName, s.name);
        r.SongCnt = s.cnt;
        r.SongMode = s.mode;
        r.Dance = s.dance;
        r.Reserved[1] = (char)s.delete_state;
        songs.push_back(r);
        std::string key = s.strokes;
        key.resize(STROKE_SONG_KEY, '\0');
        song_strokes.insert(song_strokes.end(), key.begin(), key.end());
    }
    void add_songs(int n, const SongSpec& s) {
        for (int i = 0; i < n; i++) add_song(s);
    }
    // A singer: category byte, name (NUL-padded when nul_pad), lower-case initials, strokes.
    void add_singer(char category, const std::string& name, const std::string& initials = "a",
                    const std::string& strokes = "", bool nul_pad = false) {
        SINGERDATA d;
        memset(&d, ' ', sizeof d);
        d.sno[0] = category;
        put(d.sname, sizeof d.sname, name, nul_pad ? '\0' : ' ');
        put(d.spare, sizeof d.spare, initials);
        singers.push_back(d);
        std::string key = strokes;
        key.resize(STROKE_SINGER_KEY, '\0');
        singer_strokes.insert(singer_strokes.end(), key.begin(), key.end());
    }
    void install() {
        g_SongData = songs.data();
        g_local_song_cnt = (uint32_t)songs.size();
        g_SingerData = singers.data();
        g_TotalSinger = (uint16_t)singers.size();
        g_StrokeSong = song_strokes.data();
        g_StrokeSinger = singer_strokes.data();
    }
    // Song numbers of the current window's first n rows.
    static std::vector<int> window(int n) {
        std::vector<int> v;
        for (int i = 0; i < n && i < TV_LIST_WINDOW; i++) v.push_back(std::stoi(std::string(g_SongList[i].SongNo, 8)));
        return v;
    }
    // Builds a song list from a menu screen: fresh paging.
    static int build(char xmode, unsigned char type, uint16_t menu) {
        TVMenu = menu;
        SongAPage = 0;
        Make_SongList(xmode, type);
        return SongListCount;
    }
};
