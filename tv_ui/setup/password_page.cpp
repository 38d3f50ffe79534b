// The password-change page (page 1): the old password, the new one twice, then Cancel or Ok.
// Items move forward only through OK with valid entries.
#include <cstring>

#include "core/setup.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/setup_password.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr char KEY_LEFT = 28, KEY_UP = 68, KEY_RIGHT = 72, KEY_DELETE = 85;
constexpr int CANCEL = 4, OK = 5;
constexpr int FIELD_X = 315, CELL = 18, STAR_W = 16, FONT_H = 32;
constexpr unsigned MESSAGE_MS = 1000;
// The heading of the new entries ("输入新密码"), the gap the message keeps from it, the panel's edge.
constexpr int HEADING_X = 100, HEADING_Y = 215, ERROR_GAP = 16, PANEL_RIGHT = 640;

struct Label {
    int x, y, text;  // text: row of PassWord_Setup_Menu
};
// Items 1-5: the three fields' labels, Cancel and Ok.
constexpr Label LABELS[] = {{100, 155, 1}, {195, 255, 3}, {195, 305, 4}, {200, 360, 5}, {360, 360, 6}};

bool latin(void) { return g_SetupData.Language >= '3'; }

void draw_label(int item, bool chosen) {
    const Label& l = LABELS[item - 1];
    setup_text32(l.x, l.y, chosen ? SETUP_BLUE : SETUP_WHITE, chosen ? SETUP_WHITE : SETUP_BLACK,
                 PassWord_Setup_Menu[l.text]);
}

// Where a field's first star stands: after its label in the Latin UI.
int field_x(int item) {
    if (!latin()) return FIELD_X;
    const Label& l = LABELS[item - 1];
    return Get_String_Length(0, PassWord_Setup_Menu[l.text]) + (item == 1 ? 120 : 215);
}

struct Field {
    char* digits;
    int* count;
};
Field field(int item) {
    switch (item) {
        case 1: return {IPass_NO, &IPass_Count};
        case 2: return {New_PassWord1, &New_PassWordLength1};
        default: return {New_PassWord2, &New_PassWordLength2};
    }
}

void clear_field(int item) {
    const Field f = field(item);
    memset(f.digits, 0, 7);
    *f.count = 0;
    TV_FillSurface(field_x(item), LABELS[item - 1].y, 6 * CELL, FONT_H, SETUP_PANEL);
}

void choose(int item) {
    draw_label(SetupIChoiceCount, false);
    SetupIChoiceCount = item;
    Input_PassWordFlag = (unsigned char)item;
    draw_label(item, true);
    Shwo_TVContentOnHDSurface();
}

// The wrong-password message for a second, in its red box between the fields (what it covers
// saved and put back): never over the stars typed so far, nor over the heading of the new
// entries on its row; it is centred on x 360 unless the heading reaches that far.
void show_error(void) {
    const char* text = ErrorPwd[0];
    const int heading_end = HEADING_X + Get_String_Length(0, PassWord_Setup_Menu[2]);
    const int w = Get_String_Length(0, text) + 20, h = FONT_H + 8, top = HEADING_Y - 4;
    int x = 360 - w / 2;
    if (x < heading_end + ERROR_GAP) x = heading_end + ERROR_GAP;
    if (x + w > PANEL_RIGHT) x = PANEL_RIGHT - w;
    TV_save_OSD(x, top, w, h);
    TV_FillSurface(x, top, w, h, SETUP_RED);
    setup_text32(x + 10, top + 4, SETUP_BLUE, SETUP_WHITE, text);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(MESSAGE_MS);
    TV_restore_OSD(x, top, w, h);
}

bool old_password_right(void) { return memcmp(IPass_NO, Private_Password, 6) == 0; }
}  // namespace

void Show_PasswordSetting_Menu(void) {
    SetupPageFlag = 1;
    Show_PasswordSetting_Menu_Message();
}

void Show_PasswordSetting_Menu_Message(void) {
    setup_panel();
    setup_title(Main_Setup_Menu[0]);
    for (int item = 1; item <= OK; item++) draw_label(item, item == 1);
    setup_text32(HEADING_X, HEADING_Y, SETUP_WHITE, SETUP_BLACK, PassWord_Setup_Menu[2]);
    for (int item = 1; item <= 3; item++)
        for (int n = 0; n < 6; n++)
            TV_FillSurface(field_x(item) + CELL * n, LABELS[item - 1].y + FONT_H, STAR_W, 2, SETUP_YELLOW);
    SetupIChoiceCount = 1;
    for (int item = 1; item <= 3; item++) {
        const Field f = field(item);
        memset(f.digits, 0, 7);
        *f.count = 0;
    }
    Input_PassWordFlag = 1;
    Shwo_TVContentOnHDSurface();
}

void Proc_SystemPassword_Setting(char IR_KEY) {
    Input_PassWordFlag = (unsigned char)SetupIChoiceCount;
    const int item = SetupIChoiceCount;
    if (item < 1 || item > 3) return;
    const Field f = field(item);
    const int y = LABELS[item - 1].y;
    if (IR_KEY >= '0' && IR_KEY <= '9') {
        if (*f.count >= 6) return;
        f.digits[*f.count] = IR_KEY;
        f.digits[*f.count + 1] = '\0';
        setup_text32(field_x(item) + CELL * *f.count, y, SETUP_WHITE, SETUP_BLACK, "*");
        ++*f.count;
    } else if (IR_KEY == KEY_DELETE) {
        if (*f.count == 0) return;
        --*f.count;
        f.digits[*f.count] = '\0';
        TV_FillSurface(field_x(item) + CELL * *f.count, y, STAR_W, FONT_H, SETUP_PANEL);
    } else {
        return;
    }
    Shwo_TVContentOnHDSurface();
}

void password_page_enter(void) {
    switch (SetupIChoiceCount) {
        case 1:
            if (IPass_Count != 6) return;
            if (old_password_right()) {
                choose(2);
                return;
            }
            show_error();
            for (int item = 1; item <= 3; item++) clear_field(item);
            Shwo_TVContentOnHDSurface();
            return;
        case 2:
            if (New_PassWordLength1 == 6 && old_password_right()) choose(3);
            return;
        case 3:
            if (New_PassWordLength2 != 6) return;
            if (old_password_right() && New_PassWordLength1 == 6 && memcmp(New_PassWord1, New_PassWord2, 6) == 0) {
                choose(CANCEL);
                return;
            }
            show_error();
            clear_field(2);
            clear_field(3);
            choose(2);
            return;
        case CANCEL: Cancel_Password(); return;
        case OK: Save_Password(); return;
    }
}

void password_page_up_down(char IR_KEY) {
    if (IR_KEY == KEY_UP && SetupIChoiceCount > 1) choose(SetupIChoiceCount - 1);
}

void password_page_left_right(char IR_KEY) {
    if (IR_KEY == KEY_RIGHT && SetupIChoiceCount == CANCEL) choose(OK);
    else if (IR_KEY == KEY_LEFT && SetupIChoiceCount == OK) choose(CANCEL);
}
