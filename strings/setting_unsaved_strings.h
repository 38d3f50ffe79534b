// The setup pages' word that a setting or password change did not reach its file: row 0 the data
// disk is full, row 1 another write failure; row 2 says that a setting changed in use keeps its
// new value only until the machine restarts; rows 3 and 4 say rows 0 and 1 with row 2 in one
// short line.
#pragma once
#include "strings/vexo_all_strings.h"

extern StringTable<5> setting_unsaved_msg;
extern StringSource<5> csetting_unsaved_msg, esetting_unsaved_msg;

// The setup password page's word that the reset code put the default password back.
extern StringTable<1> password_reset_msg;
extern StringSource<1> cpassword_reset_msg, epassword_reset_msg;
