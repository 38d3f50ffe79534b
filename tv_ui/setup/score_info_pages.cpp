// The score page (sub-page 14 of the basic settings: the score switch and the base score) and
// the machine information page (76: the song count and the free space of the song drives).
#include <cstdio>
#include <cstring>

#include "core/setup.h"
#include "net/ftp_server.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/basic_subpages.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr char KEY_LEFT = 28, KEY_DOWN = 29, KEY_UP = 68, KEY_RIGHT = 72;
constexpr int SCORE_PAGE = 14, MACHINE_INFO_PAGE = 76;
constexpr int BASE_SCORE_MAX = 75, BASE_SCORE_STEP = 5;

// Score items: label row of call_msg and the item's y.
struct ScoreItem {
    int row, y;
};
constexpr ScoreItem kScoreItems[2] = {{3, 140}, {4, 195}};

int label_end(int item) { return 120 + 24 * (int)strlen(call_msg[kScoreItems[item].row]); }
int value_x(int item) { return label_end(item) + 24; }

void score_label(int item, bool chosen) {
    setup_text48(120, kScoreItems[item].y, chosen ? SETUP_BLUE : SETUP_WHITE, chosen ? SETUP_WHITE : SETUP_BLACK,
                 call_msg[kScoreItems[item].row]);
}
void score_value(int item, int width) {
    const int y = kScoreItems[item].y;
    char text[8];
    if (item == 0) snprintf(text, sizeof text, "%s", ON_OFF_MSG[g_basic_setting.ScoreOn != 0 ? 0 : 1]);
    else snprintf(text, sizeof text, "%d", g_basic_setting.BaseScore);
    if (width > 0) TV_FillSurface(value_x(item), y, width, 48, SETUP_PANEL);
    setup_text48(value_x(item), y, SETUP_WHITE, SETUP_BLACK, text);
}

// One machine-information row: its label (32 pixels, black on white) and its value (white on
// blue) at the value x for English or any other UI language.
void info_row(int y, int label_x, int label, const char* value, int x_english, int x_other) {
    setup_text32(label_x, y, SETUP_BLACK, SETUP_WHITE, setup_umsg[label]);
    if (value != nullptr)
        setup_text32(g_SetupData.Language == '2' ? x_english : x_other, y, SETUP_WHITE, SETUP_BLUE, value);
}

// "%d MB" of the space ordinary users may still fill on the drive; false when it cannot be read.
bool free_space(const char* mount, char* out, size_t n) {
    struct statfs st;
    if (plat_statfs(mount, &st) != 0) return false;
    snprintf(out, n, "%d MB", setup_free_mb(st.f_bavail, (unsigned long long)st.f_bsize));
    return true;
}
}  // namespace

int setup_free_mb(unsigned long long blocks, unsigned long long block_size) {
    return (int)(long long)(blocks * block_size >> 20);
}

void Show_ScoreSetting_Menu(void) {
    sub_menu_nowpage = SCORE_PAGE;
    setup_panel();
    setup_title(System_BasicSetingMenu[18]);
    score_label(0, true);
    score_value(0, 0);
    score_label(1, false);
    score_value(1, 0);
    SetupIChoiceCount = 0;
    Shwo_TVContentOnHDSurface();
}

void Proc_ScoreSetting(char key) {
    const int item = SetupIChoiceCount == 1 ? 1 : 0;
    if (key == KEY_UP || key == KEY_DOWN) {
        SetupIChoiceCount = 1 - item;
        for (int i = 0; i < 2; i++) {
            TV_FillSurface(120, kScoreItems[i].y, label_end(i) - 120, 48, SETUP_PANEL);
            score_label(i, i == SetupIChoiceCount);
        }
    } else if (key == KEY_LEFT || key == KEY_RIGHT) {
        if (item == 0) {
            g_basic_setting.ScoreOn = g_basic_setting.ScoreOn == 0 ? 1 : 0;
            score_value(0, 110);
        } else {
            const int base = g_basic_setting.BaseScore;
            const int next = key == KEY_LEFT ? base - BASE_SCORE_STEP : base + BASE_SCORE_STEP;
            if (next < 0 || next > BASE_SCORE_MAX) return;
            g_basic_setting.BaseScore = (unsigned char)next;
            score_value(1, 48);
        }
    } else {
        return;
    }
    Shwo_TVContentOnHDSurface();
}

void Show_MachineInfo(void) {
    SetupPageFlag = MACHINE_INFO_PAGE;
    setup_panel();
    setup_title(System_BasicSetingMenu[16]);
    char value[32];
    snprintf(value, sizeof value, "%d %s", hard_msg.SongAll.load(), msg[36]);
    info_row(145, 120, 35, value, 328, 280);
    info_row(185, 120, 36, nullptr, 0, 0);
    info_row(225, 152, 37, free_space("/mnt/net1", value, sizeof value) ? value : nullptr, 348, 288);
    Get_MountCount(0);
    struct Device {
        int y, label;
        const char* mount;
        int x_other;
    };
    static const Device kDevices[3] = {{265, 38, "/mnt/net2", 280}, {305, 39, "/mnt/net3", 280}, {345, 40, "/mnt/net4", 248}};
    for (int d = 0; d < 3; d++) {
        const Device& dev = kDevices[d];
        if (g_MountCount < d + 2) {
            info_row(dev.y, 152, dev.label, setup_umsg[41], 328, 280);
        } else {
            info_row(dev.y, 152, dev.label, free_space(dev.mount, value, sizeof value) ? value : nullptr, 328, dev.x_other);
        }
    }
    Shwo_TVContentOnHDSurface();
}

// Machine information answers only Back (the frame's: back to basic-settings sub-page 4); the
// page keys leave even the hint bar alone.
namespace {
bool info_page_key(char) { return true; }
}  // namespace
const SetupPageKeys machine_info_keys{nullptr, nullptr, nullptr, info_page_key, nullptr};
