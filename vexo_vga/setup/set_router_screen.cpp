// The access-point screen: the access point's name, the passphrase switch and an 8-digit
// passphrase, written to the access point's configuration by confirm (or, for the switch
// turned off, when the screen is left).
#include <cstring>
#include <string>

#include "core/settings/settings_store.h"
#include "platform/host/bkni.h"
#include "core/drives/drives.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/wifi_link.h"
#include "vexo_vga/setup/network_screens.h"
#include "vexo_vga/setup/setup_tab.h"

namespace {
// Edits the access point's passphrase switch and an 8-digit passphrase in the screen's record,
// then writes both through save. The old_ fields hold what the configuration file is taken to
// contain, while pswd and pswd_switch hold what the operator wants. Entry reads the file into the
// old_ fields, key presses change the wanted values, and save_route_setting applies them and reads
// the file back to judge the result. Confirm works only with the switch on, so a switch turned off
// is written by the exit call instead.
constexpr int KEY_DEL = 10, KEY_DEL_ALL = 11, KEY_CONFIRM = 12, KEY_COUNT = 13;
constexpr size_t PSWD_DIGITS = 8;

set_router_stru* record_of(void* para) { return *static_cast<set_router_stru**>(para); }

pic_button_stru* key(set_router_stru* s, int i) {
    if (i < 10) return &s->digit[i];
    // The order has to match KEY_DEL to KEY_CONFIRM, since i - 10 is the index here.
    pic_button_stru* others[3] = {&s->del, &s->del_all, &s->confirm};
    return others[i - 10];
}

label_stru* labels(set_router_stru* s, int i) {
    label_stru* all[3] = {&s->pswd_label, &s->tip_label, &s->route_name};
    return all[i];
}

void free_widgets(set_router_stru* s) {
    for (int i = 0; i < 3; i++) deinit_label(labels(s, i));
    for (int i = 0; i < KEY_COUNT; i++) destroy_pic_button_surface_no_src(key(s, i));
    deinit_switch_no_src(&s->route_switch);
    destroy_pic_button_surface_no_src(&s->back);
    setup_tab_top_free(&s->bg_pic, &s->head_tabbar, &s->exit);
}

int read_widgets(set_router_stru* s, FILE* fp) {
    if (setup_tab_top_read(&s->bg_pic, &s->head_tabbar, &s->exit, fp, VGA_SETUP_SUB_SYS_SETUP) != 0) return -1;
    if (setup_read_buttons(&s->back, 1, fp, &s->bg_pic) != 0) return -1;
    Rect origin = s->bg_pic.scr_area;
    // The switch widget starts in the record's state, so pswd_switch has to be set before the skin
    // is read.
    const switch_state state = s->pswd_switch != 0 ? SWITCH_STATE_ON : SWITCH_STATE_OFF;
    if (init_switch_style1(&s->route_switch, fp, s->bg_pic.sur, &origin, state) != 0) return -1;
    for (int i = 0; i < 3; i++)
        if (init_label_style1(labels(s, i), fp, s->bg_pic.sur, &origin) != 0) return -1;
    s->pswd_label.shows_tail = 1;  // the stars of a long password: the last typed show
    return setup_read_buttons(s->digit, 10, fp, &s->bg_pic) == 0 && setup_read_buttons(&s->del, 1, fp, &s->bg_pic) == 0 &&
                   setup_read_buttons(&s->del_all, 1, fp, &s->bg_pic) == 0 &&
                   setup_read_buttons(&s->confirm, 1, fp, &s->bg_pic) == 0
               ? 0
               : -1;
}

// The typed passphrase is never shown: one '*' a digit.
void show_stars(set_router_stru* s) {
    std::string stars(strlen(s->pswd), '*');
    reset_and_draw_label_text(&s->pswd_label, stars.data());
}

void clear_pswd(set_router_stru* s) {
    memset(s->pswd, 0, sizeof s->pswd);
    show_stars(s);
}

void name_text(char* out, size_t n) {
    // The name ends in the last four characters of SN: with 12 characters the copy starts at
    // offset 8. A shorter SN is used whole, and the test keeps the unsigned sn - 4 from wrapping.
    const size_t sn = strlen(SN);
    if (wlan0_mode == 1 && wlan_exist_flag)
        snprintf(out, n, "%s:ZQ-F47_%.4s", g_SetupData.Language == '2' ? "WIFI turning on" : "已启动WIFI",
                 SN + (sn > 4 ? sn - 4 : 0));
    else
        snprintf(out, n, "WIFI %s", WifiMsg[2]);
}

// What the page says when the change did not reach its files, or null when it did: the route's
// own file not written is a change not made; the basic settings not written keep the switch's
// state in use until the restart.
const char* save(set_router_stru* s) {
    // Both saves run even if the first fails. The route comes first because a failure there puts
    // the file's real state into g_basic_setting, which the second save should then find.
    const bool route = save_route_setting(s) == 0;
    const bool basic = Save_BasicSetting() == 0;
    if (!route) return setting_unsaved_text();
    return basic ? nullptr : setting_unsaved_in_use_text();
}

void use_key(set_router_stru* s, int i) {
    const size_t n = strlen(s->pswd);
    if (i < 10) {
        // Digits count only with the switch on, and a ninth is ignored. Both delete keys work in
        // either state.
        if (s->pswd_switch == 1 && n < PSWD_DIGITS) {
            s->pswd[n] = (char)('0' + i);
            s->pswd[n + 1] = '\0';
            show_stars(s);
        }
    } else if (i == KEY_DEL) {
        if (n > 0) {
            s->pswd[n - 1] = '\0';
            show_stars(s);
        }
    } else if (i == KEY_DEL_ALL) {
        clear_pswd(s);
    } else if (s->pswd_switch == 1 && n == PSWD_DIGITS) {
        // Reached only with the switch on and all eight digits typed; otherwise confirm does
        // nothing. The tip is drawn first because save runs to its end within this call.
        reset_and_draw_label_text(&s->tip_label, const_cast<char*>(SaveAllSettingInfoMsg[0]));
        if (const char* unsaved = save(s)) {
            reset_and_draw_label_text(&s->tip_label, const_cast<char*>(unsaved));
            // Holds the screen for 1.5 seconds so that the message can be read before the label is
            // disabled.
            BKNI_Sleep(1500);
        }
        disable_label(&s->tip_label);
        // The typed digits go whether or not the save worked; another try means typing them again.
        clear_pswd(s);
    }
}
}  // namespace

void init_set_router_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_set_router_entry, vga_set_router_exit, vga_set_router_action, nullptr,
                       SCREEN_ID_SETUP_SET_ROUTER, nullptr};
}

// Fills both outputs in either case: a failed read gives an empty passphrase, switch 0 and -1. The
// caller's buffer must hold at least 9 bytes, as the whole local array is copied.
int read_route_setting(char* pswd, unsigned char* pswd_switch) {
    char passphrase[9] = {};
    unsigned char on = 0;
    bool read;
    {
        // The lock covers only the read into local variables; the caller's memory is filled after
        // it is released.
        std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
        read = wifi_read_ap_passphrase(passphrase, &on);
    }
    if (!read) {
        pswd[0] = '\0';
        *pswd_switch = 0;
        return -1;
    }
    memcpy(pswd, passphrase, sizeof passphrase);
    pswd[8] = '\0';
    *pswd_switch = on != 0 ? 1 : 0;
    return 0;
}

int save_route_setting(void* para_ptr) {
    auto* s = static_cast<set_router_stru*>(para_ptr);
    // The wanted values are copied before the apply call, which is handed the record's own fields,
    // so the comparison below doesn't depend on what happens to them there.
    const unsigned char want_on = s->pswd_switch;
    char want[sizeof s->pswd];
    memcpy(want, s->pswd, sizeof want);
    want[sizeof want - 1] = '\0';
    // Only a full set of eight digits counts as a new passphrase. After the switch is turned off
    // the text is empty, so the check below compares the switch state alone.
    const bool new_pswd = strlen(want) == PSWD_DIGITS && strspn(want, "0123456789") == PSWD_DIGITS;
    wifi_apply_ap_settings_touch(s->pswd_switch, s->pswd, &s->old_pswd_switch, s->old_pswd);
    // The tools that edit the file say nothing of what it holds after them: the file read back is
    // the result.
    char held[9];
    unsigned char on = 0;
    const bool read = read_route_setting(held, &on) == 0;
    // A failed read is a failure even when "off" was wanted, although on is 0 then too.
    if (read && on == want_on && (!new_pswd || strcmp(held, want) == 0)) return 0;
    DPRINTF(1, "the access point's settings not written: %s holds %s", "/mnt/wifi/hostapd.conf",
            !read ? "no passphrase line" : on != want_on ? "the old state" : "another passphrase");
    // What the screen and the settings take for the file's state is what it holds.
    s->old_pswd_switch = on;
    memcpy(s->old_pswd, held, sizeof s->old_pswd);
    // Keeps the basic settings in step with the file: if "on" was wanted but the file still says
    // off, 0 goes in here before save calls Save_BasicSetting.
    g_basic_setting.WifiPasswdFlag = on;
    wifi_Passwdflag_bak = on;
    return -1;
}

int vga_set_router_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void*) {
    if (flag != SCR_ENTRY_NEW_FLAG && flag != SCR_ENTRY_POP_FLAG) return 0;
    auto* s = static_cast<set_router_stru*>(setup_record(flag, para, sizeof(set_router_stru)));
    if (s == nullptr) return -1;
    if (flag == SCR_ENTRY_NEW_FLAG) {
        // The result can be ignored, since a failed read leaves an empty passphrase and the switch
        // off. The stored passphrase goes to old_pswd only, so the stars on the screen stand for
        // typed digits. The pop flag skips this block and keeps a switch change not yet saved.
        read_route_setting(s->old_pswd, &s->old_pswd_switch);
        s->pswd_switch = s->old_pswd_switch;
        for (int i = 0; i < 3; i++) create_label(labels(s, i));
    }
    FILE* fp = setup_skin_open("route_setting.pcx");
    if (fp == nullptr) return -1;
    const int read = read_widgets(s, fp);
    fclose(fp);
    if (read != 0) {
        free_widgets(s);
        s->bg_pic = pic_stru{};
        return -1;
    }
    // Built from pswd again because the label must match the digits the record still holds.
    std::string stars(strlen(s->pswd), '*');
    set_label_text(&s->pswd_label, stars.data());
    enable_label(&s->pswd_label);
    char name[64];
    name_text(name, sizeof name);
    set_label_text(&s->route_name, name);
    enable_label(&s->route_name);
    vga_draw_set_router(s);
    return 0;
}

int vga_set_router_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    set_router_stru* s = record_of(para);
    if (s == nullptr) return 0;
    if (setup_frees_widgets(flag)) {
        free_widgets(s);
        // Saves only the change from on to off. A switch turned on but never confirmed is dropped,
        // as there is no confirmed passphrase for it. The widgets are already freed, so a failure
        // is logged and not shown.
        if (s->pswd_switch == 0 && s->old_pswd_switch == 1 && save(s) != nullptr)
            DPRINTF(1, "the access point's switch turned off: its settings not all written");
    }
    if (flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_POP_ONLY_FLAG)
        for (int i = 0; i < 3; i++) destory_label(labels(s, i));
    // Has to follow the save and the label cleanup, which both still use the record.
    setup_free_record(flag, para);
    return 0;
}

void vga_draw_set_router(void* para_ptr) {
    auto* s = static_cast<set_router_stru*>(para_ptr);
    if (s->bg_pic.sur == nullptr) return;
    setup_tab_top_draw(&s->bg_pic, &s->head_tabbar, &s->exit);
    if (s->route_switch.draw_func != nullptr) s->route_switch.draw_func(&s->route_switch);
    for (int i = 0; i < 3; i++)
        if (labels(s, i)->draw_func != nullptr) labels(s, i)->draw_func(labels(s, i));
    setup_draw_buttons(s->digit, 10);
    for (pic_button_stru* b : {&s->back, &s->del, &s->del_all, &s->confirm}) setup_draw_buttons(b, 1);
}

int vga_set_router_action(void* para, int flag) {
    set_router_stru* s = record_of(para);
    const bool has_widgets = s != nullptr && s->bg_pic.sur != nullptr;
    if (setup_skinless_release(has_widgets, flag, SCREEN_ID_SETUP_SET_ROUTER)) return 1;
    if (!has_widgets) return 0;
    if (setup_screen_left(&s->exit, &s->back, &s->head_tabbar, flag)) return 1;
    if (switch_action(&s->route_switch, flag) == 1) {
        // Changes the wanted state only; nothing is written to the file here.
        s->pswd_switch = s->route_switch.state == SWITCH_STATE_ON ? 1 : 0;
        // Drops digits typed so far, so that turning the switch on again starts with an empty
        // passphrase.
        if (s->pswd_switch == 0) clear_pswd(s);
        return 1;
    }
    int clicked = -1;
    // Each key is given the event, even after a click was found, because the button call comes
    // before the clicked test.
    for (int i = 0; i < KEY_COUNT; i++)
        if (pic_button_action(key(s, i), flag) == 1 && clicked < 0) clicked = i;
    if (clicked < 0) return 0;
    use_key(s, clicked);
    return 1;
}
