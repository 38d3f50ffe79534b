// TV setup menu state read by the rest of the machine.
#pragma once

extern signed char g_SetupFlag;  // 0 outside the setup, 1 password page, 2 setup menu

void Read_BoxT26KeyValue(void);
