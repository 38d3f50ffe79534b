// TV setup menu state read by the rest of the machine.
#pragma once

extern signed char g_SetupFlag;  // 0 outside the setup, 1 password page, 2 setup menu
// Job of the Wi-Fi link thread (2 connect as a client, 3 dongle removed); written before the
// thread is started, read by it.
extern int thread_flag;

void Read_BoxT26KeyValue(void);
