// Why a backup or restore of the song lists failed, said under 备份失败 / 复原失败: 0 the data disk
// is missing, 1 a list to back up is missing, 2 a backup to restore is missing, 3 the disk is
// full, 4 a file could not be read, 5 a copy could not be written.
#pragma once
#include "strings/vexo_all_strings.h"

extern StringTable<6> list_copy_why_msg;
extern StringSource<6> clist_copy_why_msg, elist_copy_why_msg;
