// The per-song volume tab: the keypad that greys digits no song number continues, the volume
// bar and its confirm, and the song lists' backup and restore views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalogue/song_data.h"
#include "platform/host/plat_fs.h"
#include "setup_rig.h"
#include "strings/list_copy_strings.h"
#include "support/song_records.h"
#include "tv_ui/setup/setup_menu.h"
#include "vexo_vga/setup/adjust_song_tab.h"

namespace {
using namespace setup_layout;

std::string digits_of(const char* mask) {
    std::string out;
    for (int d = 0; d < 10; d++)
        if (mask[d] != 0) out += (char)('0' + d);
    return out;
}

SONGDATA numbered(const char* no, char own_volume = ' ') {
    SONGDATA s = test_song_record(0);
    memcpy(s.SongNo, no, 8);
    s.Reserved[0] = own_volume;
    return s;
}

TEST(SongNoMask, MarksTheDigitsThatContinueSomeNumber) {
    const std::vector<SONGDATA> songs = {numbered("00012345"), numbered("00012399"), numbered("12345678"),
                                         numbered("19999999"), numbered("1234567x")};
    const struct {
        const char* typed;
        const char* want;
    } cases[] = {
        {"", "01"},       {"00", "0"},     {"1", "29"}, {"0001239", "9"},
        {"1234567", "8"},  // a record whose next character is no digit marks nothing
        {"12345678", ""}, {"5", ""},
    };
    for (const auto& c : cases) {
        char mask[10];
        memset(mask, 7, sizeof mask);
        get_song_no_mask(songs.data(), (unsigned)songs.size(), c.typed, mask);
        EXPECT_EQ(digits_of(mask), c.want) << c.typed;
    }
}

// A restore reloads the table whole.
class AdjustSong : public CatalogueSetupRig {
protected:
    void SetUp() override {
        CatalogueSetupRig::SetUp();
        ReadSongTxtFlag = 0;
    }
    void songs(const std::vector<SONGDATA>& rows) {
        for (const SONGDATA& s : rows) table[g_local_song_cnt++] = s;
    }
    void to_tab() {
        open_setup();
        to_setup_home();
        tap(tab_option(3));
        ASSERT_EQ(top<setup_home_stru>()->cur_sub_page, 3);
    }
    static adjust_song_stru* tab() { return &top<setup_home_stru>()->adjust_sub; }
    static std::string enabled_digits() {
        std::string out;
        for (int d = 0; d < 10; d++)
            if (tab()->digit[d].enable) out += (char)('0' + d);
        return out;
    }
    static void type(const std::string& digits) { type_digits(digits, tab_key); }
};

TEST_F(AdjustSong, OnlyDigitsOfExistingNumbersCanBeTyped) {
    songs({numbered("00012345"), numbered("00012399", 45), numbered("00077777")});
    to_tab();
    EXPECT_EQ(enabled_digits(), "0");
    EXPECT_EQ(tab()->del.enable + tab()->del_all.enable + tab()->confirm.enable, 0);
    type("000123");
    EXPECT_EQ(enabled_digits(), "49");
    tap(tab_key(7));  // grey: nothing happens
    EXPECT_STREQ(tab()->song_no, "000123");
    EXPECT_EQ(tab()->confirm.enable, 0);
    // Before the eighth digit the bar does not move.
    tap(kAdjustMinus);
    EXPECT_EQ(tab()->vol_bar.value, 100);
    type("99");
    EXPECT_EQ(enabled_digits(), "");
    EXPECT_EQ(tab()->confirm.enable, 1);
    EXPECT_EQ(tab()->vol_bar.value, 45);
    tap(kAdjustMinus);
    EXPECT_EQ(tab()->vol_bar.value, 40);
    snapshot("adjust_song_tab.png");
    tap(tab_key(10));  // delete
    EXPECT_STREQ(tab()->song_no, "0001239");
    tap(tab_key(11));  // clear
    EXPECT_STREQ(tab()->song_no, "");
    EXPECT_EQ(enabled_digits(), "0");
}

TEST_F(AdjustSong, TheBarShowsTheSongsOwnVolume) {
    const struct {
        char own;
        int shown;
    } cases[] = {{' ', 100}, {45, 45}, {'e', 45}};  // the old mark "e" is 32, no bar value: the bar stays
    songs({numbered("12345678")});
    to_tab();
    for (const auto& c : cases) {
        table[0].Reserved[0] = c.own;
        type("12345678");
        EXPECT_EQ(tab()->vol_bar.value, c.shown) << (int)c.own;
        tap(tab_key(10));
    }
}

TEST_F(AdjustSong, ConfirmStoresTheVolumeOrReportsTheSongGone) {
    songs({numbered("12345678"), numbered("12345679")});
    SONGDATA_8 wide;
    song_txt_to_8(&table[0], &wide);
    root.write("/mnt/vod_tolm/song_vexo_8.txt", std::string((const char*)&wide, sizeof wide));
    to_tab();
    type("12345678");
    for (int i = 0; i < 8; i++) tap(kAdjustMinus);
    ASSERT_EQ(tab()->vol_bar.value, 60);
    tap(kAdjustConfirm);
    EXPECT_EQ(table[0].Reserved[0], 60);
    EXPECT_EQ(root.read("/mnt/vod_tolm/song_vexo_8.txt")[165], 60);
    EXPECT_EQ(popup_text(tab()->pop_label), setup_umsg[32]);
    EXPECT_STREQ(tab()->song_no, "");
    EXPECT_EQ(tab()->vol_bar.value, 100);

    // The number leaves the catalogue between typing and confirming: nothing is written.
    type("12345679");
    g_local_song_cnt = 1;
    tap(kAdjustConfirm);
    EXPECT_EQ(table[1].Reserved[0], ' ');
    EXPECT_EQ(popup_text(tab()->pop_label), No_SongFindMsg[0]);
}

TEST_F(AdjustSong, BackupAndRestoreViews) {
    songs({numbered("12345678")});
    root.write("/mnt/vod_tolm/song_vexo.txt", "");
    SONGDATA_8 a, b;
    song_txt_to_8(&table[0], &a);
    const SONGDATA other = numbered("22223333");
    song_txt_to_8(&other, &b);
    root.write("/mnt/vod_tolm/song_vexo_8.txt", std::string((const char*)&a, sizeof a));
    to_tab();
    tap(kAdjustView[2]);  // no backup yet
    EXPECT_EQ(tab()->select, 2);
    EXPECT_EQ(popup_text(tab()->pop_label), setup_umsg[6]);
    EXPECT_EQ(g_local_song_cnt, 1u);

    tap(kAdjustView[1]);
    EXPECT_EQ(popup_text(tab()->pop_label), BackUpOkMsg[0]);
    EXPECT_EQ(root.read("/mnt/vod_tolm/song_vexo_8_backup.txt"), std::string((const char*)&a, sizeof a));
    // Keys of the volume view do nothing here.
    tap(tab_key(1));
    EXPECT_STREQ(tab()->song_no, "");

    // The restore reads the catalogue again at once; the flag for leaving the setup stays.
    root.write("/mnt/vod_tolm/song_vexo_8_backup.txt", std::string((const char*)&a, sizeof a) + std::string((const char*)&b, sizeof b));
    tap(kAdjustView[2]);
    EXPECT_EQ(popup_text(tab()->pop_label), ResumeOk[0]);
    EXPECT_EQ(g_local_song_cnt, 2u);
    EXPECT_EQ(ReadSongTxtFlag, 0u);
    // The song it brought back has no file on the drive: the line under the outcome says so.
    ASSERT_TRUE(tab()->tip_label.enabled);
    EXPECT_STREQ(tab()->tip_label.text, "1\xca\xd7\xb8\xe8\xc7\xfa\xc3\xbb\xd3\xd0\xce\xc4\xbc\xfe");  // 1首歌曲没有文件
    snapshot("adjust_song_restored.png");

    // A backup that fails says why under its word.
    plat_remove("/mnt/vod_tolm/song_vexo_8.txt");
    tap(kAdjustView[1]);
    EXPECT_EQ(popup_text(tab()->pop_label), setup_umsg[42]);
    ASSERT_TRUE(tab()->tip_label.enabled);
    EXPECT_STREQ(tab()->tip_label.text, list_copy_why_msg[1]);  // 歌单文件不存在

    tap(kAdjustView[0]);
    EXPECT_EQ(tab()->select, 0);
    EXPECT_FALSE(tab()->tip_label.enabled);
    EXPECT_EQ(enabled_digits(), "12");
}
}  // namespace
