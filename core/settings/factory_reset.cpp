// The factory reset of every settings file (the hidden reset code of the remote).
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/settings/side_settings.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/play_list.h"
#include "tv_ui/text_convert.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// The format must hold two %s, first the directory and then SN: "%s/volume%s.txt" gives
// /mnt/vod_tolm/volume<SN>.txt. The result of the removal is ignored, so a failed one does not
// stop the reset.
void remove_setting(const char* format) {
    char path[96];
    snprintf(path, sizeof path, format, "/mnt/vod_tolm", SN);
    plat_remove(path);
}
}  // namespace

// The basic settings come first because Open_Setup takes its language from g_basic_setting.
void MTReset_System_Setting(void) {
    // Kept aside because Read_BasicSetting refills the record; the coin mode is the one value put
    // back afterwards.
    const char coin = g_basic_setting.Coin_InputerFlag;
    char path[96];
    snprintf(path, sizeof path, "%s/basicsetting%s.dat", "/mnt/vod_tolm", SN);
    printf("remove %s \n", path);
    plat_remove(path);
    Read_BasicSetting();
    g_basic_setting.Coin_InputerFlag = coin;

    const bool coins = coin == '1';
    play_list_set_limit(coins ? PLAY_LIST_COIN_LIMIT : PLAY_LIST_ROWS);
    vexo_uart_command(UART_PORT_FRONT_PANEL, {{0x92, coins ? 2000u : 0u}, {(unsigned char)(coins ? 0xAA : 0xBB), 0}});
    if (Save_BasicSetting() != 0) DPRINTF(1, "the basic settings keep their old file: the factory values are in use until the restart");

    remove_setting("%s/setup%s.dat");
    Open_Setup();

    remove_setting("%s/volume%s.txt");
    Read_SystemVolume();  // makes the file anew with 100

    // The limit of 100 keeps the table index below at 20 or less; g_org_volume takes the system
    // volume without it.
    g_BBEVolume = g_SystemVolume > 100 ? 100u : (uint32_t)g_SystemVolume;
    g_org_volume = (uint32_t)g_SystemVolume;
    if (F9_Flag == 0) {
        // A song's own volume lowers the output volume.
        unsigned char own = (unsigned char)play_list_current().Reserved[0];
        // A blank means the song has no volume of its own. With the system at 100, an own volume
        // of 60 gives 60 and table index 12.
        if (own != ' ' && own < g_BBEVolume) g_BBEVolume = own > 100 ? 100u : own;
    }
    vexo_uart_command(UART_PORT_FRONT_PANEL, {{0x81, 2000}, {(unsigned char)BBEVolumeTable[g_BBEVolume / 5], 0}});
    printf("[Use volume %d] BBE-VOL = %d \n", (int)g_BBEVolume, (int)BBEVolumeTable[g_BBEVolume / 5]);
    BKNI_Sleep(10);

    plat_remove("/mnt/vod_tolm/BBE.dat");
    Read_BBESetting();

    remove_setting("%s/password%s.dat");
    memcpy(Password, KVOD_DEFAULT_SETUP_PASSWORD, sizeof Password);

    ReadVGACoordinate();

    Multi_PublicPlayFlag = 1;
    Multi_PublicPlayVolume = 100;
    // Mode 1 also zeroes the entries whose song was not found, so the found songs survive the
    // reset.
    if (Save_PublicSetting(1) != 0) DPRINTF(1, "the public play's factory values are in use until the restart");
}
