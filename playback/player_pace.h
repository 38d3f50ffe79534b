// The pause at the end of each pass of the player's loops. A pass that feeds the decoders
// itself keeps its 1 ms pace; one that only watches (a file item playing on its own, a wait for
// the next item) waits on the player's wake event, which the key mailbox, the end-of-stream
// callback and the shutdown set, so a key still acts at once.
#pragma once

// Longest watching pause: keys and requests wake the player at once; what is left to this pace
// is the play time (seconds) and flags written without a wake, seen within one frame (60 Hz).
constexpr unsigned PLAYER_IDLE_MS = 16;

// Any thread: there is something for the player (a key, the item's end, a request).
void player_wake(void);
// Player threads: the pause of a pass; feeding: the pass moves data itself (1 ms as always).
// Under the manual clock (tests) every pause is 1 ms, as the loops always had.
void player_pass_pause(bool feeding);
