// Keys for the player thread, the front panel's vocal-channel command and the service notice.
#pragma once
#include <atomic>
#include <cstdint>

// Posts a key code to the player thread and waits until the player has taken it (at most
// 500 waits of 2 ms). A key the player did not take in that time stays posted and is taken
// on the player's next pass, unless a newer code replaces it.
void SendIR(unsigned char IR_KEY);
// SendIR that tells whether the player took the key in that time (true); false while it is
// still posted or was replaced. Callers that must see it act wait for the player and post again.
bool SendIR_Taken(unsigned char IR_KEY);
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
// Sends the front-panel vocal-channel command of the running item; xmode 1 also shows the
// information banner.
void MTSwitch_Audio(unsigned char xmode);
// The green service-call banner.
void TVShow_Service_Message(void);

// One-slot mailbox of key codes for the player thread: any thread posts, the player takes
// it and writes 0; a newer post replaces a code not taken yet.
extern std::atomic<uint8_t> g_ir_key_received;
// The item a posted stop key is meant for: every poster of 25 writes it before the key, the
// player compares it with its item's number when it takes the key.
extern std::atomic<uint32_t> g_ir_stop_item;
// Key (pitch) step of the sound processor: the pitch keys write it, the player resets it.
extern std::atomic<uint8_t> g_YSS915_Key;
// 1 while the guide mode hears the microphone (timers write, the vocal command reads).
extern std::atomic<uint8_t> g_MIC_ON;
