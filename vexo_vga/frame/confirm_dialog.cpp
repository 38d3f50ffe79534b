// The confirm dialog: its picture blended over the page behind it, two buttons cut from it,
// and the restore of the area it covered.
#include "vexo_vga/frame/confirm_dialog.h"

#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "platform/nexus_platform.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/widgets/vexo_control_common.h"

namespace {
// The context of the slot, made zeroed for NEW; null for flags that do nothing.
confirm_cancel_stru* context(SCR_ENTRY_FLAG_ENUM flag, void* para) {
    // para points to the slot, not to the context. On POP the slot may hold null, and the entry
    // then does nothing and returns 0.
    void** slot = static_cast<void**>(para);
    if (flag == SCR_ENTRY_POP_FLAG) return static_cast<confirm_cancel_stru*>(*slot);
    if (flag != SCR_ENTRY_NEW_FLAG) return nullptr;
    void* memory = nullptr;
    if (NEXUS_Memory_Allocate(sizeof(confirm_cancel_stru), nullptr, &memory) != NEXUS_SUCCESS || memory == nullptr)
        return nullptr;
    // Zeroing makes handles and draw functions that were never set read as null, which the tests
    // in the draw and exit functions depend on.
    memset(memory, 0, sizeof(confirm_cancel_stru));
    *slot = memory;
    return static_cast<confirm_cancel_stru*>(memory);
}

// Saves the page under the dialog and makes the picture's transparent parts hold that page.
void save_and_blend(confirm_cancel_stru* c) {
    const Rect& a = c->bg_pic.scr_area;
    c->bg_bak = create_common_surface(a.w, a.h);
    // Has to run before the dialog is drawn, or the exit would put back the dialog instead of the
    // page. Without a backup surface the dialog still appears, but the exit restores nothing.
    if (c->bg_bak != nullptr) vga_copy(&g_surface_tbuf, a.x, a.y, &c->bg_bak, 0, 0, a.w, a.h);
    const Rect& s = c->bg_pic.src_area;
    // The result goes back into the picture itself, not to the screen. The buttons are made from
    // this surface afterwards, so they carry the page in their transparent parts too.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &c->bg_pic.sur, s.x, s.y, s.w, s.h, &g_surface_tbuf, a.x, a.y, s.w,
                     s.h, &c->bg_pic.sur, s.x, s.y, s.w, s.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}
}  // namespace

int vga_confirm_cancel_entry(char* path, SCR_ENTRY_FLAG_ENUM flag, void* para, void*) {
    confirm_cancel_stru* c = context(flag, para);
    if (c == nullptr) return 0;
    // POP reads the file again as NEW does, because the exit with PUSH released the surfaces and
    // kept only the context.
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) {
        DPRINTF(1, "Open %s error", path);
        return -1;
    }
    if (create_pic_surface_fs(&c->bg_pic, fp) == 0) {
        set_pic_dst(&c->bg_pic, nullptr, nullptr);
        save_and_blend(c);
    }
    // The three reads share one file position, so their order must match the stream: picture,
    // confirm, cancel.
    init_pic_button_style1(&c->confirm, fp, c->bg_pic.sur, &c->bg_pic.scr_area);
    init_pic_button_style1(&c->cancel, fp, c->bg_pic.sur, &c->bg_pic.scr_area);
    fclose(fp);
    vga_draw_confirm_cancel(c);
    return 0;
}

void vga_draw_confirm_cancel(confirm_cancel_stru* para_ptr) {
    // The picture goes first because the buttons lie on top of it.
    if (para_ptr->bg_pic.sur != nullptr) draw_pic(&para_ptr->bg_pic);
    for (pic_button_stru* b : {&para_ptr->confirm, &para_ptr->cancel})
        if (b->draw_func != nullptr) b->draw_func(b);
}

int vga_confirm_cancel_action(void* para, int flag) {
    auto* c = *static_cast<confirm_cancel_stru**>(para);
    if (c == nullptr) return 0;
    // Confirm is asked first; when it reports a click, cancel does not see the event.
    if (pic_button_action(&c->confirm, flag) == 1) return 1;
    if (pic_button_action(&c->cancel, flag) == 1) return 2;
    return 0;
}

int vga_confirm_cancel_exit(SCR_EXIT_FLAG_ENUM flag, void* para) {
    void** slot = static_cast<void**>(para);
    auto* c = static_cast<confirm_cancel_stru*>(*slot);
    if (c == nullptr) return 0;
    if (flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_PUSH_FLAG) {
        if (c->bg_bak != nullptr) {
            const Rect& a = c->bg_pic.scr_area;
            // The page goes back into the back buffer first, then update_disp is called for the
            // same rectangle. Both need scr_area, so they come before the picture is destroyed.
            vga_copy(&c->bg_bak, 0, 0, &g_surface_tbuf, a.x, a.y, a.w, a.h);
            update_disp(a.x, a.y, a.w, a.h);
            widget_destroy_surface(&c->bg_bak);
        }
        if (c->bg_pic.sur != nullptr) destroy_pic_surface(&c->bg_pic);
        destroy_pic_button_surface_no_src(&c->confirm);
        destroy_pic_button_surface_no_src(&c->cancel);
    }
    if (flag == SCR_EXIT_EXIT_FLAG || flag == SCR_EXIT_POP_ONLY_FLAG) {
        // Comes last because the surface handles live in the context. Clearing the slot makes a
        // second exit return at the null test.
        NEXUS_Memory_Free(c);
        *slot = nullptr;
    }
    return 0;
}
