// The nine karaoke sound values (music volume, BBE treble and bass, six microphone effects):
// one operation changes, sends, shows and saves them, and their file "audio<SN>.dat".
#pragma once
#include <atomic>

// Screen of the 3-D sound panel: -1 closed, 0 karaoke, 1 amplifier (main thread writes; the
// player reads after a volume key).
extern std::atomic<int> cur_vol_cntl_scr;

// Applies control code index (0..5 music volume, treble, bass in up/down pairs; 9..20 the
// microphone values) in mode 0 one down, 1 one up, 2 default, 3 show only, 4 send only.
// Main thread, and the player thread with code 0 mode 3.
void VGA_proc_KARAOKE_Audio(char index, char mode);
// Repairs out-of-range values and replaces "/mnt/vod_tolm/audio<SN>.dat" whole: false when it
// could not (the writer logged why; the old file stays).
[[nodiscard]] bool Save_KARAOKE_Audio_Value(void);
// Reads the file and sends what it holds. A missing file, or one without eight numbers each
// within its range, gives every value its default and is written anew, once.
void Load_KARAOKE_Audio_Value(void);
// Value text and level bar of code on the open karaoke screen; from a thread other than the
// panel's, only a request that the main thread carries out.
void karaoke_panel_refresh(int code);
