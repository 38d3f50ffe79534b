// The 3-D renderer's frames on this thread (it plays the render thread) and the compositor's
// blend, each beside its floor: a frame that draws nothing (clear, swap, read-back and
// hand-over) and the platform's plain ARGB source-over blend of the same area. The song page's
// turn by drag runs the page's own drag handler over its three page surfaces.
#include <benchmark/benchmark.h>

#include "core/boot/platform_init.h"
#include "gl/effects/effects.h"
#include "gl/render_mode.h"
#include "bench_in_turn.h"
#include "support/bringup.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_surface.h"

namespace {
// The touch screen's surfaces, a page picture and the renderer's window on this thread.
struct Renderer {
    NEXUS_SurfaceHandle page = nullptr;
    bool ready = false;
    Renderer() {
        Create_Surface();
        Vexo_Create_Tmp_Vga_Surface(0);
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetDefaultCreateSettings(&cs);
        cs.width = 900;
        cs.height = 400;
        page = NEXUS_Surface_Create(&cs);
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(page, &m);
        for (int i = 0; i < 900 * 400; i++) static_cast<uint32_t*>(m.buffer)[i] = 0xFF000000u | (uint32_t)i * 2654435761u;
        gl_platform_begin();
        ready = gl_window_begin(&windowThread[0]);
    }
    ~Renderer() {
        gl_window_end(&windowThread[0]);
        gl_platform_end();
        NEXUS_Surface_Destroy(page);
        Vexo_Create_Tmp_Vga_Surface(1);
        close_bringup();
    }
    // One frame and its buffer given back, as the compositor would.
    void frame() {
        gl_draw_frame(&windowThread[0]);
        BKNI_AcquireMutex(context_mutex);
        bufferOnDisplayFunc(windowThread[0].current_3d_context);
        windowThread[0].current_3d_context = nullptr;
        BKNI_ReleaseMutex(context_mutex);
        draw_fram = 0;
    }
    // The song page's 27 tiles (3 x 3 of 300 x 133 in a 900 x 400 area, three pages) from the
    // page picture: 27 textures.
    void build_tiles() {
        for (GLAPP_Object*& o : GL_Object) {
            gl_free_object(o);
            o = nullptr;
        }
        for (int i = 0; i < 27; i++) {
            int t = i % 9;
            GL_rect rect = {(uint16_t)(190 + 300 * (t % 3)), (uint16_t)(160 + 133 * (t / 3)), 300, 133};
            GL_rect sur = {(uint16_t)(300 * (t % 3)), (uint16_t)(133 * (t / 3)), 300, 133};
            GL_Object[i] = CreatOject(&windowThread[0], &page, &rect, &sur, i);
        }
    }
};

// The song page as a list of three pages shows it: nine 300 x 133 tiles from (190, 160) and its
// three page surfaces (singer.buf) holding distinct pictures.
struct SongPage {
    SongPage() {
        for (int i = 0; i < 9; i++) song.sl_c[i] = Rect{190 + 300 * (i % 3), 160 + 133 * (i / 3), 300, 133};
        song.area = Rect{190, 160, 900, 400};
        for (int k = 0; k < 3; k++) {
            NEXUS_SurfaceCreateSettings cs;
            NEXUS_Surface_GetDefaultCreateSettings(&cs);
            cs.width = 900;
            cs.height = 400;
            singer.buf[k].surface = NEXUS_Surface_Create(&cs);
            NEXUS_SurfaceMemory m;
            NEXUS_Surface_GetMemory(singer.buf[k].surface, &m);
            for (int i = 0; i < 900 * 400; i++)
                static_cast<uint32_t*>(m.buffer)[i] = 0xFF000000u | ((uint32_t)(i + k) * 2654435761u);
        }
        g_Song_Page_Current = &singer.buf[0];
        g_Song_Page_Dn = &singer.buf[1];
        g_Song_Page_Up = &singer.buf[2];
        VGA_SongTPage = 3;
    }
    ~SongPage() {
        g_Song_Page_Current = g_Song_Page_Up = g_Song_Page_Dn = nullptr;
        for (Singer_Slide& b : singer.buf) {
            if (b.surface != nullptr) NEXUS_Surface_Destroy(b.surface);
            b.surface = nullptr;
        }
        VGA_SongTPage = 0;
    }
};

void pointer(int event, int x, int y) {
    g_cur_mousex = x;
    g_cur_mousey = y;
    g_msflag = event;
    Song_slide_proc();
}

void fold_at_mid_turn() {
    render_mode = 0;
    direction = 0;
    totalDrawCount = 45;
    frame_count = 44;  // the objects exist
    g_save_mousex = 200;
    g_save_mousey = 300;
    g_cur_mousex = 650;
    g_cur_mousey = 300;
    render_3d_on = 1;
}
}  // namespace

static void BM_FrameNothingDrawn(benchmark::State& state) {
    Renderer r;
    render_mode = -1;
    render_3d_on = 1;
    for (auto _ : state) r.frame();
    render_3d_on = 0;
}
BENCHMARK(BM_FrameNothingDrawn)->Unit(benchmark::kMillisecond);

static void BM_FoldFrame18Quads(benchmark::State& state) {
    Renderer r;
    r.build_tiles();
    fold_at_mid_turn();
    for (auto _ : state) r.frame();
    render_3d_on = 0;
}
BENCHMARK(BM_FoldFrame18Quads)->Unit(benchmark::kMillisecond);

static void BM_FoldFrameBuilding27Textures(benchmark::State& state) {
    Renderer r;
    fold_at_mid_turn();
    for (auto _ : state) {
        r.build_tiles();
        r.frame();
    }
    render_3d_on = 0;
}
BENCHMARK(BM_FoldFrameBuilding27Textures)->Unit(benchmark::kMillisecond);

// A page turn by drag on the song page: a press on the tiles, a drag of 100 pixels to the right
// over six frames, the release, and the frames until the fold has finished on its own; each
// frame against a frame that draws nothing, taken in turn (counters: medians per frame, us, and
// their ratio).
static void BM_SongPageTurnByDrag(benchmark::State& state) {
    Renderer r;
    SongPage page;
    render_mode = 0;
    std::vector<double> bare_us, fold_us;
    int frames = 0;
    for (auto _ : state) {
        render_mode = -1;
        render_3d_on = 1;
        bare_us.push_back(micros([&] { r.frame(); }));
        render_mode = 0;
        render_3d_on = 0;
        frame_count = -3;
        g_mouse_release_flag = 0;
        g_save_mousex = g_save_mousey = -1;
        int n = 0;
        const double turn = micros([&] {
            pointer(9, 300, 300);
            for (int dx = 20; dx <= 120; dx += 20) {
                pointer(9, 300 + dx, 300);
                if (render_3d_on != 0) {
                    r.frame();
                    n++;
                }
            }
            pointer(8, 420, 300);
            for (int guard = 0; frame_count != -3 && guard < 200; guard++) {
                r.frame();
                n++;
            }
        });
        frames = n;
        fold_us.push_back(n > 0 ? turn / n : turn);
    }
    render_mode = -1;
    render_3d_on = 0;
    g_msflag = 0;
    const double bare = median(bare_us), fold = median(fold_us);
    state.counters["frames"] = frames;
    state.counters["bare_frame_us"] = bare;
    state.counters["fold_frame_us"] = fold;
    state.counters["fold_x"] = fold / bare;
}
BENCHMARK(BM_SongPageTurnByDrag)->Unit(benchmark::kMillisecond)->Iterations(8);

// The compositor's blend of the main page's area (1220 x 410) from a GL buffer (A8_B8_G8_R8)
// against the same blend from an ARGB surface.
static void blend_area(benchmark::State& state, NEXUS_PixelFormat format) {
    Create_Surface();
    Vexo_Create_Tmp_Vga_Surface(0);
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.pixelFormat = format;
    cs.width = 1280;
    cs.height = 720;
    NEXUS_SurfaceHandle buffer = NEXUS_Surface_Create(&cs);
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(buffer, &m);
    for (int i = 0; i < 1280 * 720; i++) static_cast<uint32_t*>(m.buffer)[i] = (uint32_t)i * 2654435761u;
    for (auto _ : state)
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &buffer, 30, 60, 1220, 410, &g_tmp_tbuf.surface[0], 30, 60, 1220,
                         410, &g_surface_tbuf, 30, 60, 1220, 410, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
    NEXUS_Surface_Destroy(buffer);
    Vexo_Create_Tmp_Vga_Surface(1);
    close_bringup();
}
static void BM_CompositorBlendGlBuffer(benchmark::State& state) { blend_area(state, NEXUS_PixelFormat_eA8_B8_G8_R8); }
BENCHMARK(BM_CompositorBlendGlBuffer)->Unit(benchmark::kMicrosecond);
static void BM_PlatformBlendArgb(benchmark::State& state) { blend_area(state, NEXUS_PixelFormat_eA8_R8_G8_B8); }
BENCHMARK(BM_PlatformBlendArgb)->Unit(benchmark::kMicrosecond);
