// The remote-key dispatcher of the TV side and the state its keys share.
#pragma once
#include <cstdint>

// A guest has called for service and the service banner is up; main thread only.
extern uint16_t ForService_Flag;
// 1 while the remote's mute is on (key dispatcher writes, others read).
extern uint8_t MuteFlag;

void vexo_proc_ir(void);
// Opens the microphone effect banner on the item SetupCount.
void Show_MIC_SetupMenu(void);
