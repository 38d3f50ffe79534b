// The widget toolkit of the setup screens in one include: pictures, labels and pop-up labels,
// tab bars, buttons, text inputs, integer bars and switches, the keyboards and the handwriting
// pad, and what they share.
#pragma once
#include "vexo_vga/widgets/vexo_button.h"
#include "vexo_vga/widgets/vexo_control_common.h"
#include "vexo_vga/widgets/vexo_handwrite_input.h"
#include "vexo_vga/widgets/vexo_input.h"
#include "vexo_vga/widgets/vexo_integer_bar.h"
#include "vexo_vga/widgets/vexo_label.h"
#include "vexo_vga/widgets/vexo_pic.h"
#include "vexo_vga/widgets/vexo_pinyin_input.h"
#include "vexo_vga/widgets/vexo_switch.h"
#include "vexo_vga/widgets/vexo_tabbar.h"
#include "vexo_vga/widgets/vexo_text_input.h"
