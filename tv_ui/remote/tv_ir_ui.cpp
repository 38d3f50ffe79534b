// The full-screen mode hooks of the dispatcher and what the USB keys open.
#include "tv_ui/vexo_proc_ir.h"

TV_IR_UI tv_ir_ui;

#ifdef KVOD_TV_USB_BROWSER
bool g_tv_usb_browser_keys = true;
#else
bool g_tv_usb_browser_keys = false;
#endif
