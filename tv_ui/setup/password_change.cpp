// Closing the setup's password-change page (store the new password, or cancel), and clearing
// the cloud version records for the touch-screen setup.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/settings/settings_store.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/setup_password.h"
#include "tv_ui/tv_osd.h"

// Main thread only.
char New_PassWord1[7];
char New_PassWord2[7];
int New_PassWordLength1;
int New_PassWordLength2;

namespace {
constexpr uint32_t BLACK = 0xFF000000, WHITE = 0xFFFFFFFF, RED = 0xFFFF0000;
constexpr unsigned MESSAGE_MS = 1000;

bool six_digits(const char* entry, int length) {
    if (length != 6) return false;
    for (int i = 0; i < 6; i++)
        if (entry[i] < '0' || entry[i] > '9') return false;
    return true;
}

void clear_new_entries(void) {
    memset(New_PassWord1, 0, 6);
    memset(New_PassWord2, 0, 6);
    New_PassWordLength1 = New_PassWordLength2 = 0;
}

// A 48-pixel message centred on the panel, at y, for a second.
void show_message(const char* text, int y, uint32_t word, uint32_t edge) {
    show_str48((uint16_t)(330 - 12 * (int)strlen(text)), (uint16_t)y, word, edge, text);
    BKNI_Sleep(MESSAGE_MS);
}

// The red bar of the page's result in the hint bar's place, below the page so that it hides none
// of its rows, and over the whole hint so that none of it shows beside the result; what was there
// comes back after it.
constexpr int RESULT_W = SETUP_HINT_X2 - SETUP_HINT_X1, RESULT_H = SETUP_HINT_Y2 - SETUP_HINT_Y1;
void show_result(const char* text) {
    TV_save_OSD(SETUP_HINT_X1, SETUP_HINT_Y1, RESULT_W, RESULT_H);
    MTBox(SETUP_HINT_X1, SETUP_HINT_Y1, SETUP_HINT_X2, SETUP_HINT_Y2, RED);
    show_message(text, SETUP_HINT_Y1, WHITE, BLACK);
    TV_restore_OSD(SETUP_HINT_X1, SETUP_HINT_Y1, RESULT_W, RESULT_H);
}
}  // namespace

void Save_Password(void) {
    const bool old_right = memcmp(IPass_NO, Private_Password, 6) == 0;
    const bool same = New_PassWordLength1 == New_PassWordLength2 && strncmp(New_PassWord1, New_PassWord2, 6) == 0;
    if (old_right && same && six_digits(New_PassWord1, New_PassWordLength1)) {
        if (setup_password_store(New_PassWord1) != 0) {
            // The old password stays in force: say so, and ask again.
            fputs("creat new password file fail !!!\n", stderr);
            clear_new_entries();
            show_result(setting_unsaved_text());
            Show_PasswordSetting_Menu();
            return;
        }
        memcpy(Private_Password, New_PassWord1, 6);
        Private_Password[6] = '\0';
        clear_new_entries();
        show_result(save_sucessmsg[0]);
        Show_TVSetupMainMenu();
        return;
    }
    if (old_right && same) {
        // Too short (or not digits): asked again, nothing stored.
        show_message(InputNewPassWordMsg[0], 175, RED, WHITE);
        Show_PasswordSetting_Menu();
        return;
    }
    printf("change password fail !!!\n");
    clear_new_entries();
    show_result(save_failmsg[0]);
    Show_PasswordSetting_Menu();
}

void Cancel_Password(void) {
    memset(IPass_NO, 0, 6);
    IPass_Count = 0;
    clear_new_entries();
    Show_TVSetupMainMenu();
}

void restore_sys_setting(void) {
    static const char* const records[] = {"song_txt_version_krpo.txt", "cloud_ad_ver_krpo.txt",
                                          "update_file_version.txt", "newsong_txt_version_krpo.txt"};
    char command[256];
    for (const char* name : records) {
        snprintf(command, sizeof command, "rm %s/%s", "/mnt/vod_tolm", name);
        exec_command(command);
    }
    exec_command("sync");
}
