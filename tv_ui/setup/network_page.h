// The network sub-page (5) of the basic settings on the TV: the Wi-Fi role, the network list and
// its password keyboard, the access point's passphrase page and the machine's address.
// Main thread only.
#pragma once
#include <cstdint>

extern unsigned char NetFlag;      // with overlay 1: 0 the network list, 1 the password keyboard
extern char g_essid_toal;          // networks of the last scan, hidden ones included
extern char g_essid_index;         // the highlighted network, from 0 over the scan
extern unsigned char key_index;    // keyboard: 0 lower case, 1 upper case, 2 symbols
extern unsigned int pos_x, pos_y;  // the key under the cursor (0-39) and its row (0-3)
extern unsigned int key_width;     // width of the cursor frame
extern char g_palm_Ip[16];         // the address being typed

void Show_ApNetSetting_Menu_Message(int mode);
void Show_NetSetting_Menu_Message(int index);
void Search_Essid(void);
void Show_ApSetting_Menu_Message(int mode);
bool Link_Wifi(void);
// Draws picture "key<index>.pcx" (raw ARGB, xwidth x xheight) at (x, y); 1, or -1 when missing
// or short.
int ShowPictrueInTv(int index, int xwidth, int xheight, int x, int y);
// A one-pixel outline of width x (hight + 1).
void TV_DrawRectangle00(int x, int y, int width_byte, int hight_byte, uint32_t color);

// Inside the sub-page: the keyboard's keys (network_keyboard.cpp).
void network_keyboard_open(void);
void network_keyboard_key(char key);
// A notice in the red box (80,y)-(639,y+55), row centred at text_y.
void network_notice(int y, int text_y, const char* text);
// The red box at y says for two seconds that a change is in use until the restart, not written
// (setting_unsaved_in_use_text).
void network_in_use_notice(int y);
// After a link that came up: when its choice was not written (wifi_link_unsaved), that notice.
void linked_unsaved_notice(int y);
// The page area (80,75)-(640,415) cleared.
void network_clear_page(void);
// Back to the sub-page with the Wi-Fi item chosen.
void network_back_to_wifi_item(void);
