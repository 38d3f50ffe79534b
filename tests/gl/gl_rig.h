// The touch screen's surfaces and a running 3-D renderer over Mesa, in a fresh machine root.
// The main thread plays the main loop's part: it runs the compositor (or only gives buffers
// back) while waiting in real time for the render thread.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/boot/platform_init.h"
#include "core/settings/side_settings.h"
#include "gl/effects/effects.h"
#include "gl/render_mode.h"
#include "support/bringup.h"
#include "support/test_root.h"
#include "support/wait_real.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vexo_vga.h"

// Effect state back to rest: nothing armed, the pointer up, the statics forgotten.
inline void reset_effect_state() {
    render_3d_on = 0;
    frame_count = -3;
    totalDrawCount = 0;
    direction = 0;
    render_mode = -1;
    draw_fram = 0;
    slide_direction = -1;
    step_index = 0;
    iocn_pos_index = 0;
    g_es2 = Es2Drag{};
    g_save_mousex = g_save_mousey = -1;
    g_cur_mousex = g_cur_mousey = 0;
    g_pip_status = 0;
    main_3th = vga_3th_main{};
    main_3th.req_icon_switch_index = -1;
    song = vga_3th_song{};
    singer = vga_3th_singer{};
}

// Raw picture file as the effects read it: an ARGB word per pixel, low byte first.
inline std::string flat_picture(int pixels, uint32_t argb) {
    std::string bytes((size_t)pixels * 4, '\0');
    for (size_t i = 0; i < bytes.size(); i += 4)
        for (int b = 0; b < 4; b++) bytes[i + b] = (char)(argb >> (8 * b) & 0xFF);
    return bytes;
}

inline uint32_t pixel_of(NEXUS_SurfaceHandle s, int x, int y) {
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(s, &m);
    return static_cast<const uint32_t*>(m.buffer)[(size_t)y * (m.pitch / 4) + x];
}

// Each channel within 2.
inline bool near_colour(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        int d = (int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF);
        if (d < -2 || d > 2) return false;
    }
    return true;
}

class EffectState : public ::testing::Test {
protected:
    TestRoot root;
    void SetUp() override {
        reset_effect_state();
        for (int i = 0; i < 4; i++) VGA_BG[i] = (unsigned char)(i + 1);
        g_SetupData.VGA_BG = 2;  // img3
        g_SetupData.Language = '0';
    }
    void TearDown() override {
        reset_effect_state();
        g_SetupData.Language = 0;
    }
};

class GlRig : public EffectState {
protected:
    void SetUp() override {
        EffectState::SetUp();
        Create_Surface();
        Vexo_Create_Tmp_Vga_Surface(0);
        init_OpenGL_ES20(0);
    }
    void TearDown() override {
        render_3d_on = 0;
        EXPECT_TRUE(gl_renderer_stop(10000));
        Vexo_Create_Tmp_Vga_Surface(1);
        close_bringup();
        EffectState::TearDown();
    }

    // Gives a pending buffer back without showing it.
    static void drain() {
        BKNI_AcquireMutex(surface_mutex);
        BKNI_AcquireMutex(context_mutex);
        if (windowThread[0].current_3d_context != nullptr) bufferOnDisplayFunc(windowThread[0].current_3d_context);
        windowThread[0].current_3d_context = nullptr;
        BKNI_ReleaseMutex(context_mutex);
        BKNI_ReleaseMutex(surface_mutex);
    }
    // Runs the compositor (or drain) until the effect has ended, the render thread has passed
    // its loop's top twice since (no frame in flight) and every frame is back.
    static bool run_until_rest(bool composite, int limit_ms = 20000) {
        unsigned settled = 0;
        return wait_real(
            [&] {
                if (composite) {
                    Render_3D_ES20();
                } else {
                    drain();
                }
                bool rest = render_3d_on == 0 && draw_fram == 0 && plat_egl_buffers_out() == 0;
                if (!rest) {
                    settled = 0;
                } else if (settled == 0) {
                    settled = gl_render_passes() + 2;
                }
                return rest && gl_render_passes() >= settled;
            },
            limit_ms);
    }
    // Starts a continuous effect as the render-mode requests do.
    static void start_effect(int mode, int dir) {
        render_mode = (signed char)mode;
        totalDrawCount = 999;
        frame_count = 999;
        direction = (signed char)dir;
        render_3d_on = 1;
    }
};
