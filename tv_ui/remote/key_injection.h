// Keys for the player thread, the front panel's vocal-channel command and the service notice.
#pragma once
#include <atomic>
#include <cstdint>

// Posts a key code to the player thread and waits until the player has taken it (at most
// 500 waits of 2 ms). A key the player did not take in that time stays posted and is taken
// on the player's next pass, unless a newer code replaces it.
// A key acts only on the item it was posted for: SendIR names the item running at the post
// (none between items: the next item takes it, so a guest's key between two songs is kept).
// The player drops a key named for another item, and withdraws one left for its item when that
// item ends. Volume and mute keys (2, 3, 98) belong to the outputs, not to an item: they act on
// whatever plays. The stop key has its own rule (below).
void SendIR(unsigned char IR_KEY);
// SendIR that tells whether the player took the key in that time (true); false while it is
// still posted or was replaced. Callers that must see it act wait for the player and post again.
bool SendIR_Taken(unsigned char IR_KEY);
// SendIR for an item the caller saw running (player_running_item()). Nothing is posted, and
// false is returned, when that item no longer runs (or item is 0): such a key would be meant
// for nothing that plays.
bool SendIR_For(unsigned char IR_KEY, uint32_t item);
// The item the player runs now (its g_handover_item), 0 between items.
uint32_t player_running_item(void);
// Player side of the hand-over (player thread, and the end-of-stream callback): the item the
// posted key was named for (0 none), the slot emptied with its name, and the withdrawal of a
// key left for an item that ends (logged).
uint32_t ir_key_item(unsigned char IR_KEY);
void ir_key_clear(void);
// The slot emptied of the key the player took (and its name), unless a newer key has been
// posted since: that one is the next pass's.
void ir_key_taken(unsigned char key);
void ir_key_withdraw_for(uint32_t item);
// The stop key (25) ends only the item it was posted for; a stop key left over when that item
// has ended is dropped by the next one, so it can never cut an item that starts later (a song
// just ordered). SendIR(25) and the direct stop post are meant for the item running or handed
// over at the time of the post (g_handover_item). A producer that changes the play list and
// then ends the running item takes stop_key_item() before its change and posts with
// SendIR_Stop: the song it ordered can then never be the one ended.
uint32_t stop_key_item(void);
// SendIR(25) for that item.
void SendIR_Stop(uint32_t item);
// The stop key posted without waiting, for the item running or handed over now.
void PostIR_Stop(void);
// A key posted without waiting, named for that item.
void PostIR_For(unsigned char IR_KEY, uint32_t item);
// Sends the front-panel vocal-channel command of the running item; xmode 1 also shows the
// information banner.
void MTSwitch_Audio(unsigned char xmode);
// The green service-call banner.
void TVShow_Service_Message(void);

// One-slot mailbox of key codes for the player thread: any thread posts, the player takes
// it and writes 0; a newer post replaces a code not taken yet.
extern std::atomic<uint8_t> g_ir_key_received;
// The item a posted key is meant for, with the key it was named for: (item << 8) | key, 0 for
// none. Every poster through SendIR and the stop posts writes it before the key; the player
// reads it when it takes the key and clears it with the slot.
extern std::atomic<uint64_t> g_ir_key_for;
// The item the player runs (g_handover_item at its chain), 0 between items: the player thread
// writes it at an item's start and end, any thread reads it.
extern std::atomic<uint32_t> g_player_running_item;
// Key (pitch) step of the sound processor: the pitch keys write it, the player resets it.
extern std::atomic<uint8_t> g_YSS915_Key;
// 1 while the guide mode hears the microphone (timers write, the vocal command reads).
extern std::atomic<uint8_t> g_MIC_ON;
