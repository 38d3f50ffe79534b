// The song-deletion tool's keys (setup page 35): marking songs in the TV lists with the limit
// of 200, the review of the marks with its confirmation, and the states the keys lead to.
#include "core/vexo_uart.h"
#include "tv_ui/menus/list_keys_rig.h"
#include "tv_ui/osd_font.h"
#include "support/typed_keys.h"

namespace {
class DeleteTool : public ListKeysRig {
protected:
    static constexpr uint8_t HELP = 24, RUN = 25;
    void SetUp() override {
        ListKeysRig::SetUp();
        g_SetupFlag = 2;
    }
    void TearDown() override {
        vexo_uart_drop_keys();
        ListKeysRig::TearDown();
    }
    // Songs of singer "S1" with the given deletion bytes, listed in the tool's layout.
    void open_marking(const std::vector<unsigned char>& marks) {
        for (unsigned char m : marks) add_song(SongSpec{.delete_state = m});
        open_songs(0);
        SetupPageFlag = 35;
        new_delete_flag = 1;
        TVShow_SongList(0);
    }
    static unsigned char mark(int i) { return (unsigned char)g_SongData[i].Reserved[1]; }
    static uint32_t osd(int x, int y) { return osd_tv_pixels().pixels[y * 720 + x]; }
};

TEST_F(DeleteTool, RowDigitsMarkUpToTwoHundredSongs) {
    open_marking({0, 0, 0x01, 0});
    delete_list_select = 198;
    press('1');
    press('3');
    EXPECT_EQ(delete_list_select, 200);
    EXPECT_EQ(mark(0), 0x10);
    EXPECT_EQ(mark(2), 0x11);  // the low nibble stays
    press('2');  // the 201st: refused
    EXPECT_EQ(delete_list_select, 200);
    EXPECT_EQ(mark(1), 0x00);
    EXPECT_EQ(g_SongList[1].Reserved[1], 0);
    press('1');
    EXPECT_EQ(mark(0), 0x00);
    EXPECT_EQ(delete_list_select, 199);
    EXPECT_EQ(OrderSongCount, 0);  // nothing was ordered
    // The whole page: marked up to the limit, then unmarked.
    press(INSERT);
    EXPECT_EQ(delete_list_select, 200);
    EXPECT_EQ(mark(0), 0x10);
    EXPECT_EQ(mark(1), 0x00);
    press(UNMARK);
    EXPECT_EQ(delete_list_select, 198);
    EXPECT_EQ(mark(0), 0x00);
    EXPECT_EQ(mark(2), 0x01);
}

TEST_F(DeleteTool, RunWithNothingMarkedShowsTheNoticeAndStaysMarking) {
    open_marking({0});
    press(RUN);
    EXPECT_EQ(new_delete_flag, 1);
    EXPECT_EQ(osd(100, 336), 0xFFFF0000u);  // the message bar
    delete_list_select = 1;
    press(RUN);
    EXPECT_EQ(new_delete_flag, 3);
    press(BACK);  // neither deleted nor written: marking again
    EXPECT_EQ(new_delete_flag, 1);
    EXPECT_EQ(TVMenu, 0);
    press(HELP);
    EXPECT_EQ(new_delete_flag, 2);
    press('1');  // the help takes only back
    EXPECT_EQ(new_delete_flag, 2);
    press(BACK);
    EXPECT_EQ(new_delete_flag, 1);
}

TEST_F(DeleteTool, BackFromTheDeletionPageByWhatWasDone) {
    const struct {
        const char* name;
        uint8_t deleted, written, answer;
        uint8_t state_after, written_after;
    } cases[] = {
        {"nothing done: marking again", 0, 0, 0, 1, 0},
        {"only written: marking again, the list forgotten", 0, 1, 0, 1, 0},
        {"deleted and written: the tool is left", 1, 1, 0, 0, 1},
        {"deleted, then asked to write: the page stays", 1, 0, 89, 3, 0},
        {"deleted, then any other key: the tool is left", 1, 0, 81, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open_marking({0x10});
        new_delete_flag = 3;
        new_delete_process = c.deleted;
        list_output_process = c.written;
        type_remote_key(c.answer);
        press(BACK);
        EXPECT_EQ(new_delete_flag, c.state_after);
        EXPECT_EQ(list_output_process, c.written_after);
        if (c.state_after != 3) {
            EXPECT_EQ(TVMenu, 0);
        }
        songs.clear();
        song_strokes.clear();
    }
}

TEST_F(DeleteTool, ReviewRemovesMarkedSongsExceptThoseKept) {
    const struct {
        const char* name;
        uint8_t answer;
        std::vector<unsigned char> after;
        uint16_t selected_after;
    } cases[] = {
        {"confirmed", OK, {0x00, 0x30, 0x01, 0x10}, 2},
        {"cancelled", BACK, {0x10, 0x30, 0x11, 0x10}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        songs.clear();
        song_strokes.clear();
        open_marking({0x10, 0x30, 0x11, 0x10});
        delete_list_select = 4;
        new_delete_flag = 3;
        press('1');
        ASSERT_EQ(new_delete_flag, 4);
        ASSERT_EQ(SongListCount, 4);
        EXPECT_EQ(SongTPage, 1);
        press('1');
        press('2');
        press('3');
        press('4');
        press('4');  // the fourth again: unmarked
        EXPECT_EQ(list_select_restore, 3);
        EXPECT_EQ(mark(0), 0x50);
        EXPECT_EQ(mark(1), 0x70);
        type_remote_key(c.answer);
        press(BACK);
        EXPECT_EQ(new_delete_flag, 3);
        for (int i = 0; i < 4; i++) EXPECT_EQ(mark(i), c.after[i]) << i;
        EXPECT_EQ(delete_list_select, c.selected_after);
    }
}

TEST_F(DeleteTool, LeavingTheReviewWithNothingMarkedReturnsAtOnce) {
    open_marking({0x10});
    delete_list_select = 1;
    new_delete_flag = 3;
    press('1');
    press(BACK);
    EXPECT_EQ(new_delete_flag, 3);
    EXPECT_EQ(mark(0), 0x10);
}

// On the tool's page a favourite's digit marks the catalogue song for deletion, never orders.
TEST_F(DeleteTool, FavouritesDigitsMarkTheirCatalogueSongs) {
    open_marking({0, 0});
    member("24680", {10001});
    TVMenu = 80;
    LovePage = 0;
    TVShow_MyLoveList(0);
    press('1');
    EXPECT_EQ(mark(1), 0x10);
    EXPECT_EQ(delete_list_select, 1);
    EXPECT_EQ(OrderSongCount, 0);
    press('1');
    EXPECT_EQ(mark(1), 0x00);
    EXPECT_EQ(g_collection_song_count, 1);
}
}  // namespace
