// Playback services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"

void Read_BBESetting(void) { UNBUILT(); }
void Read_AudioEffect_Setting(void) { UNBUILT(); }
// A key the player does not handle yet is taken without effect, so that its poster returns.
void Proc_PlayerIR(void) {
    UNBUILT();
    g_ir_key_received = 0;
}
void Proc_PlayerPreview(void) { UNBUILT(); }
void Player_Check_AudioCodec(char*) { UNBUILT(); }
void Player_Flush(void) { UNBUILT(); }
void Save_AudioEffect_Setting(int) { UNBUILT(); }
