// Emptying the touch queue of the serial panel.
#include "core/vexo_uart.h"
#include "vexo_vga/3d_ui/vga_3th.h"

int g_msflag, g_tpflag, g_keyflag;

void Flush_uart_data(void) {
    do {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 1);
    } while (DataX != 0xFFFF || DataY != 0xFFFF);
}
