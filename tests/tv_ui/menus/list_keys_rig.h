// The TV song and favourites lists under the remote's keys: a singer's songs opened as the
// singer list would open them, and the favourites state reset around each test.
#pragma once
#include "tv_ui/menus/menu_rig.h"
#include "tv_ui/menus/tv_favourites.h"
#include "vexo_vga/classic/favourites_store.h"

class ListKeysRig : public MenuRig {
protected:
    static constexpr uint8_t NEXT_PAGE = 20, INSERT = 21, PREVIOUS_PAGE = 23, NEXT_SONG = 25, UNMARK = 27, LEFT = 28,
                             BACK = 64, OK = 81, DEL = 85;

    void SetUp() override {
        MenuRig::SetUp();
        reset_lists();
    }
    void TearDown() override {
        reset_lists();
        MenuRig::TearDown();
    }
    static void reset_lists() {
        Insert_Flag = 0;
        MyLove_Collect = TVMenu_R_Tmp = TVMenu_Love_Inquery = TVMenu_Love_Del = 0;
        LogOff_Mode = 0;
        TVMenu_Tmp = 0;
        LovePage = 0;
        g_registration_flag = 0;
        g_collection_song_count = 0;
        memset(g_Register_Number, 0, sizeof g_Register_Number);
        memset(MyLove_NO, 0, sizeof MyLove_NO);
        MyLove_Count = 0;
        new_delete_flag = 0;
        new_delete_process = 0;
        list_output_process = 0;
        delete_list_select = 0;
        list_select_restore = 0;
        ChineseMenu_Type = '0';
    }
    // n songs of singer "S1" (numbers 10000, 10001, ...) shown as the list of code 111.
    void open_songs(int n) {
        add_songs(n, SongSpec{});
        install();
        MainMenu_Flag = 1;
        memcpy(NSinger, "S1        ", 11);
        TVMenu = 11;
        SongAPage = 0;
        Make_SongList(1, '0');
        TVMenu = 111;
        TVShow_SongList(0);
    }
    static int song_no(const SONGDATA& s) { return std::stoi(std::string(s.SongNo, 8)); }
    // A logged-in member with the favourites given (numbers), saved to the member's files; the
    // catalogue holds their songs (the lists offer only songs it holds).
    void member(const char* no, const std::vector<int>& favourites) {
        snprintf(g_Register_Number, sizeof g_Register_Number, "%s", no);
        g_registration_flag = 1;
        g_collection_song_count = 0;
        for (int f : favourites) {
            VGA_Collection_Song_List[g_collection_song_count++] = record(f);
            if (!held(f)) {
                songs.push_back(record(f));
                song_strokes.resize(songs.size() * STROKE_SONG_KEY, '\0');
            }
        }
        install();
        EXPECT_TRUE(Vexo_VGA_Collection_Save(no));
    }
    bool held(int no) const {
        for (const SONGDATA& s : songs)
            if (song_no(s) == no) return true;
        return false;
    }
    // The song leaves the catalogue, as a deletion and the reload after it leave it.
    void delete_from_catalogue(int no) {
        for (size_t i = 0; i < songs.size(); i++) {
            if (song_no(songs[i]) != no) continue;
            songs.erase(songs.begin() + (long)i);
            song_strokes.erase(song_strokes.begin() + (long)(i * STROKE_SONG_KEY),
                               song_strokes.begin() + (long)((i + 1) * STROKE_SONG_KEY));
            break;
        }
        install();
    }
};
