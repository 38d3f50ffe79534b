// The sound and scene panels over a page of the test's own on the generated 3-D skin, with the
// front panel and the key box played by a peer, the TV surface and the manual clock.
#pragma once
#include <filesystem>
#include <string>

#include "core/settings/side_settings.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "tools/pack_writer.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/remote/key_injection.h"
#include "support/sound_rig.h"
#include "support/test_root.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/scene_panel.h"
#include "vexo_vga/3d_ui/shell/shell_fixture.h"
#include "vexo_vga/3d_ui/shell/sound_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/text_fixture.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

struct PanelRig : SoundRig {
    static constexpr Rect SOUND_BUTTON = {660, 652, 62, 62}, SCENE_BUTTON = {726, 652, 62, 62};
    static constexpr uint32_t PAGE = 0xFF204060;

    void SetUp() override {
        SoundRig::SetUp();
        place_build_tree(KVOD_TEST_SKIN, root.host("/mnt/vod_tolm/vexo"));
        for (int i = 0; i < 4; i++) VGA_BG[i] = (unsigned char)(i + 1);
        g_VGA_BG_Count = 4;  // the generated skins img1 to img4
        g_SetupData.VGA_BG = 2;
        g_Language_Index = 2;
        Change_Message();
        Vexo_Create_Mouse_Surface(0);
        Vexo_Create_Tmp_Vga_Surface(0);
        song = {};
        song.sl_b[0] = Rect{0, 0, 256, 32};
        song.sl_base[0] = pack_surface(512, 32);
        background_surface = pack_surface(1280, 720);
        vga_3th_surface_fill(&background_surface.surface, Rect{0, 0, 1280, 720}, 0xFF000000);
        for (NEXUS_SurfaceHandle* s : {&g_tmp_tbuf.surface[0], &g_tmp_tbuf.surface[2], &g_surface_tbuf})
            vga_3th_surface_fill(s, Rect{0, 0, 1280, 720}, PAGE);
        comm = {};
        comm.pos_s[0] = comm.pos_d[0] = Rect{0, 652, 62, 62};
        comm.pos_s[9] = comm.pos_d[9] = SOUND_BUTTON;
        comm.pos_s[10] = comm.pos_d[10] = SCENE_BUTTON;
        main_3th = {};
        VEXO_CUR_PROC_MOUSE = shell_test_page;
        VEXO_CUR_PROC = shell_test_idle;
        VEXO_ESC_PROC = shell_test_back;
        VEXO_CUR_INIT_PROC = page_entry;
        press_flag = false;
        g_msflag = 0;
        g_cur_mousex = g_cur_mousey = 1250;  // away from the panels
        g_BG_play_flag = 1;
        g_SceneMode = 0;
        Device_Effect_Flag = 0;
        g_basic_setting.peripheral_device = '1';
        g_YSS915_Key = 0;
        cur_vol_cntl_scr = -1;
        JOBFlagEC = 0;
    }
    void TearDown() override {
        for (Surface* s : {&g_sound_base, &g_changjing_base, &song.sl_base[0], &background_surface}) pack_free(s);
        for (Surface& s : g_sound_buf) pack_free(&s);
        for (Surface& s : g_changjing_buf) pack_free(&s);
        song = {};
        cur_vol_cntl_scr = -1;
        g_SceneMode = 0;
        VEXO_CUR_PROC_MOUSE = nullptr;
        VEXO_CUR_PROC = nullptr;
        VEXO_ESC_PROC = nullptr;
        VEXO_CUR_INIT_PROC = nullptr;
        g_BG_play_flag = 0;
        touch_fonts::unload();
        Vexo_Create_Tmp_Vga_Surface(1);
        Vexo_Create_Mouse_Surface(1);
        SoundRig::TearDown();
    }
    static void page_entry(int) {}

    // The touch-screen fonts of the build for text that a person reads.
    void real_fonts() {
        ASSERT_TRUE(place_test_fonts(root.host("/mnt/vod_tolm/font"), "fnt24chs.txt fnt32chs.txt gbkbig5.ind"));
        touch_fonts::load();
    }
    // One pass of the current page's handler with event code at (x, y).
    static void event(int code, int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = code;
        VEXO_CUR_PROC_MOUSE();
        g_msflag = 0;
    }
    static void tap(const Rect& r) {
        event(9, r.x + r.w / 2, r.y + r.h / 2);
        event(8, r.x + r.w / 2, r.y + r.h / 2);
    }
    static uint32_t back_at(int x, int y) { return static_cast<uint32_t*>(g_tbuf)[y * 1280 + x]; }
    static uint32_t panel_at(const Surface& s, int x, int y) {
        return static_cast<uint32_t*>(s.mem.buffer)[(size_t)y * (s.mem.pitch / 4) + x];
    }
    Bytes box() { return links.peer.received(PeerPanel::KeyBox); }
    // What the key box received once it has had count bytes and nothing more came.
    Bytes box_for(size_t count) {
        links.peer.wait_for_received(PeerPanel::KeyBox, count, 5000);
        usleep(20000);
        return box();
    }
    static uint64_t clock_ms() { return plat_clock_ms(); }
};
