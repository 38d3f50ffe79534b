// The software 2-D engine. Every operation is done when its call returns; see the header for
// the rectangle rules and the pixel formulas.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/display/graphics2d_pixel.h"
#include "platform/display/nexus_display_impl.h"
#include "platform/display/plat_snapshot.h"

struct NEXUS_Graphics2D {
    NEXUS_Graphics2DSettings settings{};
};

namespace {
std::atomic<unsigned> g_busy_polls{0};
std::atomic<unsigned> g_checkpoints{0};

struct Recorder {
    std::mutex m;
    bool on = false;
    std::vector<PlatG2dRecord> ops;
};
Recorder& recorder() {
    static Recorder* r = new Recorder;
    return *r;
}
void record(const PlatG2dRecord& op) {
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lk(r.m);
    if (r.on) r.ops.push_back(op);
}

// A8_B8_G8_R8 surfaces are worked on as ARGB: red and blue change places on the way in and out
// (the same exchange both ways).
bool is_abgr(NEXUS_SurfaceHandle s) { return s->create.pixelFormat == NEXUS_PixelFormat_eA8_B8_G8_R8; }
// The engine works in the two 32-bit formats only; the loaders' packed formats are refused.
bool engine_format(NEXUS_SurfaceHandle s) {
    return s->create.pixelFormat == NEXUS_PixelFormat_eA8_R8_G8_B8 || is_abgr(s);
}
inline uint32_t swap_rb(uint32_t p) { return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16); }
// out[i] = swap_rb(in[i]); four pixels at a time where SSE2 is there (every x86-64).
void swap_rb_row(uint32_t* out, const uint32_t* in, int n) {
    int i = 0;
#if defined(__x86_64__)
    const __m128i keep = _mm_set1_epi32((int)0xFF00FF00u), low = _mm_set1_epi32(0xFF);
    for (; i + 4 <= n; i += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        __m128i r = _mm_or_si128(_mm_and_si128(v, keep),
                                 _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                              _mm_slli_epi32(_mm_and_si128(v, low), 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
    }
#endif
    for (; i < n; i++) out[i] = swap_rb(in[i]);
}

NEXUS_Rect resolve(NEXUS_SurfaceHandle s, NEXUS_Rect r) {
    if (r.width == 0 || r.height == 0) return NEXUS_Rect{0, 0, s->create.width, s->create.height};
    return r;
}

// --- pixel operations ---

template <int C, int A>
inline uint32_t blit_pixel(uint32_t s, uint32_t d, uint32_t k) {
    uint32_t rgb, a;
    if constexpr (C == NEXUS_BlitColorOp_eCopySource) {
        rgb = s & 0x00FFFFFFu;
    } else if constexpr (C == NEXUS_BlitColorOp_eUseConstantAlpha) {
        rgb = g2d::blend_rgb(s, d, g2d::alpha(k));
    } else {
        rgb = g2d::blend_rgb(s, d, g2d::alpha(s));
    }
    if constexpr (A == NEXUS_BlitAlphaOp_eCopySource) {
        a = g2d::alpha(s);
    } else if constexpr (A == NEXUS_BlitAlphaOp_eCopyDest) {
        a = g2d::alpha(d);
    } else if constexpr (A == NEXUS_BlitAlphaOp_eCopyConstant) {
        a = g2d::alpha(k);
    } else if constexpr (A == NEXUS_BlitAlphaOp_eSubtractConstant) {
        a = g2d::alpha(s) > g2d::alpha(k) ? g2d::alpha(s) - g2d::alpha(k) : 0u;
    } else {
        a = g2d::combine_alpha(g2d::alpha(s), g2d::alpha(d));
    }
    return (a << 24) | rgb;
}

// One row: out[i] from s[i] and d[i]; out may be d (in place).
typedef void (*RowOp)(uint32_t* out, const uint32_t* s, const uint32_t* d, int n, uint32_t k);

template <int C, int A>
void blit_row(uint32_t* out, const uint32_t* s, const uint32_t* d, int n, uint32_t k) {
    for (int i = 0; i < n; i++) out[i] = blit_pixel<C, A>(s[i], d[i], k);
}

template <int C>
constexpr RowOp kAlphaOps[5] = {blit_row<C, 0>, blit_row<C, 1>, blit_row<C, 2>, blit_row<C, 3>, blit_row<C, 4>};
constexpr const RowOp* kRowOps[3] = {kAlphaOps<0>, kAlphaOps<1>, kAlphaOps<2>};

// "Use source alpha" on many pixels at once, the same formulas in 16-bit lanes (every
// intermediate fits: s * a + d * (255 - a) + 128 + 255 < 65536). The colour lanes and, with
// the source alpha lane set to 255, the combined alpha come out of one formula:
// div255(255 * Sa + Da * (255 - Sa)) = Sa + div255(Da * (255 - Sa)). Other alpha operations
// then take the alpha bytes from the source, the second input or the constant.
#if defined(__x86_64__)
__attribute__((target("avx2"))) inline __m256i source_alpha_words_avx2(__m256i sw, __m256i dw) {
    const __m256i c255 = _mm256_set1_epi16(255), c128 = _mm256_set1_epi16(128);
    const __m256i alpha_word = _mm256_set1_epi64x(0x00FF000000000000LL);
    const __m256i pick_alpha = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6,
                                                7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    __m256i a = _mm256_shuffle_epi8(sw, pick_alpha);
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_or_si256(sw, alpha_word), a),
                                 _mm256_mullo_epi16(dw, _mm256_sub_epi16(c255, a)));
    x = _mm256_add_epi16(x, c128);
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) int source_alpha_avx2(uint32_t* out, const uint32_t* s, const uint32_t* d, int n,
                                                       uint32_t k, int alpha_op) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha_bytes = _mm256_set1_epi32((int)0xFF000000u);
    const __m256i constant = _mm256_set1_epi32((int)k);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        // Eight clear or eight opaque source pixels need no arithmetic: the formulas give the
        // second input's colour or the source's exactly (255 * c is a multiple of 255). List
        // rows and tiles are mostly clear around their text and pictures.
        const bool clear = _mm256_testz_si256(sv, alpha_bytes);
        if (clear || _mm256_testc_si256(sv, alpha_bytes)) {
            __m256i r = clear ? dv : sv;
            if (alpha_op == NEXUS_BlitAlphaOp_eCopySource) r = _mm256_blendv_epi8(r, sv, alpha_bytes);
            else if (alpha_op == NEXUS_BlitAlphaOp_eCopyDest) r = _mm256_blendv_epi8(r, dv, alpha_bytes);
            else if (alpha_op == NEXUS_BlitAlphaOp_eCopyConstant) r = _mm256_blendv_epi8(r, constant, alpha_bytes);
            // Combined alpha is the second input's under a clear source, 255 under an opaque one.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), r);
            continue;
        }
        // Unpacking and packing both work within 128-bit halves, so the pixels come back in order.
        __m256i lo = source_alpha_words_avx2(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero));
        __m256i hi = source_alpha_words_avx2(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero));
        __m256i r = _mm256_packus_epi16(lo, hi);
        if (alpha_op == NEXUS_BlitAlphaOp_eCopySource) r = _mm256_blendv_epi8(r, sv, alpha_bytes);
        else if (alpha_op == NEXUS_BlitAlphaOp_eCopyDest) r = _mm256_blendv_epi8(r, dv, alpha_bytes);
        else if (alpha_op == NEXUS_BlitAlphaOp_eCopyConstant) r = _mm256_blendv_epi8(r, constant, alpha_bytes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), r);
    }
    return i;
}

inline __m128i source_alpha_words_sse2(__m128i sw, __m128i dw) {
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    const __m128i alpha_word = _mm_set1_epi64x(0x00FF000000000000LL);
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sw, 0xFF), 0xFF);
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(sw, alpha_word), a),
                              _mm_mullo_epi16(dw, _mm_sub_epi16(c255, a)));
    x = _mm_add_epi16(x, c128);
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i alpha_of(__m128i r, __m128i from) {
    const __m128i alpha_bytes = _mm_set1_epi32((int)0xFF000000u);
    return _mm_or_si128(_mm_andnot_si128(alpha_bytes, r), _mm_and_si128(alpha_bytes, from));
}

int source_alpha_sse2(uint32_t* out, const uint32_t* s, const uint32_t* d, int n, uint32_t k, int alpha_op) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i constant = _mm_set1_epi32((int)k);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i r = _mm_packus_epi16(source_alpha_words_sse2(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero)),
                                     source_alpha_words_sse2(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero)));
        if (alpha_op == NEXUS_BlitAlphaOp_eCopySource) r = alpha_of(r, sv);
        else if (alpha_op == NEXUS_BlitAlphaOp_eCopyDest) r = alpha_of(r, dv);
        else if (alpha_op == NEXUS_BlitAlphaOp_eCopyConstant) r = alpha_of(r, constant);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
    }
    return i;
}
#endif

// Widest vector code in use: 2 AVX2 (where the processor has it), 1 SSE2, 0 none.
std::atomic<int> g_simd{-1};
int simd_level() {
    int level = g_simd.load(std::memory_order_relaxed);
    if (level < 0) {
#if defined(__x86_64__)
        level = __builtin_cpu_supports("avx2") ? 2 : 1;
#else
        level = 0;
#endif
        g_simd.store(level);
    }
    return level;
}

void source_alpha_row(uint32_t* out, const uint32_t* s, const uint32_t* d, int n, uint32_t k, int alpha_op) {
    int done = 0;
#if defined(__x86_64__)
    // The vector code knows the alpha operations up to eCombine.
    int level = alpha_op <= NEXUS_BlitAlphaOp_eCombine ? simd_level() : 0;
    if (level == 2) done = source_alpha_avx2(out, s, d, n, k, alpha_op);
    // What is left past the last eight (four of a 132-pixel tile row) still goes four at once.
    if (level >= 1) done += source_alpha_sse2(out + done, s + done, d + done, n - done, k, alpha_op);
#endif
    if (done < n) kRowOps[NEXUS_BlitColorOp_eUseSourceAlpha][alpha_op](out + done, s + done, d + done, n - done, k);
}

uint32_t fill_pixel(uint32_t c, uint32_t d, int color_op, int alpha_op) {
    uint32_t rgb = color_op == NEXUS_FillOp_eIgnore ? d & 0x00FFFFFFu
                   : color_op == NEXUS_FillOp_eCopy ? c & 0x00FFFFFFu
                                                    : g2d::blend_rgb(c, d, g2d::alpha(c));
    uint32_t a = alpha_op == NEXUS_FillOp_eIgnore ? g2d::alpha(d)
                 : alpha_op == NEXUS_FillOp_eCopy ? g2d::alpha(c)
                                                  : g2d::combine_alpha(g2d::alpha(c), g2d::alpha(d));
    return (a << 24) | rgb;
}

// --- blit geometry ---

// An input of a blit: its pixels (possibly a private copy of a region) and its rectangle.
struct Input {
    const uint32_t* base = nullptr;  // pixel (x0, y0)
    int stride = 0, x0 = 0, y0 = 0;  // words a row; origin of base
    int width = 0, height = 0;       // of the surface
    NEXUS_Rect rect{};
    // Row y, indexed by x - x0.
    const uint32_t* row(int y) const { return base + (ptrdiff_t)(y - y0) * stride; }
};

Input input_of(NEXUS_SurfaceHandle s, NEXUS_Rect rect) {
    Input in;
    in.base = s->pixels;
    in.stride = in.width = s->create.width;
    in.height = s->create.height;
    in.rect = rect;
    return in;
}

// The first and one-past-last output position (0..n) of an axis at which the output pixel
// and every sampled input pixel lie inside their surfaces. The valid positions form one run,
// since every mapping rises with the position.
struct Axis {
    int out_from, out_len, out_size;
    struct In {
        int from, len, size;
    } in[2];
    int inputs;
    bool ok(int i) const {
        int p = out_from + i;
        if (p < 0 || p >= out_size) return false;
        for (int k = 0; k < inputs; k++) {
            int q = g2d::sample(in[k].from, in[k].len, out_len, i);
            if (q < 0 || q >= in[k].size) return false;
        }
        return true;
    }
    void span(int* first, int* last) const {
        int f = 0;
        while (f < out_len && !ok(f)) f++;
        int l = out_len;
        while (l > f && !ok(l - 1)) l--;
        *first = f;
        *last = l;
    }
};

// Copies the part of an input that a blit samples, so that writing the output cannot change
// it under the blit (input and output on one surface); an A8_B8_G8_R8 input becomes ARGB.
void privatise(Input& in, int cx0, int cx1, int cy0, int cy1, int out_w, int out_h,
               std::vector<uint32_t>& store, bool swap) {
    int bx0 = g2d::sample(in.rect.x, in.rect.width, out_w, cx0);
    int bx1 = g2d::sample(in.rect.x, in.rect.width, out_w, cx1 - 1) + 1;
    int by0 = g2d::sample(in.rect.y, in.rect.height, out_h, cy0);
    int by1 = g2d::sample(in.rect.y, in.rect.height, out_h, cy1 - 1) + 1;
    int bw = bx1 - bx0;
    store.resize((size_t)bw * (size_t)(by1 - by0));
    for (int y = by0; y < by1; y++)
        memcpy(&store[(size_t)(y - by0) * bw], in.row(y) + (bx0 - in.x0), (size_t)bw * 4u);
    if (swap) swap_rb_row(store.data(), store.data(), (int)store.size());
    in.base = store.data();
    in.stride = bw;
    in.x0 = bx0;
    in.y0 = by0;
}

bool is_ycbcr(NEXUS_SurfaceHandle s) { return s->create.pixelFormat == NEXUS_PixelFormat_eY08_Cb8_Y18_Cr8; }

inline uint8_t clamp_byte(int v) { return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v); }
// One JFIF (full-range) YCbCr sample as an opaque ARGB word, in 16-bit fixed point.
inline uint32_t ycbcr_argb(int y, int cb, int cr) {
    cb -= 128;
    cr -= 128;
    const int r = y + ((91881 * cr + 32768) >> 16);
    const int g = y - ((22554 * cb + 46802 * cr - 32768) >> 16);
    const int b = y + ((116130 * cb + 32768) >> 16);
    return 0xFF000000u | (uint32_t)clamp_byte(r) << 16 | (uint32_t)clamp_byte(g) << 8 | clamp_byte(b);
}

// The rows of a YCbCr 4:2:2 source that a blit samples, converted to ARGB as the engine's
// colour-space converter does on the way in (each pair's chroma for both pixels).
void ycbcr_to_input(Input& in, NEXUS_SurfaceHandle s, std::vector<uint32_t>& store) {
    const int w = s->create.width, h = s->create.height, words = (w + 1) / 2;
    const int y0 = std::max(0, (int)in.rect.y), y1 = std::min(h, (int)in.rect.y + (int)in.rect.height);
    store.assign((size_t)w * (size_t)std::max(0, y1 - y0), 0);
    for (int y = y0; y < y1; y++) {
        const uint32_t* row = s->pixels + (size_t)y * words;
        uint32_t* out = &store[(size_t)(y - y0) * w];
        for (int x = 0; x < w; x++) {
            const uint32_t pair = row[x / 2];
            const int luma = (int)(x % 2 == 0 ? pair >> 24 : pair >> 8 & 0xFF);
            out[x] = ycbcr_argb(luma, (int)(pair >> 16 & 0xFF), (int)(pair & 0xFF));
        }
    }
    in.base = store.data();
    in.stride = w;
    in.x0 = 0;
    in.y0 = y0;
}

bool same_rect(NEXUS_Rect a, NEXUS_Rect b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void plat_graphics2d_set_busy_polls(unsigned n) { g_busy_polls.store(n); }

void plat_graphics2d_set_simd(int max_level) {
    g_simd.store(-1);
    g_simd.store(std::min(simd_level(), max_level));
}
unsigned plat_graphics2d_checkpoints() { return g_checkpoints.load(); }

void plat_graphics2d_record(bool on) {
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lk(r.m);
    r.on = on;
    if (on) r.ops.clear();
}

std::vector<PlatG2dRecord> plat_graphics2d_records() {
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lk(r.m);
    return r.ops;
}

NEXUS_Graphics2DHandle NEXUS_Graphics2D_Open(unsigned index, const NEXUS_Graphics2DOpenSettings*) {
    if (index != 0) return nullptr;
    return new NEXUS_Graphics2D;
}

void NEXUS_Graphics2D_Close(NEXUS_Graphics2DHandle graphics) {
    if (graphics == nullptr) return;
    // The engine goes only when the machine shuts down: the screens are still whole here.
    plat_teardown_begins();
    delete graphics;
}

void NEXUS_Graphics2D_GetSettings(NEXUS_Graphics2DHandle graphics, NEXUS_Graphics2DSettings* settings) {
    *settings = graphics ? graphics->settings : NEXUS_Graphics2DSettings{};
}

NEXUS_Error NEXUS_Graphics2D_SetSettings(NEXUS_Graphics2DHandle graphics, const NEXUS_Graphics2DSettings* settings) {
    if (graphics == nullptr || settings == nullptr) return NEXUS_INVALID_PARAMETER;
    graphics->settings = *settings;
    return NEXUS_SUCCESS;
}

void NEXUS_Graphics2D_GetDefaultFillSettings(NEXUS_Graphics2DFillSettings* settings) {
    *settings = NEXUS_Graphics2DFillSettings{};
    settings->colorOp = NEXUS_FillOp_eCopy;
    settings->alphaOp = NEXUS_FillOp_eCopy;
}

NEXUS_Error NEXUS_Graphics2D_Fill(NEXUS_Graphics2DHandle graphics, const NEXUS_Graphics2DFillSettings* fs) {
    if (graphics == nullptr || fs == nullptr || fs->surface == nullptr) return NEXUS_INVALID_PARAMETER;
    if ((unsigned)fs->colorOp > NEXUS_FillOp_eBlend || (unsigned)fs->alphaOp > NEXUS_FillOp_eBlend)
        return NEXUS_NOT_SUPPORTED;
    NEXUS_SurfaceHandle s = fs->surface;
    if (!engine_format(s)) return NEXUS_NOT_SUPPORTED;
    NEXUS_Rect r = resolve(s, fs->rect);
    record({PlatG2dRecord::fill, s, r, nullptr, {}, fs->color, fs->colorOp, fs->alphaOp});
    int x0 = std::max<int>(r.x, 0), x1 = std::min<int>(r.x + r.width, s->create.width);
    int y0 = std::max<int>(r.y, 0), y1 = std::min<int>(r.y + r.height, s->create.height);
    bool plain = fs->colorOp == NEXUS_FillOp_eCopy && fs->alphaOp == NEXUS_FillOp_eCopy;
    bool swap = is_abgr(s);
    for (int y = y0; y < y1; y++) {
        uint32_t* p = s->pixels + (size_t)y * s->create.width;
        if (plain) {
            const uint32_t c = swap ? swap_rb(fs->color) : fs->color;
            // A colour of four equal bytes (transparent black above all) is a byte fill.
            if (c == (c & 0xFFu) * 0x01010101u) memset(p + x0, (int)(c & 0xFFu), (size_t)(x1 - x0) * 4);
            else std::fill(p + x0, p + x1, c);
        } else if (swap) {
            for (int x = x0; x < x1; x++) p[x] = swap_rb(fill_pixel(fs->color, swap_rb(p[x]), fs->colorOp, fs->alphaOp));
        } else {
            for (int x = x0; x < x1; x++) p[x] = fill_pixel(fs->color, p[x], fs->colorOp, fs->alphaOp);
        }
    }
    return NEXUS_SUCCESS;
}

void NEXUS_Graphics2D_GetDefaultBlitSettings(NEXUS_Graphics2DBlitSettings* settings) {
    *settings = NEXUS_Graphics2DBlitSettings{};
    settings->colorOp = NEXUS_BlitColorOp_eCopySource;
    settings->alphaOp = NEXUS_BlitAlphaOp_eCopySource;
}

NEXUS_Error NEXUS_Graphics2D_Blit(NEXUS_Graphics2DHandle graphics, const NEXUS_Graphics2DBlitSettings* bs) {
    if (graphics == nullptr || bs == nullptr || bs->source.surface == nullptr || bs->output.surface == nullptr)
        return NEXUS_INVALID_PARAMETER;
    if ((unsigned)bs->colorOp > NEXUS_BlitColorOp_eUseSourceAlpha || (unsigned)bs->alphaOp > NEXUS_BlitAlphaOp_eSubtractConstant)
        return NEXUS_NOT_SUPPORTED;
    NEXUS_SurfaceHandle out_s = bs->output.surface;
    auto usable = [](NEXUS_SurfaceHandle s) { return s == nullptr || engine_format(s); };
    const bool ycbcr_src = is_ycbcr(bs->source.surface);
    if (!usable(out_s) || !(ycbcr_src || usable(bs->source.surface)) || !usable(bs->dest.surface))
        return NEXUS_NOT_SUPPORTED;
    NEXUS_Rect o = resolve(out_s, bs->output.rect);
    Input src = input_of(bs->source.surface, resolve(bs->source.surface, bs->source.rect));
    bool has_dest = bs->dest.surface != nullptr;
    Input dst;
    if (has_dest) dst = input_of(bs->dest.surface, resolve(bs->dest.surface, bs->dest.rect));
    record({PlatG2dRecord::blit, out_s, o, bs->source.surface, src.rect, 0, bs->colorOp, bs->alphaOp});

    Axis ax{o.x, o.width, out_s->create.width, {{src.rect.x, src.rect.width, src.width}, {}}, 1};
    Axis ay{o.y, o.height, out_s->create.height, {{src.rect.y, src.rect.height, src.height}, {}}, 1};
    if (has_dest) {
        ax.in[1] = {dst.rect.x, dst.rect.width, dst.width};
        ay.in[1] = {dst.rect.y, dst.rect.height, dst.height};
        ax.inputs = ay.inputs = 2;
    }
    int cx0, cx1, cy0, cy1;
    ax.span(&cx0, &cx1);
    ay.span(&cy0, &cy1);
    if (cx0 >= cx1 || cy0 >= cy1) return NEXUS_SUCCESS;
    int n = cx1 - cx0;

    std::vector<uint32_t> src_store, dst_store;
    if (ycbcr_src) ycbcr_to_input(src, bs->source.surface, src_store);
    bool swap_out = is_abgr(out_s);
    bool swap_src = is_abgr(bs->source.surface);
    if (bs->source.surface == out_s) {
        privatise(src, cx0, cx1, cy0, cy1, o.width, o.height, src_store, swap_src);
        swap_src = false;
    }
    bool d_scaled = has_dest && (dst.rect.width != o.width || dst.rect.height != o.height);
    bool swap_dst = has_dest && is_abgr(bs->dest.surface);
    if (has_dest && bs->dest.surface == out_s && (swap_dst || d_scaled || !same_rect(dst.rect, o))) {
        privatise(dst, cx0, cx1, cy0, cy1, o.width, o.height, dst_store, swap_dst);
        swap_dst = false;
    }
    // A8_B8_G8_R8 inputs are exchanged into ARGB rows as they are read; an A8_B8_G8_R8 output
    // is worked out in ARGB in a row, then stored exchanged.
    std::vector<uint32_t> o_row(swap_out ? n : 0), s_swap(swap_src ? n : 0), d_swap(swap_dst ? n : 0);

    bool s_scaled_x = src.rect.width != o.width;
    bool d_scaled_x = has_dest && dst.rect.width != o.width;
    std::vector<int> sx, dx;
    if (s_scaled_x) {
        sx.resize(n);
        for (int i = 0; i < n; i++) sx[i] = g2d::sample(src.rect.x, src.rect.width, o.width, cx0 + i);
    }
    if (d_scaled_x) {
        dx.resize(n);
        for (int i = 0; i < n; i++) dx[i] = g2d::sample(dst.rect.x, dst.rect.width, o.width, cx0 + i);
    }
    bool plain_copy = bs->colorOp == NEXUS_BlitColorOp_eCopySource && bs->alphaOp == NEXUS_BlitAlphaOp_eCopySource;
    // A plain copy reads no destination row: the constant's row is made only for the operations.
    std::vector<uint32_t> s_row(s_scaled_x ? n : 0), d_row(!plain_copy && (d_scaled_x || !has_dest) ? n : 0);
    if (!has_dest) std::fill(d_row.begin(), d_row.end(), bs->constantColor);
    RowOp op = kRowOps[bs->colorOp][bs->alphaOp];

    for (int j = cy0; j < cy1; j++) {
        uint32_t* out_px = out_s->pixels + (size_t)(o.y + j) * out_s->create.width + o.x + cx0;
        uint32_t* out = swap_out ? o_row.data() : out_px;
        const uint32_t* srow = src.row(g2d::sample(src.rect.y, src.rect.height, o.height, j));
        const uint32_t* s;
        if (s_scaled_x) {
            for (int i = 0; i < n; i++) s_row[i] = srow[sx[i] - src.x0];
            s = s_row.data();
        } else {
            s = srow + (src.rect.x + cx0 - src.x0);
        }
        if (swap_src) {
            swap_rb_row(s_swap.data(), s, n);
            s = s_swap.data();
        }
        if (plain_copy) {
            if (swap_out) {
                swap_rb_row(out_px, s, n);
            } else {
                memcpy(out, s, (size_t)n * 4u);
            }
            continue;
        }
        const uint32_t* d = d_row.data();
        if (has_dest) {
            const uint32_t* drow = dst.row(g2d::sample(dst.rect.y, dst.rect.height, o.height, j));
            if (d_scaled_x) {
                for (int i = 0; i < n; i++) d_row[i] = drow[dx[i] - dst.x0];
            } else {
                d = drow + (dst.rect.x + cx0 - dst.x0);
            }
            if (swap_dst) {
                swap_rb_row(d_swap.data(), d, n);
                d = d_swap.data();
            }
        }
        if (bs->colorOp == NEXUS_BlitColorOp_eUseSourceAlpha) {
            source_alpha_row(out, s, d, n, bs->constantColor, bs->alphaOp);
        } else {
            op(out, s, d, n, bs->constantColor);
        }
        if (swap_out) swap_rb_row(out_px, out, n);
    }
    return NEXUS_SUCCESS;
}

NEXUS_Error NEXUS_Graphics2D_Checkpoint(NEXUS_Graphics2DHandle graphics, const NEXUS_CallbackDesc*) {
    if (graphics == nullptr) return NEXUS_INVALID_PARAMETER;
    g_checkpoints.fetch_add(1);
    // Pending work is only simulated for pollers: a queued checkpoint would owe a callback.
    if (!graphics->settings.pollingCheckpoint) return NEXUS_SUCCESS;
    unsigned busy = g_busy_polls.load();
    while (busy > 0 && !g_busy_polls.compare_exchange_weak(busy, busy - 1)) {
    }
    return busy > 0 ? NEXUS_GRAPHICS2D_BUSY : NEXUS_SUCCESS;
}
