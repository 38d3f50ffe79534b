// The touch setup's first screens as a person sees them, with the generated skins and touch
// fonts: the password screen with three digits typed, the system information, the update
// dialog over it, the password change tab with a refused entry, and the setup home's head tabs in
// each UI language. Written to
// KVOD_SNAPSHOT_DIR (or the build's picture folder) as setup-*.png.
#include <algorithm>
#include <cstdlib>

#include "core/boot/vexo_flash.h"
#include "core/settings/side_settings.h"
#include "core/vexo_main.h"
#include "core/vexo_uart.h"
#include "net/cloud/version_ask.h"
#include "net/ftp_server.h"
#include "vexo_vga/frame/vga_frame.h"
#include "setup_rig.h"

namespace {
using namespace setup_layout;

class SetupPictures : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        ASSERT_TRUE(place_test_fonts(root.host("/mnt/vod_tolm/font"), "fnt32chs.txt"));
        // A page with something on it under setup.
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(g_tmp_tbuf.surface[2], &m);
        for (int y = 0; y < 720; y++)
            for (int x = 0; x < 1280; x++)
                static_cast<uint32_t*>(m.buffer)[(size_t)y * (m.pitch / 4) + x] =
                    ((x / 80 + y / 80) % 2 ? 0xFF2E6B8Fu : 0xFF6B8F2Eu);
        NEXUS_Surface_Flush(g_tmp_tbuf.surface[2]);
        // The same page on the screen, as the service panel leaves it when it saves it.
        vga_copy(&g_tmp_tbuf.surface[2], 0, 0, &g_surface_tbuf, 0, 0, 1280, 720);
        update_disp(0, 0, 1280, 720);
        strcpy(HDD_VER, "H2024.01");
        strcpy(BCM_Driver_VER, "BCM7231.12");
        memcpy(PIC_NAME, "ABCD", 4);
        g_PICMajorVersion = 1;
        g_PICMinorVersion = 2;
        strcpy(KernelVersion, "2.6.37");
    }
    // A spot of the screen shows the page's own colours: no screen lies over it.
    static bool page_at(int x, int y) {
        const uint32_t p = screen()[y * 1280 + x];
        return p == 0xFF2E6B8Fu || p == 0xFF6B8F2Eu;
    }
};

TEST_F(SetupPictures, TheFirstScreensOfSetup) {
    fix_random(7);
    ASSERT_EQ(open_setup(), 0);
    type_digits("592", pswd_key);
    EXPECT_TRUE(page_at(40, 40)) << "the page beside the screen";
    EXPECT_TRUE(page_at(kPswdPanel.x + 1, kPswdPanel.y + 1)) << "the page through the panel's round corner";
    snapshot("setup-password.png");

    type_digits("018", pswd_key);
    tap(kPswdConfirm);
    ASSERT_EQ(stack(), (std::vector<int>{1002}));
    snapshot("setup-system-info.png");

    update_file_version_stru v{};
    strcpy(v.server_version, "ZQ-F47.130");
    v.download_index = 1;
    ASSERT_EQ(create_update_version_file(&v), 0);
    Cloud_Server_Link_Flag = CONNECT_SERVER_SUCCESS;
    tap(kInfoUpdate);
    cloud_version_answered(cloud_version_question(), CLOUD_VERSION_HEARD);
    pass(0, 0, 0);
    Cloud_Server_Link_Flag = DOMAIN_RESOLVE_ERROR;
    ASSERT_EQ(stack(), (std::vector<int>{1002, 1017}));
    // The release offered, on the line above the buttons, inside the dialog.
    int lit = 0, x0 = 1280, x1 = 0;
    for (int y = kUpdateConfirm.y - 40; y < kUpdateConfirm.y - 8; y++)
        for (int x = kUpdateDialog.x; x < kUpdateDialog.x + kUpdateDialog.w; x++)
            if ((screen()[y * 1280 + x] & 0xC0C0C0u) == 0xC0C0C0u) lit++, x0 = std::min(x0, x), x1 = std::max(x1, x);
    EXPECT_GT(lit, 100) << "the version is written";
    EXPECT_GT(x0, kUpdateDialog.x + 20);
    EXPECT_LT(x1, kUpdateDialog.x + kUpdateDialog.w - 20);
    snapshot("setup-update-confirm.png");
    tap(kUpdateCancel);

    // The words for a cloud out of reach, in each UI language, in the pop-up's place.
    for (const char language : {'0', '1', '2'}) {
        g_SetupData.Language = language;
        Change_Message();
        tap(kInfoUpdate);
        snapshot((std::string("setup-update-unreachable-") + language + ".png").c_str());
        pass(0, 0, 0);
    }
    g_SetupData.Language = '0';
    Change_Message();

    tap(kInfoConfirm);
    tap(tab_option(0));
    ASSERT_EQ(top<setup_home_stru>()->cur_sub_page, 0);
    tap(Area{kFieldX, kFieldY[1], kFieldW, kFieldH});
    type_digits("12345", tab_key);
    tap(kTabConfirm);
    snapshot("setup-password-tab.png");
}

// The skins carry the head tabs' captions in Chinese, which both Chinese UIs show as they are;
// the English UI reads its own words there, on the current tab's lit face as on the others,
// each inside its face.
TEST_F(SetupPictures, TheHeadTabsSpeakTheUiLanguage) {
    constexpr uint32_t kTabFace = 0xFF263850, kLitFace = 0xFFF9A825;
    // Each tab's face as the simplified UI draws it, pixel by pixel.
    std::vector<uint32_t> simplified[4];
    const auto face = [](const Area& a) {
        std::vector<uint32_t> px;
        for (int y = a.y; y < a.y + a.h; y++)
            for (int x = a.x; x < a.x + a.w; x++) px.push_back(screen()[y * 1280 + x]);
        return px;
    };
    for (const char language : {'0', '1', '2'}) {
        SCOPED_TRACE(language);
        g_SetupData.Language = language;
        Change_Message();
        ASSERT_EQ(open_setup(), 0);
        to_setup_home();
        ASSERT_EQ(stack(), (std::vector<int>{1000}));
        snapshot((std::string("setup-home-tabs-") + language + ".png").c_str());
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(i);
            const Area a = tab_option(i);
            EXPECT_EQ(screen()[(a.y + 8) * 1280 + a.x + 12], i == 1 ? kLitFace : kTabFace) << "the face kept";
            if (language == '0') simplified[i] = face(a);
            if (language != '2') {
                EXPECT_TRUE(face(a) == simplified[i]) << "the skin's caption";
                continue;
            }
            EXPECT_TRUE(face(a) != simplified[i]) << "no Chinese caption";
            // The word: light pixels well inside the face.
            int light = 0, x0 = 1280, x1 = 0;
            for (int y = a.y; y < a.y + a.h; y++)
                for (int x = a.x; x < a.x + a.w; x++)
                    if ((screen()[y * 1280 + x] & 0xC0C0C0u) == 0xC0C0C0u)
                        light++, x0 = std::min(x0, x), x1 = std::max(x1, x);
            EXPECT_GT(light, 150) << "a word on the face";
            EXPECT_GT(x0, a.x + 11);
            EXPECT_LT(x1, a.x + a.w - 12);
        }
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    }
    g_SetupData.Language = '0';
    Change_Message();
}
}  // namespace
