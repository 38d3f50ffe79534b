// The network sub-page: its items, the Wi-Fi role and state, the address item, the network
// list and the passphrase page; the password keyboard is in network_keyboard.cpp.
#include "tv_ui/setup/network_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/log/vexo_debug.h"
#include "core/settings/settings_store.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/basic_page.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/setup/wifi_link.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// Tells which part of the network list has the keys: 1 for the password keyboard, 0 for the list
// itself.
unsigned char NetFlag;
// The number of networks found by the last search. It is a char, so read_groups stops at 100.
char g_essid_toal;
// The chosen network, counted from 0. Divided by 5 it gives the page, and the remainder gives the
// row.
char g_essid_index;
// Holds the 15 characters of the longest dotted address and the terminator. It is a working copy;
// host_ip is not touched by typing.
char g_palm_Ip[16];

namespace {
constexpr char KEY_BACK = 64;
constexpr int WIFI_ITEM = 1, IP_ITEM = 2;
// The address was typed since the item was chosen: applied once when the item is left.
bool g_ip_edited;

bool english() { return g_SetupData.Language == '2'; }
bool dongle() { return wlan_exist_flag; }

// Text centred on the panel (x 80 to 640) at y: 48-pixel unless small.
void centred(int y, const char* text, uint32_t word, uint32_t edge, bool small = false) {
    // Languages from '3' on are measured by the font. For the others each byte has a fixed width,
    // 24 pixels or 16 when small.
    const int width = g_SetupData.Language >= '3' ? Get_String_Length(small ? 0 : 1, text)
                                                  : (small ? 16 : 24) * (int)strlen(text);
    // The middle of the panel is x 360: 10 bytes in the large font are 240 wide and begin at 240.
    // Text wider than the panel begins at its left edge, 80.
    const int x = 360 - width / 2;
    if (small)
        setup_text32(x < 80 ? 80 : x, y, word, edge, text);
    else
        setup_text48(x < 80 ? 80 : x, y, word, edge, text);
}

void draw_ip_text() {
    MTBox(264, 250, 624, 298, SETUP_PANEL);
    if (g_palm_Ip[0] != '\0') setup_text48(264, 250, SETUP_BLUE, SETUP_WHITE, g_palm_Ip);
}

void ip_hint() {
    setup_hint(nullptr);
    setup_text48(168, 305, SETUP_RED, SETUP_WHITE, "Enter Input \".\"");
}

void apply_typed_address() {
    if (!g_ip_edited) return;
    // Cleared before the address is applied, so an address that fails is not tried again until
    // something more is typed.
    g_ip_edited = false;
    if (!wifi_address_apply(g_palm_Ip)) {
        DPRINTF(1, "address %s not applied", g_palm_Ip);
    } else if (wifi_address_unsaved()) {
        // The notice covers the address line, so what lies under it is saved first and put back
        // afterwards.
        TV_save_OSD(80, 250, 560, 55);
        network_in_use_notice(250);
        TV_restore_OSD(80, 250, 560, 55);
    }
}

void choose_wifi_item() {
    // Leaving the address item is what applies the typed address; this must come before the cursor
    // changes items.
    apply_typed_address();
    setup_text48(120, 250, SETUP_WHITE, SETUP_BLACK, "*:IP");
    setup_text48(216, 250, SETUP_WHITE, SETUP_BLACK, "->");
    setup_item(1, 120, System_BasicSetingMenu[20], ItemLook::Chosen);
    MTBox(80, 305, 636, 415, SETUP_PANEL);
    setup_hint(nullptr);
    Show_ApNetSetting_Menu_Message(0);
    SetupIChoiceCount = WIFI_ITEM;
    Shwo_TVContentOnHDSurface();
}

void choose_ip_item() {
    MTBox(80, 305, 640, 415, SETUP_PANEL);
    setup_text48(120, 250, SETUP_BLUE, SETUP_WHITE, "*:IP");
    setup_text48(216, 250, SETUP_BLUE, SETUP_WHITE, "->");
    setup_item(1, 120, System_BasicSetingMenu[20], ItemLook::Normal);
    ip_hint();
    // Passing over the item without typing then leaves the network as it is.
    g_ip_edited = false;
    SetupIChoiceCount = IP_ITEM;
    Shwo_TVContentOnHDSurface();
}

// Digits, OK (a dot) and delete edit the address.
void ip_key(char key) {
    size_t n = strlen(g_palm_Ip);
    // The limit of 15 characters leaves room for the terminator in g_palm_Ip; the dot below keeps
    // to it too.
    if (key >= '0' && key <= '9' && n < 15) {
        g_palm_Ip[n] = key;
        g_palm_Ip[n + 1] = '\0';
    } else if (key == BASIC_KEY_OK && n < 15) {
        strcat(g_palm_Ip, ".");
    } else if (key == SETUP_KEY_DELETE && n > 0) {
        g_palm_Ip[n - 1] = '\0';
    } else {
        // A key that changes nothing, such as a digit on a full address, does not mark it as
        // edited.
        return;
    }
    g_palm_Ip[strcspn(g_palm_Ip, "\r\n")] = '\0';
    g_ip_edited = true;
    draw_ip_text();
    Shwo_TVContentOnHDSurface();
}

// Left or right on the Wi-Fi item: the other role.
void toggle_role() {
    // The setting is 1 for the access point and 0 for the client, and changes at once. Choosing
    // the access point does nothing to the radio here; setup_network_apply_access_point does that.
    g_basic_setting.RT62_onoff_flag = g_basic_setting.RT62_onoff_flag ? 0 : 1;
    Show_ApNetSetting_Menu_Message(0);
    Shwo_TVContentOnHDSurface();
    // Goes on only for a change to the client role while wlan0 is not already in client mode (2).
    if (g_basic_setting.RT62_onoff_flag != 0 || wlan0_mode == 2) return;
    network_notice(250, 250, WifiMsg[9]);
    // Auto_Link is tried first, and the list of networks opens only when it fails.
    if (Auto_Link()) {
        NetFlag = 0;
        network_back_to_wifi_item();
    } else {
        Search_Essid();
    }
}

void wifi_item_key(char key) {
    switch (key) {
        case BASIC_KEY_UP:
            SetupIChoiceCount = -1;
            Show_SystemBasicSetting_Menu(4);
            break;
        case BASIC_KEY_DOWN: choose_ip_item(); break;
        case BASIC_KEY_LEFT:
        case BASIC_KEY_RIGHT:
            // Without the wireless adapter the role and the pages behind OK are out of reach, but
            // up and down still work.
            if (dongle()) toggle_role();
            break;
        case BASIC_KEY_OK:
            if (!dongle()) break;
            network_clear_page();
            if (g_basic_setting.RT62_onoff_flag == 0) {
                Search_Essid();
            } else {
                Show_ApSetting_Menu_Message(1);
                // Sends the following keys to passphrase_key through setup_network_block; 1 stands
                // for the network list and 0 for the items.
                SetupIChoiceCountSub = 2;
            }
            break;
        default: break;
    }
}

// ---- the network list ----
struct Group {
    // The three lines of a network in the scan file, kept as text. The encryption begins with "on"
    // for a locked network, and the signal is a number up to 100.
    std::string name, encryption, signal;
};

// Reads the scan file in groups of three lines. ok tells a file that could not be opened from one
// that lists no network, as both give an empty result.
std::vector<Group> read_groups(bool* ok) {
    std::vector<Group> groups;
    FILE* f = plat_fopen("/mnt/wifi/essidlist.txt", "r");
    *ok = f != nullptr;
    if (f == nullptr) return groups;
    char a[80], b[80], c[80];
    auto line = [](char* s) { return std::string(s, strcspn(s, "\n")); };
    while (fgets(a, sizeof a, f) && fgets(b, sizeof b, f)) {
        Group g{line(a), line(b), ""};
        // A last group without its signal line is still kept, with an empty signal.
        if (fgets(c, sizeof c, f)) g.signal = line(c);
        groups.push_back(g);
        if (groups.size() >= 100) break;  // the count is a char
    }
    fclose(f);
    return groups;
}

int signal_level(int v) {
    // Values outside 0 to 100 count as level 0. The others fall into steps of 20: 45 gives level
    // 3.
    if (v < 0 || v > 100) return 0;
    return v <= 20 ? 1 : v <= 40 ? 2 : v <= 60 ? 3 : v <= 80 ? 4 : 5;
}

void list_move(char key) {
    const int total = g_essid_toal;
    if (total <= 0) return;
    int index = g_essid_index;
    bool clear = false;
    if (key == BASIC_KEY_UP) {
        index = index == 0 ? total - 1 : index - 1;
        // The page is cleared when the move enters another page from below (5 to 4) or wraps to
        // the last network. Within a page the rows are just drawn over.
        clear = index % 5 == 4 || index == total - 1;
    } else if (key == BASIC_KEY_DOWN) {
        index = index == total - 1 ? 0 : index + 1;
        clear = index % 5 == 0;
    } else if (total > 5) {
        // With 12 networks, page up goes from 11 to 6 and from 3, where there is no full step
        // left, to 11.
        if (key == BASIC_KEY_PREV_PAGE) index = index - 5 < 0 ? total - 1 : index - 5;
        else index = index / 5 == (total - 1) / 5 ? 0 : (index + 5 > total - 1 ? total - 1 : index + 5);
        clear = true;
    } else {
        // Five networks or fewer fill a single page, so the page keys do nothing.
        return;
    }
    if (clear) network_clear_page();
    Show_NetSetting_Menu_Message(index);
}

// OK in the list: an open network or one with a stored password is linked at once; else the
// keyboard asks for the password.
void choose_network() {
    char mode;
    bool stored;
    {
        std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
        // The mode is '0' for an open network and 0 when the name is not in the scan. It and the
        // stored password are looked up under one lock, for the same essid_buf.
        mode = Check_Passwd_Mode();
        stored = mode != '0' && Check_Islinked(essid_buf);
    }
    if (mode == '0' || stored) {
        char cmd[160];
        TV_save_OSD(80, 250, 560, 55);
        network_notice(250, 250, WifiMsg[9]);
        bool linked = false;
        {
            std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
            linked = wifi_connect_command(mode, cmd, sizeof cmd) && Link_Get_IP(1, cmd);
        }
        if (linked) {
            linked_unsaved_notice(250);
            NetFlag = 0;
            network_back_to_wifi_item();
            return;
        }
        // An open network needs no password, and a configuration that could not be stored is not
        // helped by one, so the failure is shown for two seconds and the list stays.
        if (mode == '0' || wifi_link_config_unsaved()) {
            network_notice(250, 250, wifi_link_config_unsaved() ? setting_unsaved_text() : WifiMsg[12]);
            BKNI_Sleep(2000);
            TV_restore_OSD(80, 250, 560, 55);
            return;
        }
        // A stored password that failed leads on to the keyboard, so that another can be typed.
        TV_restore_OSD(80, 250, 560, 55);
    }
    if (mode == 0) return;  // not in the scan: nothing to connect
    network_keyboard_open();
}

void list_key(char key) {
    switch (key) {
        case BASIC_KEY_UP:
        case BASIC_KEY_DOWN:
        case BASIC_KEY_PREV_PAGE:
        case BASIC_KEY_NEXT_PAGE: list_move(key); break;
        case BASIC_KEY_OK: choose_network(); break;
        case KEY_BACK:
            // Entering the list may have changed the role to client. Without a client link the
            // setting goes back to access point.
            if (wlan0_mode != 2) g_basic_setting.RT62_onoff_flag = 1;
            network_back_to_wifi_item();
            break;
        default: break;
    }
}

// ---- the passphrase page ----
void passphrase_key(char key) {
    size_t n = strlen(g_wifi_passwd);
    if (key == BASIC_KEY_LEFT || key == BASIC_KEY_RIGHT) {
        if (!dongle()) return;
        g_basic_setting.WifiPasswdFlag = g_basic_setting.WifiPasswdFlag ? 0 : 1;
        Show_ApSetting_Menu_Message(0);
        return;
    }
    if (key == KEY_BACK) {
        network_back_to_wifi_item();
        return;
    }
    // The passphrase can be typed only while protection is switched on; left and right above
    // switch it.
    if (g_basic_setting.WifiPasswdFlag != 1) return;
    // At most 8 digits, which with the terminator fill the 9 bytes copied when the page opens.
    if (key >= '0' && key <= '9' && n < 8) {
        g_wifi_passwd[n] = key;
        g_wifi_passwd[n + 1] = '\0';
    } else if (key == SETUP_KEY_DELETE && n > 0) {
        g_wifi_passwd[n - 1] = '\0';
    } else {
        return;
    }
    MTBox(420, 140, 612, 195, SETUP_PANEL);
    setup_text48(420, 140, SETUP_WHITE, SETUP_BLACK, std::string(strlen(g_wifi_passwd), '*').c_str());
    Shwo_TVContentOnHDSurface();
}
}  // namespace

// Draws over the page without saving it. A caller that wants the page back saves and restores the
// 55 rows from y itself.
void network_notice(int y, int text_y, const char* text) {
    MTBox(80, y, 639, y + 55, SETUP_RED);
    centred(text_y, text, SETUP_WHITE, SETUP_BLACK);
    Shwo_TVContentOnHDSurface();
}

void network_in_use_notice(int y) {
    // The 32-pixel font: the line is longer than the box holds in the 48-pixel one.
    const char* text = setting_unsaved_in_use_text();
    MTBox(80, y, 639, y + 55, SETUP_RED);
    // At 16 pixels a byte, 30 bytes begin at 360 - 240 = 120. Longer lines are held at 84, just
    // inside the box.
    setup_text32(std::max(84, 360 - 8 * (int)strlen(text)), y + 12, SETUP_WHITE, SETUP_BLACK, text);
    Shwo_TVContentOnHDSurface();
    // Keeps the notice readable before the caller restores or redraws the page.
    BKNI_Sleep(2000);
}

void linked_unsaved_notice(int y) {
    // The link works but its settings were not stored; when they were, nothing is shown.
    if (wifi_link_unsaved()) network_in_use_notice(y);
}

void network_clear_page(void) { MTBox(80, 75, 640, 415, SETUP_PANEL); }

void network_back_to_wifi_item(void) {
    // Set before the page is drawn: a previous page of 8 is what makes setup_network_draw choose
    // the Wi-Fi item.
    SetupPageFlag = 8;
    Show_SystemBasicSetting_Menu(5);
    // Gives the keys back to the two items once the list or the passphrase page is left.
    SetupIChoiceCountSub = 0;
}

void Show_ApNetSetting_Menu_Message(int mode) {
    MTBox(420, 140, 636, 195, SETUP_PANEL);
    MTBox(80, 195, 636, 250, SETUP_PANEL);
    const bool present = dongle();
    char state[80];
    const char* name;
    // The name shows the role that is set, and the state under it what the radio is doing. An
    // access point reads as running only when wlan0 is in mode 1 and the adapter is there.
    if (g_basic_setting.RT62_onoff_flag == 1) {
        name = WifiMsg[1];
        if (wlan0_mode == 1 && present)
            snprintf(state, sizeof state, "%s:%s", WifiMsg[3], SetupValue3[g_basic_setting.WifiPasswdFlag ? 1 : 0]);
        else
            snprintf(state, sizeof state, "%s", WifiMsg[2]);
    } else {
        name = WifiMsg[0];
        // Room for a network name of 32 bytes and the terminator.
        char linked[33];
        if (wifi_client_linked_name(linked))
            snprintf(state, sizeof state, "%s:%s", WifiMsg[10], linked);
        else
            snprintf(state, sizeof state, "%s", WifiMsg[11]);
    }
    setup_text48(420, 140, present ? SETUP_WHITE : SETUP_GREY, SETUP_BLACK, name);
    setup_text32(120, 195, SETUP_GREY, SETUP_BLACK, state);
    // Mode 1 refreshes just the role and its state, and leaves the hints below as they are.
    if (mode == 1) return;
    if (english()) {
        if (present) {
            // The small font is needed here: the 33 bytes of the second line take 528 pixels,
            // while the large font would need 792 of the panel's 560.
            centred(305, "Press Left/Right key to select", SETUP_YELLOW, SETUP_BLACK, true);
            centred(342, "Wirless router/WLAN card mode and", SETUP_YELLOW, SETUP_BLACK, true);
            centred(379, "Press enter key to enter setup", SETUP_YELLOW, SETUP_BLACK, true);
        } else {
            centred(379, "Enter key to enter setup", SETUP_YELLOW, SETUP_BLACK, true);
        }
    } else if (present) {
        centred(305, WifiMsg[13], SETUP_YELLOW, SETUP_BLACK);
        centred(360, WifiMsg[14], SETUP_YELLOW, SETUP_BLACK);
    } else {
        centred(360, WifiMsg[15], SETUP_YELLOW, SETUP_BLACK);
    }
}

void setup_network_draw(int previous) {
    const bool wifi = previous == 8;
    setup_item(1, 120, System_BasicSetingMenu[20], wifi ? ItemLook::Chosen : ItemLook::Normal);
    setup_text48(120, 250, wifi ? SETUP_WHITE : SETUP_BLUE, wifi ? SETUP_BLACK : SETUP_WHITE, "*:IP->");
    if (wifi)
        Show_ApNetSetting_Menu_Message(0);
    else
        ip_hint();
    // Needed when the address item is chosen, since ip_hint draws no role or state. Mode 1 keeps
    // it from replacing the address hint.
    Show_ApNetSetting_Menu_Message(1);
    // Typing starts from the address in use, so delete and the digits change that address.
    snprintf(g_palm_Ip, sizeof g_palm_Ip, "%s", host_ip);
    setup_text48(264, 250, SETUP_WHITE, SETUP_BLACK, host_ip);
    // A negative cursor leaves the choice to the page come from: page 8 gives the Wi-Fi item,
    // another page the address item. With any other cursor the Wi-Fi item is taken.
    if (SetupIChoiceCount < 0) SetupIChoiceCount = wifi ? WIFI_ITEM : IP_ITEM;
    else SetupIChoiceCount = WIFI_ITEM;
    g_ip_edited = false;
}

void Search_Essid(void) {
    network_notice(250, 250, WifiMsg[8]);
    // Must come before read_groups, which reads the list from the scan file.
    wifi_scan();
    bool ok;
    std::vector<Group> groups = read_groups(&ok);
    if (!ok) {
        DPRINTF(1, "open /mnt/wifi/essidlist.txt fail");
        return;
    }
    g_essid_toal = (char)groups.size();
    network_clear_page();
    // From here the keys go to the list, and NetFlag at 0 keeps them from the keyboard.
    SetupIChoiceCountSub = 1;
    NetFlag = 0;
    Show_NetSetting_Menu_Message(0);
}

void Show_NetSetting_Menu_Message(int index) {
    g_essid_index = (char)index;
    setup_title(WifiMsg[18]);
    // An empty scan reads as its one page, saying that no network was found.
    const int total = (unsigned char)g_essid_toal;
    char page[16];
    // With 12 networks and index 7 this reads "2/3".
    snprintf(page, sizeof page, "%d/%d", index / 5 + 1, total == 0 ? 1 : (total + 4) / 5);
    MTBox(580, 95, 580 + 24 * (int)strlen(page) / 2 + 24, 127, SETUP_PANEL);
    setup_text32(580, 95, SETUP_BLUE, SETUP_WHITE, page);
    setup_text32(120, 140, SETUP_WHITE, SETUP_BLACK,
                 english() ? "ESSID               Signal level" : "网络名称               信号强度");
    bool ok;
    // The file is read again for each drawing, while the total stays the one counted by
    // Search_Essid.
    std::vector<Group> groups = read_groups(&ok);
    if (total == 0) {
        std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
        essid_buf[0] = '\0';  // OK then links nothing
        setup_text32(120, 185, SETUP_YELLOW, SETUP_BLACK, WifiMsg[20]);
    }
    // The first network of the page: index 7 gives 5. g runs through the file's networks and r
    // through the rows drawn, so a hidden network takes no row.
    size_t g = (size_t)(index / 5) * 5;
    for (int r = 0; r < 5 && g < groups.size(); g++) {
        if (groups[g].name.empty()) continue;  // hidden
        const int y = 185 + 45 * r;
        const bool chosen = r == index % 5;
        setup_text32(120, y, chosen ? SETUP_BLUE : SETUP_WHITE, chosen ? SETUP_WHITE : SETUP_BLACK, groups[g].name.c_str());
        if (chosen) {
            std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
            // The highlighted name becomes the target of OK: choose_network and the password
            // keyboard both work from essid_buf.
            snprintf(essid_buf, sizeof essid_buf, "%s", groups[g].name.c_str());
        }
        // Levels 1 to 5 are pictures 4 to 8: a signal of 45 is level 3 and shows picture 6.
        // Picture 3 is the lock drawn below.
        ShowPictrueInTv(signal_level(atoi(groups[g].signal.c_str())) + 3, 32, 32, 528, y);
        if (groups[g].encryption.rfind("on", 0) == 0) ShowPictrueInTv(3, 16, 16, 560, y + 16);
        r++;
    }
    Shwo_TVContentOnHDSurface();
}

void Show_ApSetting_Menu_Message(int mode) {
    // Mode 1 opens the page and loads the stored passphrase; mode 0 redraws just the switch and
    // the hints, so digits typed so far are kept.
    if (mode == 1) {
        setup_title(WifiMsg[4]);
        setup_text48(120, 140, SETUP_BLUE, SETUP_WHITE, WifiMsg[5]);
        char pass[9] = {};
        unsigned char on = 0;
        // When nothing can be read, the passphrase and its backup keep their present values.
        if (wifi_read_ap_passphrase(pass, &on)) {
            memcpy(g_wifi_passwd, pass, sizeof pass);
            memcpy(g_wifi_passwd_bak, pass, sizeof pass);
            wifi_Passwdflag_bak = on;
        }
    }
    MTBox(444, 140, 636, 195, SETUP_PANEL);
    const char* hint;
    if (g_basic_setting.WifiPasswdFlag == 0) {
        setup_text48(444, 140, SETUP_WHITE, SETUP_BLACK, SetupValue3[0]);
        hint = WifiMsg[16];
    } else {
        setup_text48(420, 140, SETUP_WHITE, SETUP_BLACK, std::string(strlen(g_wifi_passwd), '*').c_str());
        hint = WifiMsg[6];
    }
    MTBox(80, 305, 636, 415, SETUP_PANEL);
    centred(305, hint, SETUP_YELLOW, SETUP_BLACK, english());
    centred(360, WifiMsg[7], SETUP_YELLOW, SETUP_BLACK, english());
    Shwo_TVContentOnHDSurface();
}

// Sends a key to the part that is open, the inner pages before the two items. False hands the key
// back to the caller, which happens for Back and the page keys on either item.
bool setup_network_block(char key) {
    if (SetupIChoiceCountSub == 2) {
        passphrase_key(key);
        return true;
    }
    if (SetupIChoiceCountSub == 1) {
        if (NetFlag == 1) network_keyboard_key(key);
        else list_key(key);
        return true;
    }
    const bool page_key = key == BASIC_KEY_NEXT_PAGE || key == BASIC_KEY_PREV_PAGE;
    if (SetupIChoiceCount == IP_ITEM) {
        if (key == KEY_BACK || page_key) {
            // Back and the page keys leave the item too, so a typed address is applied before the
            // caller acts on the key.
            apply_typed_address();
            return false;
        }
        if (key == BASIC_KEY_UP) {
            choose_wifi_item();
        } else if (key == BASIC_KEY_DOWN) {
            // Applied before the cursor moves on and another page is drawn over the address line.
            apply_typed_address();
            SetupIChoiceCount = 1;
            Show_SystemBasicSetting_Menu(1);
        } else {
            ip_key(key);
        }
        return true;
    }
    if (key == KEY_BACK || page_key) return false;
    wifi_item_key(key);
    return true;
}

void setup_network_list_key(char key) { setup_network_block(key); }
void setup_network_arrow(char key) { setup_network_block(key); }

void setup_network_apply_access_point(void) {
    if (g_basic_setting.RT62_onoff_flag != 1 || !dongle()) return;
    // The settings are applied first whatever the mode, so the order of the two tests matters.
    // When that returns false and wlan0 is already an access point, it is left running without a
    // restart.
    if (!wifi_apply_ap_settings_tv() && wlan0_mode == 1) return;
    network_notice(250, 250, WifiMsg[17]);
    wifi_switch_to_access_point(false);
}
