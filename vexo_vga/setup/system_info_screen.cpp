// The system information screen: the machine's versions and identity, the service key with
// its reset code, and the start of a program update from the cloud; and the dialog that asks
// before the update.
#include <cstring>

#include "core/boot/vexo_flash.h"
#include "core/boot/program_version.h"
#include "core/log/vexo_debug.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "core/vexo_uart.h"
#include "library/disc.h"
#include "net/cloud/version_ask.h"
#include "net/ftp_server.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_random.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/setup_password.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/setup/setup_entry.h"
#include "vexo_vga/setup/setup_home.h"

namespace {
// Entry reads the skin records, draws the page and then fills its labels. After that,
// system_info_action runs on every pass: it ages the pop-up, polls a question that is still out,
// and only then offers the event to the buttons. An update travels from update_clicked, which
// keeps a ticket and a deadline in the record, through check_answer to answer_from_record, which
// ends in a notice, the dialog or the online screen. Confirming the dialog replaces it with the
// online screen. Entry, exit and action receive the address of the record pointer, so each must
// expect a null record.
constexpr Rect POPUP_PLACE = {520, 533, 320, 32};
constexpr unsigned RED = 0xFFFF0000u;
constexpr int BUTTON_COUNT = 4, LABEL_COUNT = 7;
// How long the update button waits for the cloud thread's answer: its request and the step it may
// be in the middle of.
constexpr uint32_t SYSTEM_INFO_ASK_MS = 10000;

setup_system_info_stru* record_of(void* para) { return *static_cast<setup_system_info_stru**>(para); }

// The buttons and labels in reading order.
pic_button_stru* button(setup_system_info_stru* s, int i) {
    // This order is shared by the skin reader, the drawing loop and the case numbers in
    // system_info_action. Moving an entry changes both which skin record a button gets and what
    // its click does.
    pic_button_stru* all[BUTTON_COUNT] = {&s->exit, &s->back, &s->confirm, &s->update};
    return all[i];
}
label_stru* label(setup_system_info_stru* s, int i) {
    // The skin's label records are read in this order, so an entry that moves takes another
    // label's place and style.
    label_stru* all[LABEL_COUNT] = {&s->key_label, &s->ver_label,     &s->hdd_ver_label,   &s->bcm_ver_label,
                                    &s->SN_label,  &s->pic_ver_label, &s->kernel_ver_label};
    return all[i];
}

// Runs on exit and also after a read that stopped half way, when later widgets and the pop-up have
// not been made yet.
void free_widgets(setup_system_info_stru* s) {
    disable_popup_label(&s->pop_label);
    deinit_popup_label(&s->pop_label);
    for (int i = 0; i < LABEL_COUNT; i++) {
        destory_label(label(s, i));
        deinit_label(label(s, i));
    }
    for (int i = 0; i < BUTTON_COUNT; i++) destroy_pic_button_surface_no_src(button(s, i));
    // The background goes last because the buttons and labels were built against it.
    destroy_pic_surface(&s->bg_pic);
}

// The skin is one sequential stream: background, buttons, labels. The first record that fails ends
// the read with -1 and leaves the earlier widgets for the caller to free.
int read_widgets(setup_system_info_stru* s, FILE* fp) {
    if (setup_read_background(&s->bg_pic, fp) != 0) return -1;
    for (int i = 0; i < BUTTON_COUNT; i++)
        if (setup_read_buttons(button(s, i), 1, fp, &s->bg_pic) != 0) return -1;
    Rect origin = s->bg_pic.scr_area;
    for (int i = 0; i < LABEL_COUNT; i++)
        if (init_label_style1(label(s, i), fp, s->bg_pic.sur, &origin) != 0) return -1;
    return 0;
}

void set_label(label_stru* l, const char* text) { reset_and_draw_label_text(l, const_cast<char*>(text)); }

// A new key number, and with it a new reset code for the TV's password page.
void new_service_key(setup_system_info_stru* s) {
    // One number feeds both the label and Cal_RKey, so the key shown and the reset code belong
    // together. It is padded to two places: 7 gives "Key: 7" and 42 gives "Key:42". Each entry
    // that builds the page draws a new one.
    const int r = plat_random_below(100);
    char text[16];
    snprintf(text, sizeof text, "Key:%2d", r);
    set_label(&s->key_label, text);
    // The old code is wiped before the new one is worked out, so nothing of it outlives its key.
    memset(Rpwd, 0, sizeof Rpwd);
    Cal_RKey(r);
}

void fill_labels(setup_system_info_stru* s) {
    char text[64];
    set_label(&s->ver_label, cdrom_model_version());
    // The version and serial fields are printed with their array size as the limit, so a field
    // filled to its last byte without a terminator is not read past its end.
    if (HDD_VER[0] != '\0') snprintf(text, sizeof text, "HD:%.*s", (int)sizeof HDD_VER, HDD_VER);
    else snprintf(text, sizeof text, "HD:???");
    set_label(&s->hdd_ver_label, text);
    snprintf(text, sizeof text, "%.*s", (int)sizeof BCM_Driver_VER, BCM_Driver_VER);
    set_label(&s->bcm_ver_label, text[0] != '\0' ? text : "Driver:???");
    snprintf(text, sizeof text, "S/N:%.*s", (int)sizeof SN, SN);
    set_label(&s->SN_label, text);
    // The marker file only adds a suffix; both formats take the same arguments. A name ABCD with
    // versions 1 and 2 gives "PIC:ABCD-1.2", or "PIC:ABCD-1.2 LX58" when the file exists.
    snprintf(text, sizeof text, plat_exists("/tmp/lx58") ? "PIC:%.4s-%d.%d LX58" : "PIC:%.4s-%d.%d", PIC_NAME,
             (int)g_PICMajorVersion, (int)g_PICMinorVersion);
    set_label(&s->pic_ver_label, text);
    snprintf(text, sizeof text, "Kernel:%.*s", (int)sizeof KernelVersion, KernelVersion);
    set_label(&s->kernel_ver_label, text);
}

void push(void (*fill)(screen_stru*)) {
    screen_stru scr{};
    fill(&scr);
    screen_push(&scr, nullptr);
}

// What the update version record says, once the cloud has just been asked.
void answer_from_record(setup_system_info_stru* s) {
    update_file_version_stru version{};
    // Only equality is tested, so a server version that differs in any way counts as an offer, an
    // older one included. The tests run in order: nothing new, then a download index of 2 or more,
    // then the update flag. A flag already set skips the dialog and goes straight to the online
    // screen.
    if (read_update_version_file(&version) != 0 || strcmp(version.server_version, kvod_program_version) == 0)
        reset_popup_label_enable(&s->pop_label, const_cast<char*>(msg[40]));
    else if (version.download_index >= 2)
        reset_popup_label_enable(&s->pop_label, const_cast<char*>(msg[41]));
    else if (version.update_flag == 0)
        push(init_update_confirm_cancel_screen_para);
    else
        push(init_update_online_screen_para);
}

void say(setup_system_info_stru* s, const char* text) { reset_popup_label_enable(&s->pop_label, const_cast<char*>(text)); }

// The update button asks the cloud thread for the cloud's newest release; the page goes on
// serving taps and shows "acquiring" until the answer (check_answer). Without a working link the
// link's words come at once: the thread takes no step then.
void update_clicked(setup_system_info_stru* s) {
    // A second click while a question is out changes nothing, so the first ticket and its deadline
    // stay in force.
    if (s->asking) return;
    // The flag is loaded once, so the tests and the message index below work on the same value
    // even if another thread changes it meanwhile.
    const char link = Cloud_Server_Link_Flag.load();
    // These two states index the message table directly from entry 43, so their values and the
    // order of those messages must change together.
    if (link == DISK_NO_SPACE || link == DISK_ERROR) return say(s, msg[43 + link]);
    if (link != CONNECT_SERVER_SUCCESS) return say(s, msg[48]);
    s->ask = cloud_version_ask();
    s->asking = true;
    // The deadline may wrap past 32 bits; check_answer allows for that by comparing a signed
    // difference.
    s->ask_until = (uint32_t)plat_clock_ms() + SYSTEM_INFO_ASK_MS;
    // An earlier notice is taken down before the new text is set. The new one is enabled for the
    // same time as the wait, so it does not run out before the deadline.
    disable_popup_label(&s->pop_label);
    set_popup_label_text(&s->pop_label, const_cast<char*>(setup_umsg[47]));
    enable_popup_label(&s->pop_label, (int)SYSTEM_INFO_ASK_MS);
}

// Once per pass while the question is out: the answer, or the cloud's words when none came in time.
void check_answer(setup_system_info_stru* s) {
    const CloudVersionAnswer answer = cloud_version_answer(s->ask);
    // Time counts only while the answer is still waiting, so a late answer found on this pass is
    // still used. With a start at 4294960000 the deadline wraps to 2704; at 4294967000 the signed
    // difference is -3000 and the wait goes on, and at 2704 it is 0 and the wait ends.
    if (answer == CLOUD_VERSION_WAITING && (int32_t)((uint32_t)plat_clock_ms() - s->ask_until) < 0) return;
    // Cleared before the answer is acted on, so whichever branch runs, the next pass does not poll
    // again and the button can ask anew.
    s->asking = false;
    switch (answer) {
    case CLOUD_VERSION_HEARD:
        answer_from_record(s);
        break;
    case CLOUD_VERSION_NOT_STORED:
        DPRINTF(1, "the cloud's version was heard but not stored");
        say(s, msg[50]);
        break;
    // Covers both a failed request and a wait that ran out; the operator sees the same words and
    // only the log tells them apart.
    default:
        DPRINTF(1, "the cloud's version could not be asked: %s", answer == CLOUD_VERSION_WAITING ? "no answer in time" : "request failed");
        say(s, msg[48]);
        break;
    }
}

// The release the cloud offers, on its own line just above the dialog's buttons (the question
// above it is part of the dialog's picture).
void draw_offered_version(const confirm_cancel_stru* dialog) {
    update_file_version_stru v{};
    if (dialog == nullptr || dialog->bg_pic.sur == nullptr || read_update_version_file(&v) != 0) return;
    // One byte more than the field, so a version that fills it completely still gets its
    // terminator.
    char text[sizeof v.server_version + 1];
    snprintf(text, sizeof text, "%.*s", (int)sizeof v.server_version, v.server_version);
    const Rect& a = dialog->bg_pic.scr_area;
    // A character counts as 16 pixels, and the 32-pixel line starts 40 above the confirm button,
    // leaving a gap of 8. Ten characters are 160 wide; in a dialog 600 wide at x 100 they start at
    // 100 + 220 = 320.
    const int w = (int)strlen(text) * 16, y = dialog->confirm.scr_area.y - 40;
    // An empty version, one wider than the dialog or a line above its top edge is left out, not
    // clipped.
    if (w == 0 || w > a.w || y < a.y) return;
    draw_text_2_tbuf(text, a.x + (a.w - w) / 2, y, w, 32, 0xFFFFFFFFu, 0xFF000000u);
    update_disp(a.x, a.y, a.w, a.h);
}
}  // namespace

void init_setup_system_info(screen_stru* scr) {
    *scr = screen_stru{system_info_entry, system_info_exit, system_info_action, nullptr, SCREEN_ID_SETUP_SYSTEM_INFO,
                       nullptr};
}

int system_info_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void*) {
    // Nothing is built for this flag, and the record is not even fetched.
    if (flag == SCR_ENTRY_POP_AND_PUSH_FLAG) return 0;
    auto* s = static_cast<setup_system_info_stru*>(setup_record(flag, para, sizeof(setup_system_info_stru)));
    if (s == nullptr) return -1;
    FILE* fp = setup_skin_open("system_info.pcx");
    if (fp == nullptr) return -1;
    const int read = read_widgets(s, fp);
    fclose(fp);
    if (read != 0) {
        // Only the widgets are released here; the record stays for system_info_exit to deal with.
        free_widgets(s);
        return -1;
    }
    // Setting a label also draws it, so the picture has to be on the screen before the next two
    // calls.
    draw_system_info_screen(s);
    new_service_key(s);
    fill_labels(s);
    setup_popup_init(&s->pop_label, &s->bg_pic, POPUP_PLACE, RED, 0);
    return 0;
}

// The record can be null when entry never obtained one. Widgets are freed before the record
// because they live inside it, and the flag decides whether they go at all.
int system_info_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    setup_system_info_stru* s = record_of(para);
    if (s != nullptr && setup_frees_widgets(flag)) free_widgets(s);
    setup_free_record(flag, para);
    return 0;
}

// Takes the record itself, unlike entry, exit and action, which take the address of its pointer.
void draw_system_info_screen(void* para) {
    auto* s = static_cast<setup_system_info_stru*>(para);
    if (s->bg_pic.sur == nullptr) return;
    draw_pic(&s->bg_pic);
    for (int i = 0; i < BUTTON_COUNT; i++) setup_draw_buttons(button(s, i), 1);
    for (int i = 0; i < LABEL_COUNT; i++)
        if (label(s, i)->draw_func != nullptr) label(s, i)->draw_func(label(s, i));
    // Drawn last so that the notice lies over the buttons and labels.
    if (s->pop_label.label.enabled) draw_popup_label_style1(&s->pop_label);
}

int system_info_action(void* para, int event) {
    setup_system_info_stru* s = record_of(para);
    const bool has_widgets = s != nullptr && s->bg_pic.sur != nullptr;
    if (setup_skinless_release(has_widgets, event, SCREEN_ID_SETUP_SYSTEM_INFO)) return 1;
    if (!has_widgets) return 0;
    if (s->pop_label.label.enabled) popup_label_action(&s->pop_label);
    if (s->asking) {
        // If the answer opened another screen, the top of the stack has changed and this event
        // must not reach the buttons underneath. If it only put up a notice, the event goes on to
        // them as usual.
        const screen_stru* before = cur_screen_ptr;
        check_answer(s);
        if (cur_screen_ptr != before) return 1;  // the dialog or the online screen is on top now
    }
    int clicked = -1;
    // The button call comes first in the condition, so every button sees the event even after one
    // has been clicked; the first in reading order wins.
    for (int i = 0; i < BUTTON_COUNT; i++)
        if (pic_button_action(button(s, i), event) == 1 && clicked < 0) clicked = i;
    switch (clicked) {
    case 0:  // exit
    case 1:  // back
        // The record may be gone after the pop, so nothing touches it before the return.
        screen_pop(nullptr);
        return 1;
    case 2: {
        screen_stru home{};
        init_setup_screen_para(&home);
        reset_screen(&home, nullptr);
        return 1;
    }
    case 3:
        update_clicked(s);
        return 1;
    default:
        return 0;
    }
}

// --- the update confirmation dialog ---

void init_update_confirm_cancel_screen_para(screen_stru* scr) {
    *scr = screen_stru{vga_update_confirm_entry, vga_confirm_cancel_exit, vga_update_confirm_action, nullptr,
                       SCREEN_ID_SETUP_CONFIRM_CANCEL, nullptr};
}

int vga_update_confirm_entry(SCR_ENTRY_FLAG_ENUM flag, void* para, void* data) {
    char path[192];
    snprintf(path, sizeof path, "%s/update_confirm.pcx", setup_file_path);
    const int entered = vga_confirm_cancel_entry(path, flag, para, data);
    // The shared entry has filled the record pointer and drawn the picture by now, so the version
    // goes on top. Other flags or a failed entry draw nothing.
    if (entered == 0 && (flag == SCR_ENTRY_NEW_FLAG || flag == SCR_ENTRY_POP_FLAG))
        draw_offered_version(*static_cast<confirm_cancel_stru**>(para));
    return entered;
}

int vga_update_confirm_action(void* para, int event) {
    auto* dialog = *static_cast<confirm_cancel_stru**>(para);
    const bool has_widgets = dialog != nullptr && dialog->bg_pic.sur != nullptr;
    // Without a picture the release is reported as 2, the same value as cancel, and the pop
    // further down is skipped.
    if (setup_skinless_release(has_widgets, event, SCREEN_ID_SETUP_CONFIRM_CANCEL)) return 2;
    const int answer = vga_confirm_cancel_action(para, event);
    if (answer == 1) {
        // A wish that cannot be written is only logged; the online screen opens all the same.
        if (!set_update_flag(1)) DPRINTF(1, "the update wish is not written: the page shows the download not started");
        Ftp_Download_Type_Flag = 3;
        screen_stru online{};
        init_update_online_screen_para(&online);
        // The dialog is replaced, not covered, so leaving the online screen does not lead back to
        // the question. Only the local answer is used afterwards.
        reset_screen(&online, nullptr);
    } else if (answer == 2) {
        screen_pop(nullptr);
    }
    return answer;
}
