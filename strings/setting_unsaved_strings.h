// The setup pages' word that a setting or password change did not reach its file: row 0 the data
// disk is full, row 1 another write failure.
#pragma once
#include "strings/vexo_all_strings.h"

extern StringTable<2> setting_unsaved_msg;
extern StringSource<2> csetting_unsaved_msg, esetting_unsaved_msg;
