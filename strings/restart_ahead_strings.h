// The TV's word to the guests once a restart that keeps no list is certain (an update, a restore):
// row 0 that the songs ordered end with the restart, row 1 under it that orders wait for it.
#pragma once
#include "strings/vexo_all_strings.h"

extern StringTable<2> restart_ahead_msg;
extern StringSource<2> crestart_ahead_msg, erestart_ahead_msg;
