// The main page and a category page of the generated classic skin as a guest sees them: the
// carousel at two moments, the path mode, and circling elements. With KVOD_PICTURE_DIR set the
// screens are also written there as PNG files to be looked at.
#include <cmath>
#include <cstdlib>

#include "platform/display/plat_png.h"
#include "rotation_fixture.h"
#include "vexo_vga/frame/vga_coordinate.h"

namespace {
constexpr int kX = 396, kY = 212, kW = 535, kH = 300;

class ClassicPictures : public Rotation {
protected:
    void SetUp() override {
        Rotation::SetUp();
        use_generated_skin();
        vga_read_cursors(true);
        vga_read_backgrounds();
        ReadVGACoordinate();
        g_basic_setting.VGA_First_index = 0;
        g_cur_mousex = 1100;
        g_cur_mousey = 180;
    }
    // A carousel frame like the skin's: five numbered discs where the coordinate file puts the
    // items of frame f, the nearer ones larger, clear around them.
    void carousel_frame(int f) {
        std::vector<uint32_t> px((size_t)kW * kH, 0u);
        static const uint32_t colours[5] = {0xFFE53935, 0xFF8E24AA, 0xFF1E88E5, 0xFF00897B, 0xFFFDD835};
        for (int k = 0; k < 5; k++) {
            const short* r = VGA_Main[f * 5 + k];
            const int cx = (r[0] + r[2]) / 2, cy = (r[1] + r[3]) / 2, rad = 25 + (cy - 60) / 5;
            for (int y = cy - rad; y <= cy + rad; y++)
                for (int x = cx - rad; x <= cx + rad; x++)
                    if (x >= 0 && y >= 0 && x < kW && y < kH && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= rad * rad)
                        px[(size_t)y * kW + x] = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= (rad - 6) * (rad - 6)
                                                     ? colours[k]
                                                     : 0xFFFFFFFFu;
        }
        char name[64];
        snprintf(name, sizeof name, "rotation/aa1_00%03d.png", f);
        write(name, std::string(reinterpret_cast<const char*>(px.data()), px.size() * 4));
    }
    static void keep(const char* name) {
        if (const char* dir = getenv("KVOD_PICTURE_DIR"))
            plat_png_write((std::string(dir) + "/" + name).c_str(), screen(), 1280, 720);
    }
    static std::vector<uint32_t> area(int x, int y, int w, int h) {
        std::vector<uint32_t> out;
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++) out.push_back(on_screen(i, j));
        return out;
    }
};

TEST_F(ClassicPictures, CarouselTurnsPathItemsMoveAndElementsCircle) {
    carousel_frame(0);
    carousel_frame(40);
    Vexo_Create_First(0);
    Vexo_VGA_Init_Main(0);
    ASSERT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Main);
    Vexo_Rotation_Main();
    keep("classic-main-carousel-1.png");
    const auto first = area(kX, kY, kW, kH);
    g_pic_name_index = 40;
    Vexo_Rotation_Main();
    keep("classic-main-carousel-2.png");
    EXPECT_NE(area(kX, kY, kW, kH), first);  // the carousel turned

    g_First_mode_index = 1;
    Vexo_Rotation_Main();
    const auto path_a = area(308, 230, 704, 374);
    for (int i = 0; i < 40; i++) Vexo_Rotation_Main();
    keep("classic-main-path.png");
    EXPECT_NE(area(308, 230, 704, 374), path_a);  // the items travelled

    short singer[8][4];
    std::copy(&VGA_Singer[0][0], &VGA_Singer[0][0] + 32, &singer[0][0]);
    Vexo_Create_Second(0);
    g_First_mode_index = 0;
    g_Rotation_Element_Index = 1;
    g_Element = 8;
    g_VGA_Rang_Point = VGA_Singer;
    g_Rotation_Element_Flag = 1;
    VEXO_ESC_PROC = Vexo_VGA_Init_Main;
    VEXO_CUR_PROC = nullptr;
    Show_VGA(2);
    g_element_flag = 2;
    for (int i = 0; i < 30; i++) {
        plat_clock_advance_us(50000);
        Vexo_Rotation_Main();
    }
    keep("classic-category-elements.png");
    EXPECT_NE(VGA_Singer[0][0], singer[0][0]);  // the hit centres follow the elements
    EXPECT_EQ(g_fanhui_index, 31);
}
}  // namespace
