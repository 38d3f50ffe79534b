/*
 * Checks that the status buttons and their labels are redrawn for the current pause, channel and
 * mute state. Each picture file gets its own colour, so one pixel of the screen tells which file,
 * and which label within a pack, was drawn. A test sets the state and the bits in
 * g_needed_show_flag, calls Vexo_ReShow_Vga_Status, then looks at the pixel and at the bits left
 * over. A bit is cleared when its picture has been served and stays set when it could not be.
 */
#include "playback/vexo_player_tv.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int kW = 1280;
// Joins 53x32 labels end to end, as in a label file, so the position in the list is the label's
// index: the second colour given to tip9 is its second label.
std::string pack(std::initializer_list<uint32_t> colours) {
    std::string bytes;
    for (uint32_t c : colours) bytes += solid_picture(53, 32, c);
    return bytes;
}

// Hand-made buttons and label packs of distinct colours; the pictures read at the checks.
class StatusIcons : public TouchScreen {
protected:
    void SetUp() override {
        TouchScreen::SetUp();
        const std::string dir = "/mnt/vod_tolm/vexo/img1/";
        root.write(dir + "common/common02.png", solid_picture(80, 80, 0xFF000002u));
        root.write(dir + "common/common021.png", solid_picture(80, 80, 0xFF000021u));
        root.write(dir + "common/common04.png", solid_picture(80, 80, 0xFF000004u));
        root.write(dir + "common/common041.png", solid_picture(80, 80, 0xFF000041u));
        root.write(dir + "data/tip9.dat", pack({0xFF900000u, 0xFF910000u, 0xFF920000u, 0xFF930000u, 0xFF940000u}));
        root.write(dir + "data/tip91.dat", pack({0xFF001000u}));
        root.write(dir + "data/tip92.dat", pack({0xFF002000u}));
        for (void (*make)(int) : {Vexo_Create_Mouse_Surface, Vexo_Create_Tmp_Vga_Surface,
                                  Vexo_Create_Vga_Common_Ico_Surface, Vexo_1st_ui_furface})
            make(0);
        g_vga_picture_index = 1;
        // The cursor is parked at 10,10, far from the sampled pixels at y 610 and 690.
        g_cur_mousex = 10;
        g_cur_mousey = 10;
        g_needed_show_flag = 0;
    }
    // Pixels lie row by row, 1280 to a row, so (200, 610) is word 781000. The alpha byte is forced
    // to full, which leaves only the colour to compare.
    static uint32_t at(int x, int y) { return screen()[y * kW + x] | 0xFF000000u; }
};

TEST_F(StatusIcons, EachStateShowsItsButtonAndLabel) {
    struct Case {
        int bit;
        bool paused;
        int channel, mute;
        int x, y;  // a pixel of the redrawn picture
        uint32_t want;
    } cases[] = {
        {VGA_ICON_PAUSE, true, 0, 0, 200, 610, 0xFF000002u},   // paused button
        {VGA_ICON_PAUSE, true, 0, 0, 200, 690, 0xFF910000u},   // second label of tip9
        {VGA_ICON_PAUSE, false, 0, 0, 200, 610, 0xFF000021u},  // playing button
        {VGA_ICON_PAUSE, false, 0, 0, 200, 690, 0xFF001000u},  // first label of tip91
        {VGA_ICON_CHANNEL, false, 1, 0, 560, 690, 0xFF002000u},  // left: first label of tip92
        {VGA_ICON_CHANNEL, false, 0, 0, 560, 690, 0xFF940000u},  // others: fifth label of tip9
        {VGA_ICON_MUTE, false, 0, 1, 440, 610, 0xFF000004u},     // muted button
        {VGA_ICON_MUTE, false, 0, 0, 440, 610, 0xFF000041u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bit << " at " << c.x << "," << c.y);
        g_paused_flag = c.paused;
        g_audio_flag = c.channel;
        MuteFlag = (uint8_t)c.mute;
        g_needed_show_flag = c.bit;
        Vexo_ReShow_Vga_Status();
        EXPECT_EQ(at(c.x, c.y), c.want);
        EXPECT_EQ(g_needed_show_flag, 0);
    }
}

// A redraw that cannot happen stays owed: under full-screen video both bits survive. Later the
// missing button holds back its own bit alone.
TEST_F(StatusIcons, FullScreenVideoOrAMissingPauseButtonKeepTheBits) {
    g_pip_status = 2;
    g_needed_show_flag = VGA_ICON_PAUSE | VGA_ICON_MUTE;
    Vexo_ReShow_Vga_Status();
    EXPECT_EQ(g_needed_show_flag, VGA_ICON_PAUSE | VGA_ICON_MUTE);
    g_pip_status = 0;
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/img1/common/common021.png"));
    // Not paused selects common021.png, the file just removed; the paused state would use
    // common02.png, which is still there.
    g_paused_flag = false;
    MuteFlag = 1;
    Vexo_ReShow_Vga_Status();
    EXPECT_EQ(g_needed_show_flag, VGA_ICON_PAUSE);  // mute served anyway
}
}  // namespace
