// Seek requests for the running file item: one request slot that the main thread fills and the
// player thread serves between its passes, like the key mailbox.
#pragma once

constexpr int PLAYER_SEEK_REWIND = 1;   // 10 s back
constexpr int PLAYER_SEEK_FORWARD = 2;  // 10 s on
constexpr int PLAYER_SEEK_TO = 3;       // to the given second
constexpr int PLAYER_SEEK_STEP_SEC = 10;
// Results other than the new second.
constexpr int PLAYER_SEEK_UNSUPPORTED = -1;  // PCM, WAV and fed streams cannot seek
constexpr int PLAYER_SEEK_NOTHING = -2;      // nothing plays (or the player did not answer)
// Longest wait of a request for the player; its expiry is logged.
constexpr unsigned PLAYER_SEEK_WAIT_MS = 1000;

// Main thread: posts the request and waits for the player's answer: the new second, or one of
// the results above. A request the player has not taken in time is withdrawn.
int player_seek_request(int mode, int seconds);
// Player thread, once a pass while an item runs: serves a posted request.
void player_serve_seek(void);
