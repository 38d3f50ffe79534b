// Board flash "/dev/brcm0": the MAC address block and the board driver's version.
#pragma once

// Brings the MAC address block up to date once SN is known (start-up).
void Flash_MAC_set(void);
// Reads the driver's version text into BCM_Driver_VER and prints it.
void Get_BCM_Driver_VER(void);
// The driver version text, empty until read (main thread).
extern char BCM_Driver_VER[64];
