// The pauses of the player's threads while they only watch. A pass of the player's loops that
// feeds the decoders itself keeps its 1 ms pace; one that only watches (a file item playing on
// its own, a wait for the next item) waits on the player's wake event, which the key mailbox,
// the end-of-stream callback, the next-song thread and the shutdown set, so a key still acts
// at once.
#pragma once

// Longest watching pause of the player's waits: keys, the item's end, the next item and the
// pages' requests (every wait of a page on the player's answer, vga_wait_player, wakes it first;
// the effect sounds' request too) wake the player at once; what is left to this pace is what
// changes without a wake (a play time it cannot yet count), seen within a tenth of a second.
constexpr unsigned PLAYER_IDLE_MS = 100;

// Longest watching pause of a pass over a file item playing on its own: the pass then only counts
// its play time, which it asks for at the next whole second (player_play_time_due_ms).
constexpr unsigned PLAYER_WATCH_MS = 1000;

// Any thread: there is something for the player (a key, the item's end, a request).
void player_wake(void);
// Player thread: the pause of a pass; feeding: the pass moves data itself (1 ms as always);
// otherwise a wait on the player's wake event of up to watch_ms.
// Under the manual clock (tests) every pause is 1 ms, as the loops always had.
void player_pass_pause(bool feeding, unsigned watch_ms = PLAYER_IDLE_MS);

// Longest pause of the next-song thread between its looks at the hand-over: every writer of a
// request (status 1) and the stop wake it, so this only bounds a request made without a wake;
// it is the thread's one wake-up a second on a machine at rest.
constexpr unsigned NEXT_SONG_IDLE_MS = 1000;
// Any thread: the player asks for the next item, or the thread is asked to stop.
void next_song_wake(void);
// The next-song thread's pause (10 ms under the manual clock, as the loop always had).
void next_song_pause(void);
