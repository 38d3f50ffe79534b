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

// The player's answer to a failed read of the previewed entry (player thread; a read that comes
// to the entry's end is no failure: the entry plays again). The drive is asked: a disc still in
// it is read again after a pause, up to DISC_READ_TRIES reads; a disc gone from the drive, or
// one that still cannot be read, ends the preview: the player is held (as for an entry with
// nothing to read), one line is logged, and the review page is told (disc_preview_take_lost).
void disc_preview_read_failed(void);
// A read of the preview went through: the next failure counts its tries anew (player thread).
void disc_preview_read_ok(void);
// Why the preview last ended by itself, taken once: 0 none, 1 the disc was taken out, 3 the
// disc could not be read (the indices of record_failure_msg). Main thread.
int disc_preview_take_lost(void);
