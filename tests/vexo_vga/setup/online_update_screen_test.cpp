// The online update screen: the progress of part 1 on disk, and the record and download step its
// buttons leave behind.
#include <fstream>

#include "net/cloud/ftp_thread.h"
#include "net/ftp_server.h"
#include "setup_rig.h"
#include "tv_ui/restart_ahead.h"
#include "vexo_vga/setup/online_update_screen.h"

namespace {
constexpr unsigned SUFFIX = 1700000000;
const std::string PART = "/mnt/cloud_update1_1700000000.tar.bz2";

class OnlineUpdate : public CatalogueSetupRig {
protected:
    void SetUp() override {
        CatalogueSetupRig::SetUp();
        g_SetupData.Language = '2';
        Change_Message();
        Ftp_Download_Type_Flag = CLOUD_DOWN_SONG;
    }
    void TearDown() override {
        g_SetupData.Language = '0';
        Change_Message();
        CatalogueSetupRig::TearDown();
    }
    void record(uint64_t size, int flag = 1) {
        update_file_version_stru v{};
        strcpy(v.server_version, "ZQ-F47.123");
        strcpy(v.down_version, "ZQ-F47.123");
        v.file_count = 1;
        v.update_flag = flag;
        v.download_index = 1;
        v.suffix_number = SUFFIX;
        v.file_size = size;
        ASSERT_EQ(create_update_version_file(&v), 0);
    }
    update_online_stru* open_screen() {
        EXPECT_EQ(open_setup(), 0);
        to_system_info();
        screen_stru scr{};
        init_update_online_screen_para(&scr);
        EXPECT_EQ(screen_push(&scr, nullptr), 0);
        return cur_screen_ptr != nullptr && cur_screen_ptr->id == SCREEN_ID_SETUP_UPDATE_ONLINE
                   ? top<update_online_stru>()
                   : nullptr;
    }
    update_file_version_stru read_record() {
        update_file_version_stru v{};
        EXPECT_EQ(read_update_version_file(&v), 0);
        return v;
    }
};

TEST_F(OnlineUpdate, EnteringShowsThePartOnDiskAtOnce) {
    const struct {
        const char* what;
        uint64_t file_size;
        size_t on_disk;
        const char* percent;
        int bar;
        const char* fetching = "";  // added to the part's name while it comes
    } cases[] = {
        {"half", 100, 50, "Updating 50%", setup_layout::kOnlineBar.w / 2},
        {"size not reported", 0, 50, "Updating 0%", 0},
        {"more than reported", 100, 150, "Updating 100%", setup_layout::kOnlineBar.w},
        {"half, still coming", 100, 50, "Updating 50%", setup_layout::kOnlineBar.w / 2, ".dl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        record(c.file_size);
        std::filesystem::remove(root.host(PART));
        root.write(PART + c.fetching, std::string(c.on_disk, 'z'));
        update_online_stru* s = open_screen();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(text_of(s->percent_label), c.percent);
        EXPECT_EQ(s->progress_w, c.bar);
        if (c.bar > 0) {
            EXPECT_EQ(screen()[(setup_layout::kOnlineBar.y + 20) * 1280 + setup_layout::kOnlineBar.x + 20], 0xFF2E7D32u)
                << std::hex;
        }
        if (std::string(c.what) == "half") snapshot("online_update_half.png");
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    }
}

// Once the cloud thread has the whole package (its record moves on to part 2) the screen says
// that it is downloaded and that a restart applies it, as the system information screen does;
// the whole part alone, before the record moves on, is still "100%". Nothing is left to pause or
// cancel: one button leaves, captioned as the way back in the UI language, and the system
// information screen beneath is whole again, nothing of the wider panel left beside it.
TEST_F(OnlineUpdate, ThePackageDownloadedSaysARestartAppliesItAndOneButtonLeaves) {
    const auto face_of = [](const setup_layout::Area& a) { return screen()[(a.y + 8) * 1280 + a.x + 12]; };
    const auto is_button = [](uint32_t face) { return face == 0xFF37474Fu || face == 0xFF2E7D32u; };
    // The panel's rim beside the system information screen, which is 50 pixels narrower each side.
    const auto beside_info = [] {
        std::vector<uint32_t> strips;
        for (int y = setup_layout::kOnlinePanel.y; y < setup_layout::kOnlinePanel.y + setup_layout::kOnlinePanel.h; y++)
            for (int x : {setup_layout::kOnlinePanel.x + 2, setup_layout::kInfoPanel.x - 2,
                          setup_layout::kInfoPanel.x + setup_layout::kInfoPanel.w + 2,
                          setup_layout::kOnlinePanel.x + setup_layout::kOnlinePanel.w - 3})
                strips.push_back(screen()[y * 1280 + x]);
        return strips;
    };
    const struct {
        char language;
        const char* updating;
        const char* said;
        const char* picture;
    } cases[] = {
        {'2', "Updating", "Download success, please restart!", "online_update_downloaded_en.png"},
        {'0', "\xcc\xe1\xca\xbe:\xb8\xfc\xd0\xc2\xd6\xd0",
         "\xcf\xc2\xd4\xd8\xcd\xea\xb3\xc9\xa3\xac\xc7\xeb\xd6\xd8\xc6\xf4", "online_update_downloaded_zh.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        g_SetupData.Language = c.language;
        Change_Message();
        record(100);
        root.write(PART, std::string(60, 'z'));
        EXPECT_EQ(open_setup(), 0);
        to_system_info();
        // The page under setup shows beside the system information screen.
        const std::vector<uint32_t> before(beside_info().size(), PAGE);
        screen_stru scr{};
        init_update_online_screen_para(&scr);
        ASSERT_EQ(screen_push(&scr, nullptr), 0);
        update_online_stru* s = top<update_online_stru>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(text_of(s->percent_label), std::string(c.updating) + " 60%");
        EXPECT_NE(beside_info(), before) << "the panel is wider than the screen beneath";
        root.write(PART, std::string(100, 'z'));
        pass(0, 0, 0);
        EXPECT_EQ(text_of(s->percent_label), std::string(c.updating) + " 100%");
        update_file_version_stru v = read_record();
        v.download_index = 2;
        ASSERT_EQ(create_update_version_file(&v), 0);
        pass(0, 0, 0);
        EXPECT_EQ(text_of(s->percent_label), c.said);
        EXPECT_EQ(text_of(s->speed), "");
        EXPECT_TRUE(restart_ahead()) << "the page asks for the restart: orders are refused";
        snapshot(c.picture);
        EXPECT_FALSE(is_button(face_of(setup_layout::kOnlinePause)));
        EXPECT_FALSE(is_button(face_of(setup_layout::kOnlineCancel)));
        EXPECT_TRUE(is_button(face_of(setup_layout::kOnlineBackground))) << "no way off the page";
        // The button leaves; the download stays for the next start.
        tap(setup_layout::kOnlineBackground);
        ASSERT_NE(cur_screen_ptr, nullptr);
        EXPECT_EQ(cur_screen_ptr->id, SCREEN_ID_SETUP_SYSTEM_INFO);
        EXPECT_FALSE(restart_ahead()) << "left: the machine goes on and takes orders until the restart";
        EXPECT_EQ(beside_info(), before) << "the panel's frame stayed beside the screen beneath";
        EXPECT_TRUE(std::filesystem::exists(root.host(PART)));
        EXPECT_EQ(read_record().download_index, 2u);
        EXPECT_EQ(Ftp_Del_First_Song.load(), 0);
        if (c.language == '0') snapshot("online_update_left_zh.png");
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    }
    // Opened again with the package down: said at once, with the one button; a tap, even where
    // Cancel stood, leaves the screen and keeps the package.
    update_online_stru* s = open_screen();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(is_button(face_of(setup_layout::kOnlineBackground)));
    EXPECT_FALSE(is_button(face_of(setup_layout::kOnlineCancel)));
    tap(setup_layout::kOnlineCancel);
    EXPECT_NE(cur_screen_ptr->id, SCREEN_ID_SETUP_UPDATE_ONLINE);
    EXPECT_TRUE(std::filesystem::exists(root.host(PART)));
    EXPECT_EQ(read_record().download_index, 2u);
    EXPECT_EQ(Ftp_Del_First_Song.load(), 0);
}

TEST_F(OnlineUpdate, PauseResumeCancelAndBackgroundLeaveTheRecordAndStepAsAsked) {
    record(100);
    root.write(PART, std::string(40, 'z'));
    update_online_stru* s = open_screen();
    ASSERT_NE(s, nullptr);
    tap(setup_layout::kOnlinePause);
    EXPECT_EQ(read_record().update_flag, 0);
    EXPECT_EQ(Ftp_Download_Type_Flag.load(), CLOUD_DOWN_SONGLIST);
    tap(setup_layout::kOnlinePause);
    EXPECT_EQ(read_record().update_flag, 1);
    EXPECT_EQ(Ftp_Download_Type_Flag.load(), CLOUD_DOWN_UPDATE_FILE);

    tap(setup_layout::kOnlineBackground);
    EXPECT_NE(cur_screen_ptr->id, SCREEN_ID_SETUP_UPDATE_ONLINE);
    EXPECT_TRUE(std::filesystem::exists(root.host(PART)));
    EXPECT_EQ(read_record().update_flag, 1);
    while (cur_screen_ptr != nullptr) screen_pop1(nullptr);

    ASSERT_NE(open_screen(), nullptr);
    tap(setup_layout::kOnlineCancel);
    EXPECT_NE(cur_screen_ptr->id, SCREEN_ID_SETUP_UPDATE_ONLINE);
    EXPECT_FALSE(std::filesystem::exists(root.host(PART)));
    const auto v = read_record();
    EXPECT_EQ(v.update_flag, 0);
    EXPECT_EQ(v.download_index, 1u);
    EXPECT_NE(v.suffix_number, SUFFIX);
    EXPECT_EQ(Ftp_Download_Type_Flag.load(), CLOUD_DOWN_SONGLIST);
    EXPECT_EQ(Ftp_Del_First_Song.load(), 1);
    Ftp_Del_First_Song = 0;
}
}  // namespace
