// The recording preview as the wizard's review page drives it (Get_PreviewData and
// Change_PreviewSong are declared in library/disc.h). Main thread unless said otherwise.
#pragma once

// A test routine nothing calls: it only logs.
void Test_SaveDiscData(void);

// After Get_PreviewData: lets the player play the preview (a held player released, a running
// item ended so the preview follows), or, when the cursor's entry has nothing to read, holds the
// player (a running item ended).
void disc_preview_play(void);
// The cursor moved: the player is told to move the preview (key 122), or, while it is held for
// an entry with nothing to read, the preview is set up again here and started when it can play.
void disc_preview_move(void);
// True while the cursor's entry has nothing to read (the player is held for it). Any thread.
bool disc_preview_held(void);
