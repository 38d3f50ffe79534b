// The key box's identity probe and the replay of a learned amplifier code (main thread).
#pragma once

// Speed of the key-box link by the peripheral setting: '2' 9600, '3' 57600, otherwise 19200.
int key_box_baud(void);
// Sends 0x90 and takes the serial snapshot until the box's two identity bytes arrive, at most
// as long as the query and its three-byte answer take at the link's speed plus the reader's
// latency; true when the box answered (Box_SN holds its bytes), false (logged) when not.
bool key_box_probe(void);
// 0xD6 and the four bytes of a learned code, 100 us apart, as one command.
void key_box_send_code(const unsigned char code[4]);
// The lights: 0xD8 and the mode (0..3 the four modes, 4 automatic, 5 off), 100 us apart, as one
// command. Any thread.
void key_box_light(unsigned mode);
// Time limit of key_box_probe beyond the bytes' own time (ms).
extern unsigned g_key_box_probe_slack_ms;
