// Playback services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "playback/effects/sound_effects.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"

// Until the preview chain exists nothing can be started (answered as a busy second decoder), and
// a stop finds nothing to stop.
void Proc_PlayerPreview(void) {
    UNBUILT();
    if (g_vga_preview_flag == 1) g_vga_preview_flag = 5;
    if (g_vga_preview_flag == 2) g_vga_preview_flag = 0;
}
