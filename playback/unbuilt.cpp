// Playback services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "playback/effects/sound_effects.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"

