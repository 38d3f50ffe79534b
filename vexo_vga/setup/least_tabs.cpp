// Tab 1 of the setup home as far as it is built: it reads the top of its page from its skin
// (background, head tab bar, exit button), and only those work. The tab's own controls
// replace these functions when it is built.
#include "vexo_vga/setup/system_setup_tab.h"

namespace {
template <class Tab>
int least_init(Tab* t, void* data, const char* skin, int tab) {
    setup_free_pop_data(data);
    FILE* fp = setup_skin_open(skin);
    if (fp == nullptr) {
        *t = Tab{};
        return -1;
    }
    const int r = setup_tab_top_read(&t->bg_pic, &t->head_tabbar, &t->exit, fp, tab);
    fclose(fp);
    setup_tab_top_draw(&t->bg_pic, &t->head_tabbar, &t->exit);
    return r;
}

template <class Tab>
int least_deinit(Tab* t) {
    setup_tab_top_free(&t->bg_pic, &t->head_tabbar, &t->exit);
    *t = Tab{};
    return 0;
}

template <class Tab>
int least_action(Tab* t, int event, setup_sub_ret_stru* ret) {
    return setup_tab_top_action(&t->bg_pic, &t->head_tabbar, &t->exit, nullptr, event, ret);
}
}  // namespace

int init_system_setup_sub_screen(void* para, void* data) {
    return least_init(static_cast<system_setup_stru*>(para), data, "sys_setup.pcx", VGA_SETUP_SUB_SYS_SETUP);
}
int deinit_system_setup_sub_screen(void* para) { return least_deinit(static_cast<system_setup_stru*>(para)); }
int system_setup_action(void* para, int event, setup_sub_ret_stru* ret) {
    return least_action(static_cast<system_setup_stru*>(para), event, ret);
}
