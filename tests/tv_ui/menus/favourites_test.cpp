// The TV favourites under the remote's keys: the member-number page, the member's pages,
// ordering and deleting from them, and log-off.
#include "tv_ui/menus/list_keys_rig.h"

namespace {
class Favourites : public ListKeysRig {
protected:
    const std::string five_file = "/mnt/vod_tolm/collection/love24680.txt";
    // The favourites list of member 24680 opened from the main menu.
    void open_list(const std::vector<int>& favourites) {
        member("24680", favourites);
        MainMenu_Flag = 1;
        TVMenu = 0;
        press('7');
        ASSERT_EQ(TVMenu, 80);
    }
    static std::vector<int> listed() {
        std::vector<int> v;
        for (int i = 0; i < g_collection_song_count; i++) v.push_back(song_no(VGA_Collection_Song_List[i]));
        return v;
    }
};

TEST_F(Favourites, MemberNumberOfFiveToElevenDigits) {
    MainMenu_Flag = 1;
    press('7');
    ASSERT_EQ(TVMenu, 8);
    press(DEL);  // nothing to delete
    EXPECT_EQ(MyLove_Count, 0u);
    type("123456789012", 0);
    EXPECT_STREQ(MyLove_NO, "12345678901");
    press(DEL);
    EXPECT_STREQ(MyLove_NO, "1234567890");
    for (int i = 0; i < 6; i++) press(DEL);
    EXPECT_STREQ(MyLove_NO, "1234");
    press(LEFT);  // Enter
    press(OK);    // four digits: the notice, the page stays
    EXPECT_EQ(TVMenu, 8);
    EXPECT_EQ(g_registration_flag, 0);
    press('5');
    press(OK);
    EXPECT_EQ(TVMenu, 80);
    EXPECT_EQ(g_registration_flag, 1);
    EXPECT_STREQ(g_Register_Number, "12345");
    EXPECT_EQ(g_collection_song_count, 0);  // a member without files
}

TEST_F(Favourites, SevenSongsMakeTwoPagesThatWrap) {
    open_list({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(SongCLimit, 6);
    press(NEXT_PAGE);
    EXPECT_EQ(LovePage, 1);
    EXPECT_EQ(SongCLimit, 1);
    press('2');
    EXPECT_EQ(OrderSongCount, 0);
    press('1');
    EXPECT_EQ(queue(), std::vector<int>{7});
    press(NEXT_PAGE);
    EXPECT_EQ(LovePage, 0);
    press(PREVIOUS_PAGE);
    EXPECT_EQ(LovePage, 1);
}

TEST_F(Favourites, InsertModeOrdersBehindThePlayingSong) {
    open_list({1, 2, 3});
    ring({4, 5, 12345});
    press(INSERT);
    press('3');
    EXPECT_EQ(queue(), (std::vector<int>{4, 3, 5, 12345}));
    press(INSERT);  // off again: appended
    press('1');
    EXPECT_EQ(queue(), (std::vector<int>{4, 3, 5, 12345, 1}));
    expect_valid_ring();
    std::vector<int> full(200, 2);
    ring(full);
    press('2');
    EXPECT_EQ(OrderSongCount, 200);
    expect_valid_ring();
}

TEST_F(Favourites, DeletingTheOnlySongOfTheLastPageShowsTheNewLastPage) {
    open_list({1, 2, 3, 4, 5, 6, 7});
    press(NEXT_PAGE);
    press(DEL);
    press('1');
    EXPECT_EQ(listed(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(LovePage, 0);
    EXPECT_EQ(TVMenu_Love_Del, 0u);
    EXPECT_EQ(links.root.read(five_file).size(), 6u * 65);
    Vexo_VGA_Make_Collection_List("24680");
    EXPECT_EQ(listed(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(OrderSongCount, 0);
}

// The deletion saves the logged-in member's list, whatever number the log-in page saw last.
TEST_F(Favourites, DeletingSavesForTheMemberLoggedIn) {
    open_list({1, 2});
    press(OK);  // back to the log-in page
    ASSERT_EQ(TVMenu, 8);
    type("99999", 0);
    press(BACK);
    EXPECT_EQ(TVMenu, 0);
    press('7');
    ASSERT_EQ(TVMenu, 80);
    press(DEL);
    press('1');
    EXPECT_EQ(links.root.read(five_file).size(), 65u);
    EXPECT_FALSE(links.root.exists("/mnt/vod_tolm/collection/love99999.txt"));
    EXPECT_FALSE(links.root.exists("/mnt/vod_tolm/collection/love.txt"));
}

// A song deleted from the library is not offered: the pages list the others, a row's digit
// orders the song shown on it and a deletion takes the entry shown; the member's files keep the
// deleted song.
TEST_F(Favourites, ADeletedSongIsNotOffered) {
    open_list({1, 2, 3, 4, 5, 6, 7, 8});
    delete_from_catalogue(2);
    delete_from_catalogue(8);
    TVShow_MyLoveList(0);
    EXPECT_EQ(SongCLimit, 6);
    press(NEXT_PAGE);
    EXPECT_EQ(LovePage, 0) << "six songs offered: one page";
    press('2');
    EXPECT_EQ(queue(), std::vector<int>{3});
    press('6');
    EXPECT_EQ(queue(), (std::vector<int>{3, 7}));
    press(DEL);
    press('1');
    EXPECT_EQ(listed(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(SongCLimit, 5);
    Vexo_VGA_Make_Collection_List("24680");
    EXPECT_EQ(listed(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8})) << "the files keep what the lists do not offer";
    // Every song gone: the empty page.
    for (int no : {3, 4, 5, 6, 7}) delete_from_catalogue(no);
    TVShow_MyLoveList(0);
    EXPECT_EQ(SongCLimit, 0);
    press('1');
    EXPECT_EQ(queue(), (std::vector<int>{3, 7}));
}

TEST_F(Favourites, LogOffAndBackResetTheModes) {
    open_list({1});
    press(INSERT);
    press(DEL);
    press(BACK);
    EXPECT_EQ(TVMenu, 0);
    EXPECT_EQ(TVMenu_Love_Inquery, 0u);
    EXPECT_EQ(TVMenu_Love_Del, 0u);
    EXPECT_EQ(g_registration_flag, 1);
    press('7');
    press(LEFT);
    press(OK);
    EXPECT_EQ(g_registration_flag, 0);
    EXPECT_EQ(LogOff_Mode, 0);
    EXPECT_EQ(TVMenu, 0);
    press('7');
    EXPECT_EQ(TVMenu, 8);  // asks for the number again
}
}  // namespace
