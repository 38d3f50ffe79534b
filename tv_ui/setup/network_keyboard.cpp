// The password keyboard of the network list: the picture of the current mode, the cursor frame
// and the typed password (shown as stars); and the pictures of the network pages.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/settings/settings_store.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/basic_page.h"
#include "tv_ui/setup/network_page.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/setup/wifi_link.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// The keyboard mode: 0 small letters, 1 capitals, 2 symbols. It is also the number of the picture
// file that draw_keyboard shows.
unsigned char key_index;
// pos_x is the key's number from 0 to 39 across the whole keyboard, not a column. pos_y is its row
// and must be set from row_of whenever pos_x changes, or the frame lands on the wrong line.
unsigned int pos_x, pos_y;
unsigned int key_width = 34;

namespace {
constexpr char KEY_BACK = 64;
constexpr int KB_X = 128, KB_Y = 280;
constexpr int kRowY[4] = {10, 38, 66, 94};
// Left edges of the keys within the picture, indexed by key number. The rows hold 10, 11, 10 and 9
// keys, and row_of and both character tables depend on the same split.
constexpr int kKeyX[40] = {36, 76, 116, 157, 196, 236, 276, 316, 356, 397,        // row 0
                           14, 54, 94, 134, 174, 214, 254, 294, 334, 374, 414,    // row 1
                           26, 64, 104, 144, 184, 224, 264, 305, 346, 386,        // row 2
                           49, 89, 130, 170, 210, 250, 290, 330, 410};            // row 3
// 8 marks the special and blank keys.
constexpr char key_char[41] = "1234567890qwertyuiop asdfghjkl\bzxcvbnm\b\b";
// Indexed like key_char. In this mode keys 31, 32, 36 and 37 are blank as well, which is why
// skip_blank and the left move know those numbers.
constexpr char key_sign[41] = "~`!@#$%^&*()_-+={}[] :;\"'|\\<>,\b\b\b?/.\b\b\b\b";

unsigned row_of(unsigned key) { return key < 10 ? 0 : key < 21 ? 1 : key < 31 ? 2 : 3; }

// The wide keys are 30 (letter case), 38 (connect) and 39 (symbols).
unsigned width_of(unsigned key) { return key == 30 ? 55 : key == 38 ? 76 : key == 39 ? 45 : 34; }

// In symbol mode the cursor steps over the blank keys of row 3.
unsigned skip_blank(unsigned key) {
    // Lands on the next usable key to the right. Moving left cannot use it, as it would push the
    // cursor back, so moved handles that direction itself.
    if (key_index != 2) return key;
    if (key == 31 || key == 32) return 33;
    if (key == 36 || key == 37) return 38;
    return key;
}

unsigned moved(unsigned key, char dir) {
    const unsigned row = row_of(key);
    switch (dir) {
        case BASIC_KEY_RIGHT: return skip_blank(key == 39 ? 0 : key + 1);
        case BASIC_KEY_LEFT: {
            unsigned k = key == 0 ? 39 : key - 1;
            if (key_index == 2 && k == 32) return 30;
            if (key_index == 2 && k == 37) return 35;
            return k;
        }
        case BASIC_KEY_DOWN: {
            // Goes to the key roughly below, and from the last row back to the first: 0 goes to
            // 10, 10 to 21, 21 to 31 and 31 to 0.
            unsigned k = row == 0 ? key + 10 : row == 1 ? key + 11 : row == 2 ? key + 10 : key - 31;
            // The longer rows overshoot at their right end: key 20 gives 31 and is held at 30, key
            // 30 gives 40 and is held at 39.
            if (k > 39 || (row == 1 && k > 30)) k = row == 1 ? 30 : 39;
            return skip_blank(k);
        }
        default: {
            // The way up, with the first row wrapping to the last: key 0 goes to 31. Key 9 gives
            // 40 and is held at 39, and key 20 gives 10 and is held at 9, the end of row 0.
            unsigned k = row == 0 ? key + 31 : row == 1 ? key - 10 : row == 2 ? key - 11 : key - 10;
            if (row == 0 && k > 39) k = 39;
            if (row == 1 && k > 9) k = 9;
            return skip_blank(k);
        }
    }
}

void draw_keyboard() {
    // The picture goes first, as it is painted over the place of the frame, which is then drawn on
    // top of it.
    ShowPictrueInTv(key_index, 464, 124, KB_X, KB_Y);
    key_width = width_of(pos_x);
    TV_DrawRectangle00(KB_X + kKeyX[pos_x], KB_Y + kRowY[pos_y], (int)key_width, 24, SETUP_RED);
    Shwo_TVContentOnHDSurface();
}

void draw_password() {
    MTBox(80, 215, 636, 270, SETUP_PANEL);
    size_t typed;
    {
        // The lock covers the reading of the length but not the drawing.
        std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
        typed = strlen(g_net_passwd);
    }
    const std::string stars(typed, '*');
    // A star is 24 pixels wide, so half the text is 12 per star: 20 stars begin at 360 - 240 =
    // 120.
    if (!stars.empty()) setup_text48(360 - 12 * (int)stars.size(), 215, SETUP_WHITE, SETUP_BLACK, stars.c_str());
    Shwo_TVContentOnHDSurface();
}

// The chosen network's name over the keyboard. A name too wide for the large font at the title's
// place (more than 20 bytes) is drawn whole in the 32-pixel font, centred on the page's box: a
// name of 32 bytes (the most a network's name holds) still fits between its edges.
void draw_network_name(const char* name) {
    const int len = (int)strlen(name);
    // 20 bytes begin at 330 - 240 = 90 and keep the large font. 21 would begin at 78, left of the
    // box, and take the small one. There, 32 bytes begin at 360 - 256 = 104.
    if (330 - 12 * len >= 80) setup_text48(330 - 12 * len, 85, SETUP_RED, SETUP_WHITE, name);
    else setup_text32(std::max(80, 360 - 8 * len), 93, SETUP_RED, SETUP_WHITE, name);
}

void type(char c) {
    std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
    size_t n = strlen(g_net_passwd);
    // Further characters are dropped at 20, so the password and its terminator take at most 21
    // bytes.
    if (n >= 20) return;
    g_net_passwd[n] = c;
    g_net_passwd[n + 1] = '\0';
}

void press_key() {
    if (pos_x == 30) {
        // From symbol mode this key leads back to small letters, since any mode other than 0
        // becomes 0.
        key_index = key_index == 0 ? 1 : 0;
        draw_keyboard();
    } else if (pos_x == 39) {
        key_index = 2;
        draw_keyboard();
    } else if (pos_x == 38) {
        // Once linked, the page has changed to the Wi-Fi item, so the password must not be drawn
        // over it. After a failure the keyboard stays and the password is redrawn.
        if (Link_Wifi()) return;
    } else {
        char c = key_index == 2 ? key_sign[pos_x] : key_char[pos_x];
        if (c == '\b') return;
        if (key_index == 1 && pos_x >= 10) c = (char)toupper((unsigned char)c);
        type(c);
    }
    draw_password();
}
// A picture pixel over a display pixel by the picture's alpha: the signal and lock icons are
// drawn round their shapes, so the page under them stays, not holes down to the video.
uint32_t over(uint32_t pic, uint32_t under) {
    const uint32_t a = pic >> 24;
    if (a == 0xFF) return pic;
    if (a == 0) return under;
    // Half-covering alpha 128 over an opaque pixel gives 128 + 127 = 255, still opaque. A colour
    // of 200 over 100 becomes (200 * 128 + 100 * 127) / 255 = 150.
    uint32_t out = (a + (under >> 24) * (255 - a) / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t p = pic >> shift & 0xFF, u = under >> shift & 0xFF;
        out |= ((p * a + u * (255 - a)) / 255) << shift;
    }
    return out;
}
}  // namespace

// Reads the file as bare 32-bit pixels without a header, so the caller must give the exact width
// and height of the picture. Returns 1 when drawn and -1 when the file is missing or short or the
// picture does not fit.
int ShowPictrueInTv(int index, int xwidth, int xheight, int x, int y) {
    char path[64];
    snprintf(path, sizeof path, "/mnt/vod_tolm/vexo/img_new/key%d.pcx", index);
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        fprintf(stderr, "Can not open %s\n", path);
        return -1;
    }
    std::vector<uint32_t> px((size_t)xwidth * (size_t)xheight);
    size_t got = fread(px.data(), 4, px.size(), f);
    fclose(f);
    if (got != px.size()) {
        DPRINTF(1, "read pix error");
        return -1;
    }
    {
        // The turn is held from fetching the pixel pointer to the flush, so that other drawing
        // which takes the turn cannot come in between.
        OsdDrawTurn turn(g_osd_draw_mutex);
        const OsdPixels tv = osd_tv_pixels();
        // The rows are written straight into the surface memory, so a picture that would cross an
        // edge is refused, not clipped.
        if (tv.pixels == nullptr || x < 0 || y < 0 || x + xwidth > tv.width || y + xheight > tv.height) return -1;
        for (int r = 0; r < xheight; r++) {
            uint32_t* row = tv.pixels + (size_t)(y + r) * (size_t)tv.width + x;
            const uint32_t* from = px.data() + (size_t)r * (size_t)xwidth;
            for (int c = 0; c < xwidth; c++) row[c] = over(from[c], row[c]);
        }
        // The pixels were written by the CPU; the flush brings them from its cache to memory,
        // where the graphics hardware reads them.
        NEXUS_Surface_Flush(g_surface_TV);
    }
    Shwo_TVContentOnHDSurface();
    return 1;
}

void TV_DrawRectangle00(int x, int y, int width_byte, int hight_byte, uint32_t color) {
    TV_FillSurface(x, y, width_byte, 1, color);
    // The lower edge lies just below the given height: a height of 24 covers 25 rows. The right
    // edge lies inside the width.
    TV_FillSurface(x, y + hight_byte, width_byte, 1, color);
    TV_FillSurface(x, y, 1, hight_byte, color);
    TV_FillSurface(x + width_byte - 1, y, 1, hight_byte, color);
}

void network_keyboard_open(void) {
    // From here setup_network_block sends the keys to network_keyboard_key instead of the list.
    // The mode and any password already typed stay as they are.
    NetFlag = 1;
    pos_x = pos_y = 0;
    key_width = 34;
    network_clear_page();
    char title[33];
    {
        std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
        // Copies the name under the lock so that it can be drawn without holding it.
        memcpy(title, essid_buf, sizeof title);
    }
    draw_network_name(title);
    setup_text48(235, 160, SETUP_WHITE, SETUP_BLACK, "请输入密码");
    draw_password();
    draw_keyboard();
}

void network_keyboard_key(char key) {
    switch (key) {
        case BASIC_KEY_LEFT:
        case BASIC_KEY_RIGHT:
        case BASIC_KEY_UP:
        case BASIC_KEY_DOWN:
            pos_x = moved(pos_x, key);
            pos_y = row_of(pos_x);
            draw_keyboard();
            break;
        case BASIC_KEY_OK: press_key(); break;
        case SETUP_KEY_DELETE: {
            std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
            // Line ends are cut first, so that the delete takes off a visible character.
            g_net_passwd[strcspn(g_net_passwd, "\r\n")] = '\0';
            size_t n = strlen(g_net_passwd);
            if (n > 0) g_net_passwd[n - 1] = '\0';
            // draw_password takes the same mutex again, which works because it is recursive.
            draw_password();
            break;
        }
        case KEY_BACK:
            network_clear_page();
            NetFlag = 0;
            // Back in the list, the same network is chosen again.
            Show_NetSetting_Menu_Message(g_essid_index);
            break;
        default:
            // The remote's digits are typed directly, whatever the cursor or the mode.
            if (key >= '0' && key <= '9') {
                type(key);
                draw_password();
            }
            break;
    }
}

bool Link_Wifi(void) {
    TV_save_OSD(80, 158, 560, 55);
    network_notice(158, 160, WifiMsg[9]);
    bool linked;
    {
        std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
        char cmd[160];
        const char mode = Check_Passwd_Mode() == '1' ? '1' : '2';
        // Building the command and linking share one hold of the lock, so the name and the
        // password cannot be changed between them by code that takes it.
        linked = wifi_connect_command(mode, cmd, sizeof cmd) && Link_Get_IP(1, cmd);
    }
    if (linked) {
        linked_unsaved_notice(158);
        NetFlag = 0;
        network_back_to_wifi_item();
        return true;
    }
    if (wifi_link_config_unsaved()) {
        // Nothing was torn down: the role stands as it was.
        network_notice(158, 160, setting_unsaved_text());
        BKNI_Sleep(1000);
        TV_restore_OSD(80, 158, 560, 55);
        return false;
    }
    // A failed link is taken down: the supplicant would otherwise go on trying, so it is ended,
    // the wired interface is brought up and wlan0 is marked as having no role.
    exec_command("killall wpa_supplicant");
    exec_command("ifconfig eth0 up");
    wlan0_mode = 0;
    network_notice(158, 160, WifiMsg[12]);
    BKNI_Sleep(1000);
    TV_restore_OSD(80, 158, 560, 55);
    return false;
}
