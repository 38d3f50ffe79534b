// The system settings tab: the switches, bars and rows over the two settings records and the
// system volume, the wireless mode change, the sub-screen buttons, and the peripheral
// confirmation dialog.
#include "vexo_vga/setup/system_setup_tab.h"

#include <cstring>

#include "core/drives/drives.h"
#include "core/log/vexo_debug.h"
#include "core/settings/settings_store.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "net/ftp_server.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/wifi_link.h"
#include "vexo_vga/setup/machine_info_screen.h"
#include "vexo_vga/setup/screen_calibration_screen.h"
#include "vexo_vga/setup/set_time_screen.h"

namespace {
// Taps change the two settings records in memory at once, and deinit writes them to storage; the
// system volume is the exception, kept as a copy in the tab until then. Init rebuilds every widget
// from those values, reading the skin as one sequential stream, so the order of the widget tables
// matters. A language change runs deinit and init in place. A peripheral choice is only parked in
// peripheral_bak, the one field that survives the wipes, until the dialog's answer arrives as pop
// data and init applies it. A tab without a background surface neither draws nor handles widgets.
constexpr int SWITCH_COUNT = 6, ROW_COUNT = 4, BUTTON_COUNT = 7, LABEL_COUNT = 3;
// How long the tab says that its settings were not saved before it goes.
constexpr unsigned UNSAVED_NOTICE_MS = 1500;

// The switches in field order, each with its toggle rule.
switch_stru* switch_of(system_setup_stru* t, int i) {
    // The skin records, switch_on and toggle all follow this order. If one of them moves alone, a
    // switch shows one setting and changes another.
    switch_stru* all[SWITCH_COUNT] = {&t->singer_pic, &t->volume, &t->next_song, &t->cloud_to_local, &t->score, &t->wechat};
    return all[i];
}

// A character switch: '0' is off; a toggle turns '0' into '1' and anything else into '0'.
void toggle_char(char& field) { field = field == '0' ? '1' : '0'; }
// A number switch: 0 is off; a toggle turns 0 into on and anything else into 0.
void toggle_number(unsigned char& field, unsigned char on) { setting_store(field, (unsigned char)(field == 0 ? on : 0)); }

// The first three settings are characters compared with '0', the others numbers compared with 0. A
// character field holding a zero byte therefore shows as on, and a tap then turns it into '0'.
bool switch_on(int i) {
    const SYSTME_BASICSETTING& b = g_basic_setting;
    switch (i) {
    case 0: return b.SingerPixFlag != '0';
    case 1: return b.Internal_Vol != '0';
    case 2: return b.nextsonghint != '0';
    case 3: return b.CloudAddLocalFlag != 0;
    case 4: return b.ScoreOn != 0;
    default: return b.wechat != 0;
    }
}

void toggle(int i) {
    SYSTME_BASICSETTING& b = g_basic_setting;
    switch (i) {
    case 0: toggle_char(b.SingerPixFlag); break;
    case 1: toggle_char(b.Internal_Vol); break;
    case 2:
        toggle_char(b.nextsonghint);
        // This setting is held in both records, so the copy keeps them equal after each tap.
        setting_store(g_SetupData.VGA_ShowMsg, b.nextsonghint);
        break;
    case 3:
        toggle_number(b.CloudAddLocalFlag, 1);
        // Raised on every toggle of this switch, when it goes off as well as when it goes on.
        Cloud_Go_To_Home_Flag = 1;
        break;
    case 4: toggle_number(b.ScoreOn, 1); break;
    // On is stored as 2 here, not 1; switch_on accepts anything but 0.
    default: toggle_number(b.wechat, 2); break;
    }
}

// The choice rows in reading order.
tabbar_stru* row(system_setup_stru* t, int i) {
    // The skin's row records come in this order, and the ROW_ constants and ROW_OPTIONS are
    // indexed the same way.
    tabbar_stru* all[ROW_COUNT] = {&t->lang, &t->peripheral, &t->search, &t->wireless_opt};
    return all[i];
}
constexpr int ROW_LANG = 0, ROW_PERIPHERAL = 1, ROW_SEARCH = 2, ROW_WIRELESS = 3;
constexpr int ROW_OPTIONS[ROW_COUNT] = {3, 4, 2, 2};

int lang_option() {
    const char l = g_SetupData.Language;
    // Anything but '0' and '1' counts as English, so an unexpected byte still selects an option.
    return l == '0' ? SYS_SETUP_LANG_CHS : l == '1' ? SYS_SETUP_LANG_CHT : SYS_SETUP_LANG_ENGLISH;
}
// Gives the option a row starts on, taken from the settings as they are at that moment. A stored
// peripheral of '2' gives option 2.
int row_option(int i) {
    switch (i) {
    case ROW_LANG: return lang_option();
    case ROW_PERIPHERAL: return g_basic_setting.peripheral_device - '0';
    case ROW_SEARCH: return g_basic_setting.SearchSong != 0 ? 1 : 0;
    default:
        // Without a dongle the row starts with -1, meaning no option, whatever mode is stored.
        if (!wlan_exist_flag) return -1;
        return g_basic_setting.RT62_onoff_flag != 0 ? 1 : 0;
    }
}

// The sub-screen buttons in reading order; set_time comes last in the skin, after the labels.
pic_button_stru* button(system_setup_stru* t, int i) {
    // The screens table in button_action uses the same indexes, so both must change together.
    pic_button_stru* all[BUTTON_COUNT] = {&t->screen_calibration, &t->update_program, &t->machine_info, &t->tv_ouput,
                                          &t->wireless_set,       &t->ip_set,         &t->set_time};
    return all[i];
}
constexpr int BUTTON_WIRELESS = 4, BUTTON_IP = 5;

label_stru* label(system_setup_stru* t, int i) {
    label_stru* all[LABEL_COUNT] = {&t->output_label, &t->ip_label, &t->tip_label};
    return all[i];
}

// Frees what a read made; the widgets never made are zero and free nothing.
void free_widgets(system_setup_stru* t) {
    for (int i = 0; i < LABEL_COUNT; i++) {
        disable_label(label(t, i));
        destory_label(label(t, i));
        deinit_label(label(t, i));
    }
    for (int i = 0; i < BUTTON_COUNT; i++) destroy_pic_button_surface_no_src(button(t, i));
    deinit_integer_bar_no_src(&t->sys_vol);
    deinit_integer_bar_no_src(&t->score_bar);
    for (int i = 0; i < SWITCH_COUNT; i++) deinit_switch_no_src(switch_of(t, i));
    for (int i = 0; i < ROW_COUNT; i++) deinit_tabbar_no_src(row(t, i));
    // The background goes with the head bar and exit button at the very end, since the widgets
    // above were built against it.
    setup_tab_top_free(&t->bg_pic, &t->head_tabbar, &t->exit);
}

int read_row(system_setup_stru* t, int i, FILE* fp) {
    Rect origin = t->bg_pic.scr_area;
    tabbar_stru* r = row(t, i);
    // The current option is fixed here from the settings, so a setting that changes later does not
    // move the row by itself.
    if (init_tabbar_style1(r, fp, t->bg_pic.sur, &origin, ROW_OPTIONS[i], row_option(i)) != 0) return -1;
    r->draw_opt_fuc = draw_tabbar_opt_style1;
    return 0;
}

// Reads the records after the language row (the peripheral may change in between).
int read_rest(system_setup_stru* t, FILE* fp) {
    // The order is rows, switches, two bars, six buttons, labels, then set_time; each reader
    // starts where the last one stopped. The first failure returns and leaves the freeing to init.
    Rect origin = t->bg_pic.scr_area;
    for (int i = ROW_PERIPHERAL; i < ROW_COUNT; i++)
        if (read_row(t, i, fp) != 0) return -1;
    for (int i = 0; i < SWITCH_COUNT; i++)
        if (init_switch_style1(switch_of(t, i), fp, t->bg_pic.sur, &origin,
                               switch_on(i) ? SWITCH_STATE_ON : SWITCH_STATE_OFF) != 0)
            return -1;
    if (init_integer_bar_style1(&t->sys_vol, fp, t->bg_pic.sur, &origin, t->sys_volume, 5, 0, 100) != 0) return -1;
    if (init_integer_bar_style1(&t->score_bar, fp, t->bg_pic.sur, &origin, g_basic_setting.BaseScore, 5, 0, 75) != 0)
        return -1;
    for (int i = 0; i < BUTTON_COUNT - 1; i++)
        if (setup_read_buttons(button(t, i), 1, fp, &t->bg_pic) != 0) return -1;
    for (int i = 0; i < LABEL_COUNT; i++)
        if (init_label_style1(label(t, i), fp, t->bg_pic.sur, &origin) != 0) return -1;
    return setup_read_buttons(&t->set_time, 1, fp, &t->bg_pic);
}

void apply_peripheral(system_setup_stru* t) {
    // The option index becomes a digit, so a parked 3 is stored as '3'. The record is changed
    // before Vexo_SetBoud is called.
    g_basic_setting.peripheral_device = (char)('0' + t->peripheral_bak);
    Vexo_SetBoud(1);
}

int read_widgets(system_setup_stru* t, FILE* fp, int dialog_answer) {
    if (setup_tab_top_read(&t->bg_pic, &t->head_tabbar, &t->exit, fp, VGA_SETUP_SUB_SYS_SETUP) != 0) return -1;
    if (read_row(t, ROW_LANG, fp) != 0) return -1;
    // Only answer 1 applies the parked choice, and it must happen before read_rest builds the
    // peripheral row from the record. After a cancel the record is unchanged, so the rebuilt row
    // is back on the old option.
    if (dialog_answer == 1) apply_peripheral(t);
    return read_rest(t, fp);
}

void set_label(label_stru* l, const char* text) { reset_and_draw_label_text(l, const_cast<char*>(text)); }

void push(void (*fill)(screen_stru*)) {
    screen_stru scr{};
    fill(&scr);
    screen_push(&scr, nullptr);
}

// The screen of the wireless mode in force: the Wi-Fi networks for the card, else the access point.
void push_wireless_screen() {
    push(g_basic_setting.RT62_onoff_flag == SYS_SETUP_WIRELESS_MODE_WLAN_CARD ? init_select_wifi_screen_para
                                                                              : init_set_router_screen_para);
}

// Each command waits for the command server, so the tab blocks until the change is done.
void change_wireless_mode(system_setup_stru* t, int mode) {
    g_basic_setting.RT62_onoff_flag = (unsigned char)mode;
    // The tip has to be drawn before the command starts, because this thread draws nothing more
    // until the command returns.
    set_label(&t->tip_label, setup_umsg[5]);
    if (mode == SYS_SETUP_WIRELESS_MODE_WLAN_CARD && wlan0_mode != 2) Auto_Link();
    else wifi_switch_to_access_point(true);
    disable_label(&t->tip_label);
}

void change_language(system_setup_stru* t, int option) {
    const char digit = (char)('0' + option);
    // Option 1 becomes the digit '1' in both records and the index 1 below.
    g_SetupData.Language = digit;
    g_basic_setting.system_language = digit;
    // Deinit comes after the records are changed, so it stores the new language, and before the
    // messages are switched. Init then rebuilds the widgets and their texts with the new table in
    // force.
    deinit_system_setup_sub_screen(t);
    g_Language_Index = digit - '0';
    Change_Message();
    init_system_setup_sub_screen(t, nullptr);
}

// The rows' choices; true when the event was used.
bool row_action(system_setup_stru* t, int event) {
    int before = 0;
    // The wireless row is not handled here; button_action offers it the event after the buttons.
    const int lang = tabbar_action(&t->lang, event, &before);
    if (lang >= 0) {
        // The widgets are freed and built anew inside this call, so the event must count as used
        // and not reach the new ones.
        change_language(t, lang);
        return true;
    }
    const int peripheral = tabbar_action(&t->peripheral, event, &before);
    if (peripheral >= 0) {
        // The choice is parked, not applied: the setting stays as it was until init receives the
        // dialog's confirmation.
        t->peripheral_bak = (unsigned char)peripheral;
        push(init_peripheral_confirm_cancel_screen_para);
        return true;
    }
    const int search = tabbar_action(&t->search, event, &before);
    if (search >= 0) {
        g_basic_setting.SearchSong = (unsigned char)search;
        return true;
    }
    return false;
}

bool button_action(system_setup_stru* t, int event) {
    int clicked = -1;
    for (int i = 0; i < BUTTON_COUNT; i++) {
        // Without a dongle the Wi-Fi button is dead.
        if (i == BUTTON_WIRELESS && !wlan_exist_flag) continue;
        // Every live button sees the event, and the first click in reading order wins.
        if (pic_button_action(button(t, i), event) == 1 && clicked < 0) clicked = i;
    }
    // The wireless row gets the event only when no button was clicked and a dongle is present.
    if (clicked < 0 && wlan_exist_flag) {
        int before = 0;
        const int mode = tabbar_action(&t->wireless_opt, event, &before);
        if (mode >= 0) {
            // The mode is changed first, because push_wireless_screen chooses its screen from the
            // stored mode.
            change_wireless_mode(t, mode);
            push_wireless_screen();
            return true;
        }
    }
    // Indexed like button(). The wireless entry is null because its screen depends on the mode,
    // and the test for BUTTON_WIRELESS below keeps that null from being called.
    static void (*const screens[BUTTON_COUNT])(screen_stru*) = {
        init_screen_calibration_screen_para, init_update_program_screen_para, init_machine_info_screen_para,
        init_tv_output_screen_para,          nullptr,                         init_set_ip_screen_para,
        init_set_time_screen_para};
    if (clicked < 0) return false;
    if (clicked == BUTTON_WIRELESS) push_wireless_screen();
    else push(screens[clicked]);
    return true;
}
}  // namespace

// Formats 0 to 4 come from the table of the active language and 5 from the language's source
// table; any other number gives an empty text, so the label is simply blank.
const char* sys_setup_tv_format_text(int tv_format) {
    // The active table has no row for the format without an option (5): its sources have.
    if (tv_format >= 0 && tv_format < 5) return TV_video_format[tv_format];
    // Only '2' takes the English source; both Chinese settings share the other one.
    if (tv_format == 5) return g_SetupData.Language == '2' ? eTV_video_format[5] : cTV_video_format[5];
    return "";
}

int init_system_setup_sub_screen(void* para, void* data) {
    auto* t = static_cast<system_setup_stru*>(para);
    t->alloc_flag = 0;
    // Stays 0 for no pop data or for another kind, so only the peripheral dialog can cause a
    // change.
    int answer = 0;
    if (auto* pop = static_cast<setup_home_pop_stru*>(data);
        pop != nullptr && pop->action == SETUP_HOME_POP_DATA_PERIPHERAL_CONFIRM)
        answer = setup_tab_index(pop->para);
    // The answer has been copied out by now. The data is freed whatever its kind, and before
    // anything below can fail.
    setup_free_pop_data(data);
    // Carried across the wipe because the choice was made before the dialog opened and is needed
    // when its answer comes back.
    const unsigned char peripheral_bak = t->peripheral_bak;
    memset(t, 0, sizeof *t);
    t->peripheral_bak = peripheral_bak;
    // Set before the skin is opened, so that a tab without its skin still stores the settings in
    // deinit.
    t->alloc_flag = 1;
    // The volume bar starts from this copy, and deinit writes it back, so it must be set before
    // the widgets are read.
    t->sys_volume = g_SystemVolume;
    FILE* fp = setup_skin_open("sys_setup.pcx");
    if (fp == nullptr) return -1;
    const int read = read_widgets(t, fp, answer);
    fclose(fp);
    if (read != 0) {
        DPRINTF(1, "sys_setup.pcx: a record could not be read");
        free_widgets(t);
        // Clears the half-built widgets, so drawing and action find no surface. The two fields set
        // again below are still needed: with a volume left at 0, deinit would store 0 as the
        // system volume.
        memset(t, 0, sizeof *t);
        t->alloc_flag = 1;
        t->sys_volume = g_SystemVolume;
        return -1;
    }
    draw_system_setup_sub_screen(t);
    // These labels depend on the current state, and setting them draws them, so they follow the
    // page.
    set_label(&t->output_label, sys_setup_tv_format_text(g_basic_setting.TV_format));
    set_label(&t->ip_label, host_ip);
    return 0;
}

int deinit_system_setup_sub_screen(void* para) {
    auto* t = static_cast<system_setup_stru*>(para);
    // A second call without an init in between does nothing; otherwise the wiped record would
    // store a volume of 0.
    if (t->alloc_flag == 0) return 0;
    // The tab's copy must reach the global before save_sys_volume runs.
    g_SystemVolume = t->sys_volume;
    // Each result goes into its own variable, so all three saves are tried even when an earlier
    // one fails. A chain of conditions would stop at the first failure.
    const bool basic = basic_setting_store() == 0, record = Save_Setup(1) == 0, volume = save_sys_volume() == 0;
    if (!(basic && record && volume) && t->bg_pic.sur != nullptr) {
        // Said on the tab before it goes: the changes hold until the machine restarts.
        set_label(&t->tip_label, setting_unsaved_in_use_text());
        // Holds the main thread for 1.5 seconds so the notice can be read before the widgets go.
        BKNI_Sleep(UNSAVED_NOTICE_MS);
        disable_label(&t->tip_label);
    }
    g_org_volume = (uint32_t)g_SystemVolume;
    free_widgets(t);
    // The parked choice outlives the wipe, because opening the dialog must not lose it before the
    // next init.
    const unsigned char peripheral_bak = t->peripheral_bak;
    memset(t, 0, sizeof *t);
    t->peripheral_bak = peripheral_bak;
    return 0;
}

void draw_system_setup_sub_screen(void* para) {
    auto* t = static_cast<system_setup_stru*>(para);
    if (t->bg_pic.sur == nullptr) return;
    setup_tab_top_draw(&t->bg_pic, &t->head_tabbar, &t->exit);
    for (int i = 0; i < SWITCH_COUNT; i++) draw_switch_style1(switch_of(t, i));
    draw_integer_bar_style1(&t->sys_vol);
    draw_integer_bar_style1(&t->score_bar);
    for (int i = 0; i < ROW_COUNT; i++) draw_tabbar(row(t, i));
    for (int i = 0; i < BUTTON_COUNT; i++) setup_draw_buttons(button(t, i), 1);
    for (int i = 0; i < LABEL_COUNT; i++)
        if (label(t, i)->enabled && label(t, i)->draw_func != nullptr) label(t, i)->draw_func(label(t, i));
}

int system_setup_action(void* para, int event, setup_sub_ret_stru* ret) {
    auto* t = static_cast<system_setup_stru*>(para);
    // The head bar and exit button come first; when one is used, ret already tells the home what
    // to do. This tab has no pop-up, hence the null.
    if (setup_tab_top_action(&t->bg_pic, &t->head_tabbar, &t->exit, nullptr, event, ret) == 1) return 1;
    if (t->bg_pic.sur == nullptr) return 0;
    for (int i = 0; i < SWITCH_COUNT; i++)
        if (switch_action(switch_of(t, i), event) == 1) {
            // Changes only the setting; the widget took its own state from switch_on when it was
            // read.
            toggle(i);
            return 1;
        }
    if (integer_bar_action(&t->sys_vol, event) == 1) {
        // Only the tab's copy changes here; the global volume follows in deinit.
        t->sys_volume = t->sys_vol.value;
        return 1;
    }
    if (integer_bar_action(&t->score_bar, event) == 1) {
        // The score goes straight into the record, unlike the volume above, and is stored with it
        // in deinit.
        g_basic_setting.BaseScore = (unsigned char)t->score_bar.value;
        return 1;
    }
    if (row_action(t, event)) return 1;
    return button_action(t, event) ? 1 : 0;
}

// --- the peripheral confirmation dialog ---

void init_peripheral_confirm_cancel_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_peripheral_confirm_entry, vga_confirm_cancel_exit, vga_peripheral_confirm_action, nullptr,
                       SCREEN_ID_SETUP_CONFIRM_CANCEL, nullptr};
}

int vga_peripheral_confirm_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data) {
    char path[192];
    snprintf(path, sizeof path, "%s/peripheral_confirm.pcx", setup_file_path);
    return vga_confirm_cancel_entry(path, flag, para, data);
}

int vga_peripheral_confirm_action(void* para, int event) {
    auto* dialog = *static_cast<confirm_cancel_stru**>(para);
    const bool has_widgets = dialog != nullptr && dialog->bg_pic.sur != nullptr;
    // A dialog without its picture answers the next release with cancel.
    const int answer = has_widgets ? vga_confirm_cancel_action(para, event) : (event == 2 ? 2 : 0);
    // Cancel also sends its answer, and init then rebuilds the tab without applying the choice. If
    // the pop data cannot be allocated, init receives null and treats it the same way, so the
    // choice is dropped. Any other answer keeps the dialog open.
    if (answer == 1 || answer == 2)
        screen_pop(setup_new_pop_data(SETUP_HOME_POP_DATA_PERIPHERAL_CONFIRM, setup_tab_para(answer)));
    return answer;
}
