// Keys for the player thread and the front panel's vocal-channel command.
#pragma once
#include <atomic>
#include <cstdint>

// Posts a key code to the player thread and waits until the player has taken it (at most
// 500 waits of 2 ms; a key not taken stays posted).
void SendIR(unsigned char IR_KEY);
// Sends the front-panel vocal-channel command of the running item; xmode 1 also shows the
// information banner.
void MTSwitch_Audio(unsigned char xmode);
// The service-call banner (main thread).
void TVShow_Service_Message(void);

// One-slot mailbox of key codes for the player thread: any thread posts, the player takes
// it and writes 0.
extern std::atomic<uint8_t> g_ir_key_received;
// Key (pitch) step of the sound processor: the pitch keys write it, the player resets it.
extern std::atomic<uint8_t> g_YSS915_Key;
// 1 while the guide mode hears the microphone (timers write, the vocal command reads).
extern std::atomic<uint8_t> g_MIC_ON;
