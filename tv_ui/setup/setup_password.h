// The setup-password page of the TV and the setup menu's services it relies on.
#pragma once

// Stored setup password (6 digits used); main thread only.
extern char Private_Password[7];
// Recovery code of the key number shown, filled by Cal_RKey.
extern char Rpwd[7];
// Digits typed on the page and their number (the setup menu's key handler fills them).
extern char IPass_NO[7];
extern int IPass_Count;

// Draws the page (called with g_SetupFlag 1) and loads the stored password.
void TVShow_Password(void);
// The key-number line of the page: " Key:" and n as two characters (" 7", "42").
void setup_password_key_line(char* out, unsigned size, int n);

// ---- TV setup menu services ----
// Computes Rpwd for the key number.
void Cal_RKey(int n);
// Keys of the password page.
void Proc_SetupPassword(unsigned char IR_KEY);
extern int SetupIChoiceCount;
