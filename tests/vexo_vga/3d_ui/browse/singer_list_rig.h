// The singer list page on the generated skin: the song pages' rig with the singer page's packs
// (category panel, letter bar and box, back button), a singer table of the test's own, the
// page's pointer passes and the blits the engine was given.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/setup.h"
#include "gl/render/gl_window.h"
#include "gl/render_mode.h"
#include "platform/display/nexus_graphics2d.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/browse/singer_page.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/list_draw.h"

class SingerListRig : public SongListRig {
protected:
    // Class bytes of the stored categories, two singers each in a table of 36.
    static constexpr const char* kClasses = "1r2s35tv46uw7x8y9z";
    static constexpr int kSpacesName = 5;  // the one singer whose name is all spaces
    std::vector<SINGERDATA> table;

    void SetUp() override {
        SongListRig::SetUp();
        plat_clock_set_sleep_hook(compose_singers);
        Change_Message();  // the title's texts in the machine's language
        for (void (*load)(int) : kSingerPacks) load(0);
        real_fonts();
        render_mode = 0;
        render_3d_on = 0;
        frame_count = -3;
        slide_direction = -1;
        g_page_bar_flag = 0;
        press_flag = false;
        g_save_mousex = g_save_mousey = -1;
        g_vga_navigation_flag = 2;
        g_singer_change = 0;
        singer_page_reset_states();
        use_singers(36);
        leave_page();
    }
    void TearDown() override {
        plat_graphics2d_record(false);
        leave_page();
        singer_page_reset_states();
        free_singer_surfaces();
        for (void (*load)(int) : kSingerPacks) load(1);
        pingyin = {};
        g_SingerData = nullptr;
        g_TotalSinger = 0;
        VGA_SingerListCount = VGA_SingerTPage = VGA_SingerCurrent_Page = VGA_SingerCLimit = 0;
        render_mode = -1;
        frame_count = -3;
        slide_direction = -1;
        press_flag = false;
        g_singer_change = 0;
        g_save_mousex = g_save_mousey = -1;
        memset(g_VGA_NSinger, 0, sizeof g_VGA_NSinger);
        SongListRig::TearDown();
    }

    // Initials of singer i: the two singers of class '1' and 'r' (category 0) never begin with
    // z; the others share the prefixes "z" and "zh".
    static std::string initials_of(int i) {
        const char cls = kClasses[i % 18];
        if (cls == '1' || cls == 'r') return i < 18 ? "ldh" : "lm";
        static const char* const kOthers[] = {"zhlxy", "zh", "z", "zy", "wf", "ab"};
        return kOthers[i % 6];
    }
    static std::string name_of(int i) { return i == kSpacesName ? "" : "S" + std::to_string(100 + i); }

    // The first n singers of the table, listed by the page's queries.
    void use_singers(int n) {
        table.clear();
        for (int i = 0; i < n; i++) {
            SINGERDATA s;
            memset(&s, ' ', sizeof s);
            char sno[13];
            snprintf(sno, sizeof sno, "%c%03d", kClasses[i % 18], i);
            memcpy(s.sno, sno, 4);
            const std::string name = name_of(i), initials = initials_of(i);
            memcpy(s.sname, name.data(), name.size());
            memcpy(s.spare, initials.data(), initials.size());
            s.lf[0] = '\r';
            s.lf[1] = '\n';
            table.push_back(s);
        }
        g_SingerData = table.data();
        g_TotalSinger = (uint16_t)n;
    }
    // How many singers of the table category opt (0..7) holds.
    int count_of_category(int opt) const {
        static const char* const kSets[] = {"1r", "2s", "35tv", "46uw", "7x", "8y", "9z"};
        int n = 0;
        for (const SINGERDATA& s : std::vector<SINGERDATA>(g_SingerData, g_SingerData + g_TotalSinger))
            n += opt == 7 || strchr(kSets[opt], s.sno[0]) != nullptr;
        return n;
    }

    // The page opened from another page.
    static void open_page() {
        leave_page();
        VGA_3th_Init_Singer(0);
    }
    // One pass of the page with this pointer event (9 down, 8 up, 1 a move without a press).
    static void pass(int event, int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = event;
        VGA_3th_Singer_Proc();
        g_msflag = 0;
    }
    struct Point {
        int x, y;
    };
    static Point centre(const Rect& r) { return Point{r.x + r.w / 2, r.y + r.h / 2}; }
    static Point tile_centre(int i) {
        return Point{singer.area.x + singer.pic_c[i].x + 66, singer.area.y + singer.pic_c[i].y + 86};
    }
    static Point key_centre(int letter) {
        Rect r{};
        Singer_pingyin_proc_Rect(letter, &r);
        return centre(r);
    }
    // A press and its release at p (through the whole pass).
    static void tap(Point p) {
        pass(9, p.x, p.y);
        pass(8, p.x, p.y);
    }
    // Letter k through the bar alone: pressed and released on its key.
    static void type_letter(int k) {
        const Point p = key_centre(k);
        g_cur_mousex = p.x;
        g_cur_mousey = p.y;
        g_msflag = 9;
        Singer_pingyin_proc();
        g_msflag = 8;
        Singer_pingyin_proc();
        g_msflag = 0;
    }

    // The blits of the engine since recording began, from source to output.
    static std::vector<PlatG2dRecord> blits(NEXUS_SurfaceHandle source, NEXUS_SurfaceHandle output) {
        std::vector<PlatG2dRecord> out;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.source == source && r.output == output) out.push_back(r);
        return out;
    }
    // Pixels of the back buffer in r whose colour is near (yellow: red and green high, blue low;
    // white: all three high).
    static int count_near(const Rect& r, bool yellow) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++) {
                const uint32_t p = at_back(x, y);
                const int R = p >> 16 & 0xFF, G = p >> 8 & 0xFF, B = p & 0xFF;
                n += R > 0xC0 && G > 0xC0 && (yellow ? B < 0x40 : B > 0xC0);
            }
        return n;
    }
    static Rect name_row(int i) {
        return Rect{singer.area.x + singer.pic_c[i].x, singer.area.y + singer.pic_c[i].y + 143, singer.pic_c[i].w, 24};
    }

public:
    // The worker's answers at the requester's next sleep: singer requests carried out on this
    // thread as the worker does them, song requests answered by the double.
    static void compose_singers(uint64_t us) {
        if (std::this_thread::get_id() != PictureWorkerDouble::owner) return;
        const int flag = g_songlist_pic_flag.load();
        if (flag == PIC_SINGER_PAGE_REQUEST || flag == PIC_SINGER_PICTURES_REQUEST)
            vexo_songlist_pic_step();
        else
            PictureWorkerDouble::answer(us);
    }

private:
    static constexpr void (*kSingerPacks[])(int) = {vga_3th_read_singer_opticon, vga_3th_read_pybar,
                                                    vga_3th_read_backicon};
};
