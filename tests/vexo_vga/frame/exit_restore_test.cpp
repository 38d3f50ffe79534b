// Leaving the setup stack: the saved page and its handlers come back, or the 3-D skin is
// rebuilt in a new language; either way a paused song resumes and the setup record is saved.
#include <cstring>
#include <filesystem>
#include <optional>

#include "core/setup.h"
#include "net/zav_thread_communication.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "support/player_stand_in.h"
#include "vexo_vga/3d_ui/pack_fixture.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/screen_stack.h"
#include "vexo_vga/frame/setup_stack_rig.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace {
void page_back(int) {}
void page_init(int) {}
void page_mouse(void) {}

constexpr uint32_t SAVED = 0xFF336699u, DRAWN = 0xFF00FF00u;

class ExitRestore : public IconPacks {
protected:
    std::optional<SetupStackOpened> opened;
    void SetUp() override {
        IconPacks::SetUp();
        Vexo_Create_Tmp_Vga_Surface(0);
        strcpy(SN, "123456789");
        std::filesystem::create_directories(root.host("/mnt/vod_tolm"));
        Change_Message();  // the texts of the language
        // The state an opener leaves: besides the handlers, the screen saved, downloads
        // paused, the player paused.
        opened.emplace(page_back, page_init, page_mouse);
        fill(g_tmp_tbuf.surface[2], SAVED);
        fill(g_surface_tbuf, DRAWN);
        Ftp_Pause_Start_Flag_bak = 0;
        Ftp_Pause_Start_Flag = 1;
        g_paused_flag = true;
    }
    void TearDown() override {
        opened.reset();
        g_paused_flag = false;
        g_BG_play_flag = 0;
        IconPacks::TearDown();
    }
    static void fill(NEXUS_SurfaceHandle s, uint32_t argb) {
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(s, &m);
        for (int y = 0; y < 720; y++)
            for (int x = 0; x < 1280; x++) static_cast<uint32_t*>(m.buffer)[(size_t)y * (m.pitch / 4) + x] = argb;
        NEXUS_Surface_Flush(s);
    }
    // Runs exit_restore with a player that takes keys; the keys it took.
    std::vector<int> leave() {
        PlayerStandIn player;
        exit_restore();
        return player.taken();
    }
    void expect_resumed(const std::vector<int>& keys) {
        EXPECT_EQ(keys, (std::vector<int>{89}));
        EXPECT_FALSE(g_paused_flag);
        EXPECT_EQ(vga_setup_flag, 0);
        EXPECT_EQ(Ftp_Pause_Start_Flag, 0);
        EXPECT_EQ(g_control_msg, 2);
        EXPECT_TRUE(root.exists("/mnt/vod_tolm/setup123456789.dat"));
    }
};

TEST_F(ExitRestore, TheSameLanguagePutsTheSavedPageBack) {
    expect_resumed(leave());
    EXPECT_EQ(back()[0], SAVED);
    EXPECT_EQ(back()[719 * 1280 + 1279], SAVED);
    EXPECT_EQ(word(g_tmp_tbuf.surface[2], 640, 360), 0u);  // the copy is cleared
    EXPECT_EQ(VEXO_ESC_PROC, page_back);
    EXPECT_EQ(VEXO_CUR_INIT_PROC, page_init);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, page_mouse);
}

// The paused song ended while the stack was open (its pause came as it ended): the song after it
// plays and the resume must not pause it.
TEST_F(ExitRestore, ASongThatEndedMeanwhileIsNotPausedByTheResume) {
    g_paused_flag = false;
    EXPECT_EQ(leave(), std::vector<int>{});
    EXPECT_FALSE(g_paused_flag);
    EXPECT_EQ(vga_setup_flag, 0);
}

TEST_F(ExitRestore, ANewLanguageRebuildsTheSkinInstead) {
    use_generated_skin();
    sys_lang_bak = g_SetupData.Language == '2' ? '0' : '2';
    g_BG_play_flag = 0;
    expect_resumed(leave());
    // The saved page and its handlers are not put back: the 3-D main page is built afresh.
    EXPECT_NE(VEXO_ESC_PROC, page_back);
    EXPECT_EQ(g_BG_play_flag, 1);  // the 3-D main page was opened again
    EXPECT_TRUE(vexo_songlist_pic_stop(2000));
}
}  // namespace
