// Serial links to the front-panel controller and the key box, and the input snapshot the
// reader threads fill.
#pragma once
#include <cstdint>

// Snapshot of all serial input (56 bytes), filled by the reader threads, taken and cleared
// by Vexo_Uart_Read_Datax.
struct Kernel_To_User {
    uint16_t DataX;  // 0xFFFF = no touch sample
    uint16_t DataY;
    uint8_t DataFlag;
    uint8_t DataFlag1;
    uint8_t DataFlag2;
    uint8_t Box_SN[2];
    uint8_t Box_Key_Borad;
    uint8_t Box_Mouse[3];
    uint8_t Box_Wall_Borad;
    uint8_t Box_IR;
    uint8_t Box_Fire;
    uint8_t Box_Study_Data[4];
    uint8_t Box_Reset_Flag;
    uint8_t PIC_IR;
    uint8_t PIC_Key_Borad[11];
    uint8_t PIC_Mouse[3];
    uint8_t PIC_Magic[13];
    uint8_t PIC_Rtc[7];
};
static_assert(sizeof(Kernel_To_User) == 56);

void Vexo_SetBoud(int mode);
int Vexo_Uart_Init(void);
void Vexo_Uart_Cleanup(void);
void Vexo_Uart_Read_Datax(const char* filename, int line, int mode);
void UART_to_PIC(int wdata);

// USB mouse reader thread body.
void* vexo_usbmouse_data(void* arg);
