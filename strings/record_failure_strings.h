// The recording summary's word on a chosen song that was not recorded: row 0 follows its number,
// rows 1 to 4 say why (the indices of RecordFailure, library/record/record_list.h).
#pragma once
#include "strings/vexo_all_strings.h"

extern StringTable<5> record_failure_msg;
extern StringSource<5> crecord_failure_msg, erecord_failure_msg;

// The source list's word on a video CD's tracks it does not list (under 10 MB).
extern StringTable<1> disc_unlisted_msg;
extern StringSource<1> cdisc_unlisted_msg, edisc_unlisted_msg;
