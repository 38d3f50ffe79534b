// The touch setup as the service panel opens it: the generated setup skins, the page under
// setup saved, the stack's handlers installed, the manual clock; taps go through the stack's
// pointer handler as the main loop's passes would deliver them.
#pragma once
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/setup.h"
#include "library/disc.h"
#include "net/zav_thread_communication.h"
#include "platform/display/plat_png.h"
#include "platform/host/plat_random.h"
#include "platform/nexus_platform.h"
#include "strings/vexo_all_strings.h"
#include "support/manual_clock.h"
#include "support/test_pictures.h"
#include "tools/skin_setup_layout.h"
#include "tools/widget_stream.h"
#include "vexo_vga/frame/setup_stack_rig.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/classic/list_page_fixture.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/setup/setup_entry.h"
#include "vexo_vga/setup/setup_home.h"

using setup_layout::Area;

constexpr uint32_t PAGE = 0xFF336699u;  // the page under setup
constexpr const char* PASSWORD_FILE = "/mnt/vod_tolm/password123456789.dat";

inline void page_back(int) {}
inline void page_init(int) {}
inline void page_mouse(void) {}

class SetupRig : public TouchScreen {
protected:
    ManualClock clock;
    std::optional<SetupStackOpened> opened;

    void SetUp() override {
        TouchScreen::SetUp();
        Vexo_Create_Tmp_Vga_Surface(0);
        strcpy(SN, "123456789");
        std::filesystem::create_directories(root.host("/mnt/vod_tolm"));
        Change_Message();
        use_generated_skin();
        fill(g_surface_tbuf, PAGE);
        fill(g_tmp_tbuf.surface[2], PAGE);
        opened.emplace(page_back, page_init, page_mouse);
        Ftp_Pause_Start_Flag_bak = 0;
        Ftp_Pause_Start_Flag = 1;
    }
    void TearDown() override {
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
        opened.reset();
        plat_random_fix(nullptr, 0);
        g_N_Cdrom = 0;
        TouchScreen::TearDown();
    }

    // What the service panel does: the password screen pushed with no data.
    static int open_setup() {
        screen_stru scr{};
        init_input_setup_pswd_screen(&scr);
        return screen_push(&scr, nullptr);
    }
    // The stack from the bottom up.
    static std::vector<int> stack() {
        std::vector<int> ids;
        for (screen_stru* s = cur_screen_ptr; s != nullptr; s = s->pre_screen) ids.insert(ids.begin(), (int)s->id);
        return ids;
    }
    template <class R>
    static R* top() {
        return cur_screen_ptr != nullptr ? static_cast<R*>(cur_screen_ptr->para) : nullptr;
    }
    static void pass(int x, int y, int msflag) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = msflag;
        proc_mouse();
        g_msflag = 0;
    }
    // A press and a release at the middle of the area, each on its own pass.
    static void tap(const Area& a) {
        pass(a.cx(), a.cy(), 9);
        pass(a.cx(), a.cy(), 8);
    }
    static void type_digits(const std::string& digits, Area (*key)(int)) {
        for (char d : digits) tap(key(d - '0'));
    }
    // The password screen with the typed digits confirmed.
    static void enter_password(const std::string& digits) {
        type_digits(digits, setup_layout::pswd_key);
        tap(setup_layout::kPswdConfirm);
    }
    // From the password screen on to the system information screen.
    static void to_system_info() { enter_password(Password); }
    static void to_setup_home() {
        to_system_info();
        tap(setup_layout::kInfoConfirm);
    }
    static std::string text_of(const label_stru& l) { return l.text != nullptr ? l.text : ""; }
    static std::string popup_text(const popup_label_stru& p) { return p.label.enabled ? text_of(p.label) : ""; }
    static void fix_random(uint32_t value) { plat_random_fix(&value, 1); }
    // Tiny tab pages (the same records as the generated ones, a few pixels each) for tests that
    // build tabs many times over.
    void small_tab_skins() const {
        namespace ws = widget_stream;
        const ws::Painter lit = ws::solid(0xFFF9A825u);
        for (const char* file : {"password.pcx", "sys_setup.pcx", "add_del_song.pcx", "adjust_song.pcx"}) {
            ws::Writer w;
            w.picture(64, 48, ws::solid(0xFF203040u), ws::Box{0, 0, 64, 48});
            for (int i = 0; i < 4; i++) w.hili_button(lit, ws::Box{16 * i, 0, 16, 12}, ws::Box{16 * i, 0, 16, 12});
            w.hili_button(lit, ws::Box{0, 36, 16, 12}, ws::Box{0, 36, 16, 12});
            if (std::string(file) == "add_del_song.pcx") {
                for (int i = 0; i < 2; i++) w.hili_button(lit, ws::Box{20 * i, 14, 16, 10}, ws::Box{20 * i, 14, 16, 10});
                w.switch_(ws::solid(0xFF546E7Au), lit, ws::Box{0, 26, 16, 8}, ws::Box{0, 26, 8, 8}, ws::Box{8, 26, 8, 8});
                w.picture(16, 8, lit, ws::Box{20, 26, 16, 8});
            }
            if (std::string(file) == "adjust_song.pcx") {
                for (int i = 0; i < 3; i++) w.hili_button(lit, ws::Box{8 * i, 14, 8, 6}, ws::Box{8 * i, 14, 8, 6});
                w.label(ws::Box{24, 14, 16, 6}, 0, 0xFFFFFFFFu, 0xFF000000u);
                w.picture(16, 8, lit, ws::Box{40, 14, 16, 8});
                w.label(ws::Box{0, 22, 16, 6}, 0, 0xFFFFFFFFu, 0xFF000000u);
                for (int k = 0; k < 13; k++) {
                    const ws::Box key{(k % 8) * 8, 28 + (k / 8) * 4, 8, 4};
                    w.tri_button(ws::solid(0xFF5F6368u), lit, key, key);
                }
                w.integer_bar(lit, lit, ws::Box{16, 22, 8, 6}, ws::Box{24, 22, 8, 6}, ws::Box{32, 22, 16, 6},
                              ws::Box{16, 22, 8, 6}, ws::Box{24, 22, 8, 6}, 0xFFFFFFFFu, 0xFF000000u);
            }
            if (std::string(file) == "sys_setup.pcx") {
                // Rows (3, 4, 2, 2 options), six switches, two bars, six buttons, three labels, the clock button.
                for (int n : {3, 4, 2, 2})
                    for (int i = 0; i < n; i++) w.hili_button(lit, ws::Box{4 * i, 14, 4, 4}, ws::Box{4 * i, 14, 4, 4});
                for (int i = 0; i < 6; i++)
                    w.switch_(ws::solid(0xFF546E7Au), lit, ws::Box{8 * i, 20, 8, 4}, ws::Box{8 * i, 20, 4, 4},
                              ws::Box{8 * i + 4, 20, 4, 4});
                for (int i = 0; i < 2; i++)
                    w.integer_bar(lit, lit, ws::Box{24 * i, 26, 4, 4}, ws::Box{24 * i + 4, 26, 4, 4},
                                  ws::Box{24 * i + 8, 26, 8, 4}, ws::Box{24 * i, 26, 4, 4}, ws::Box{24 * i + 4, 26, 4, 4},
                                  0xFFFFFFFFu, 0xFF000000u);
                for (int i = 0; i < 6; i++) w.hili_button(lit, ws::Box{8 * i, 30, 8, 4}, ws::Box{8 * i, 30, 8, 4});
                for (int i = 0; i < 3; i++) w.label(ws::Box{16 * i, 40, 16, 4}, 0, 0xFFFFFFFFu, 0xFF000000u);
                w.hili_button(lit, ws::Box{48, 36, 8, 4}, ws::Box{48, 36, 8, 4});
            }
            if (std::string(file) == "password.pcx") {
                for (int i = 0; i < 3; i++)
                    w.text_input(lit, ws::Box{20 * i, 12, 20, 12}, ws::Box{20 * i, 12, 20, 12}, ws::Box{0, 0, 20, 12}, 6,
                                 0xFFFFFFFFu, 0xFF000000u);
                for (int k = 0; k < 13; k++) {
                    const ws::Box key{(k % 8) * 8, 24 + (k / 8) * 6, 8, 6};
                    w.hili_button(lit, key, key);
                }
            }
            root.write(std::string("/mnt/vod_tolm/vexo/setup/chs/") + file, w.bytes());
        }
    }
    static void snapshot(const char* name) { plat_png_write(test_picture_path(name).c_str(), screen(), 1280, 720); }
};

// The setup with the touch font (so that rows and messages show) and the song table as start-up
// makes it, empty, in platform memory: a reload from the lists fills it whole. The tables a
// reload allocates are freed after the test.
class CatalogueSetupRig : public SetupRig {
protected:
    SONGDATA* table = nullptr;

    void SetUp() override {
        SetupRig::SetUp();
        ASSERT_FALSE(list_page::generated_fonts().empty());
        place_build_tree(list_page::generated_fonts(), root.host("/mnt/vod_tolm/font"));
        void* block = nullptr;
        NEXUS_Memory_Allocate((size_t)SONG_TABLE_ROWS * sizeof(SONGDATA), nullptr, &block);
        table = static_cast<SONGDATA*>(block);
        g_SongData = table;
        g_local_song_cnt = 0;
        g_CloudCount = 0;
    }
    void TearDown() override {
        SetupRig::TearDown();
        for (void** p : {(void**)&g_SongData, (void**)&g_SingerData, (void**)&g_StrokeSong, (void**)&g_StrokeSinger}) {
            NEXUS_Memory_Free(*p);
            *p = nullptr;
        }
        g_TotalSinger = 0;
        g_local_song_cnt = 0;
        g_CloudCount = 0;
    }
};
