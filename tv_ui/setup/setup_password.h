// The setup password: its page on the TV, the reset code of the key number on show, and the
// closing actions of the setup's password-change page. Main thread only.
#pragma once

// Stored setup password (6 digits used), loaded whenever the page is drawn.
extern char Private_Password[7];
// Reset code of the key number shown, filled by Cal_RKey.
extern char Rpwd[7];
// Digits typed on the page and their number (the password-change page's old password too).
extern char IPass_NO[7];
extern int IPass_Count;
// Echo template: n typed digits show as its last n stars.
extern char spass[7];
// First and second entry of a new password on the password-change page, and their lengths.
extern char New_PassWord1[7];
extern char New_PassWord2[7];
extern int New_PassWordLength1;
extern int New_PassWordLength2;

// Draws the page (called with g_SetupFlag 1) and loads the stored password.
void TVShow_Password(void);
// The key-number line of the page: " Key:" and n as two characters (" 7", "42").
void setup_password_key_line(char* out, unsigned size, int n);
// Computes Rpwd for the key number (0..99) just drawn.
void Cal_RKey(int key);
// Keys of the password page (g_SetupFlag 1): digits, Delete, OK and Back; others are ignored.
void Proc_SetupPassword(unsigned char IR_KEY);

// The password-change page's Ok: stores the new password when the old one is right and the two
// entries are the same six digits; else says why and draws the page again.
void Save_Password(void);
// The page's Cancel: clears every entry and returns to the setup main menu; nothing is stored.
void Cancel_Password(void);
// Removes the four cloud version records of the data directory (the touch setup's restore
// code): the download thread then makes them anew as at a first start.
void restore_sys_setting(void);
