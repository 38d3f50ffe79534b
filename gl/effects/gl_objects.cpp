// The effects' scene objects: building one from a page surface or a picture file, the objects
// of each render mode, and their depth order.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "gl/effects/carousel.h"
#include "gl/effects/effects.h"
#include "gl/render_mode.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/vexo_vga.h"

// Builds, places and frees the textured boxes that the effects draw. init_Object_Es2 empties
// GL_Object and refills it for the current render_mode; each object comes from CreatOject, which
// uploads its vertices and, when there is a picture, has load_texture make the texture. GL_Object
// owns the objects, so a pointer taken from it is dead after the next init_Object_Es2. The GL
// calls need the current context, so building and freeing belong on the render thread.
GLAPP_Object* GL_Object[27];
std::atomic<int> step_index{0};
std::atomic<int> iocn_pos_index{0};
int top_step[10];
float top_xx_a[9], top_zz_a[9];
// Saved disk places, which build_chart_disks puts into the new objects when step_index is not 0.
float fPositionX[9], fPositionY[9], fPositionZ[9], fRotationX[9];
int topsong_flag;
int top_index[9];
Es2Drag g_es2;

namespace {
// Two triangles for each side of the box. Front and back must stay first, because CreatOject
// uploads only the first 12 indices outside mode 10.
const GLushort kIndices[36] = {0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7, 0, 1, 4, 1, 4, 5,
                               2, 3, 6, 3, 6, 7, 1, 5, 7, 1, 3, 7, 0, 2, 4, 2, 4, 6};

// A row holds x, y, z and two pairs of picture coordinates. The pairs agree on the front (rows 0
// to 3); on the back the first is mirrored left to right and the second top to bottom, so the back
// can read upright after a turn about either axis. Halves are whole numbers: a width of 357 gives
// 178.
void fill_vertices(GLfloat v[8][7], int w, int h) {
    float x = (float)(w / 2), y = (float)(h / 2);
    const GLfloat table[8][7] = {{x, -y, 0, 1, 1, 1, 1},  {x, y, 0, 1, 0, 1, 0},   {-x, -y, 0, 0, 1, 0, 1},
                                 {-x, y, 0, 0, 0, 0, 0},  {x, -y, -1, 0, 1, 1, 0}, {x, y, -1, 0, 0, 1, 1},
                                 {-x, -y, -1, 1, 1, 0, 0}, {-x, y, -1, 1, 0, 0, 1}};
    memcpy(v, table, sizeof table);
}

// Mode 8's disks pass 1 to 9 and mode 9's page objects pass 2, so these take their picture from
// the page surface.
bool picture_from_file(int mode, int index) {
    return mode == 4 || (mode == 8 && index > 10) || (mode == 9 && index > 15) || mode == 10;
}

// Loads the picture of sur_rect (from the page surface or a file) into the bound texture.
void load_texture(GLAPP_Object* o, NEXUS_SurfaceHandle* surface, const GL_rect& sur, int index) {
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.pixelFormat = NEXUS_PixelFormat_eA8_B8_G8_R8;
    cs.width = sur.w;
    cs.height = sur.h;
    NEXUS_SurfaceHandle picture = NEXUS_Surface_Create(&cs);
    // The texture name stays 0 here, and gl_free_object then has no texture to delete.
    if (picture == nullptr) return;
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(picture, &mem);
    if (picture_from_file(render_mode, index)) {
        load_image_bounded(index, static_cast<char*>(mem.buffer), (int)sur.w * sur.h);
        NEXUS_Surface_Flush(picture);
    } else if (surface != nullptr && *surface != nullptr) {
        vga_copy(surface, sur.x, sur.y, &picture, 0, 0, sur.w, sur.h);
    }
    glGenTextures(1, &o->uiTextureID);
    glBindTexture(GL_TEXTURE_2D, o->uiTextureID);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, sur.w, sur.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, mem.buffer);
    // REPEAT would bleed the opposite edge into the border pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // glTexImage2D has already copied the pixels, so the surface is no longer needed.
    NEXUS_Surface_Destroy(picture);
}

GLAPP_Object* make(ThreedWindowThread* w, NEXUS_SurfaceHandle* surface, GL_rect rect, GL_rect sur, int index) {
    return CreatOject(w, surface, &rect, &sur, index);
}

// Object i from the page's surfaces, its rectangles as get_object_surface gives them.
GLAPP_Object* make_from_page(ThreedWindowThread* w, int i, GL_rect rect, int index) {
    // Starts as the whole of rect. If both rectangles stay empty, CreatOject makes the object
    // without a texture.
    GL_rect sur = {0, 0, rect.w, rect.h};
    NEXUS_SurfaceHandle* surface = get_object_surface(i, &rect, &sur);
    return CreatOject(w, surface, &rect, &sur, index);
}

void build_chart_disks(ThreedWindowThread* w) {
    static const int kPicture[9] = {5, 6, 7, 8, 9, 1, 2, 3, 4};
    const GL_rect centre = {(1280 - 357) / 2, (720 - 232) / 2, 357, 232};
    for (int i = 0; i < 9; i++) {
        GL_Object[i] = make_from_page(w, kPicture[i], centre, kPicture[i]);
        // The centred rectangle gives an offset of 360 - 244 - 116 = 0; this lowers the disk by
        // 120.
        if (GL_Object[i] != nullptr) GL_Object[i]->fOffsety = -120;
    }
    if (step_index == 0) {
        chart_entrance_places();
    } else {
        for (int i = 0; i < 9; i++) {
            GLAPP_Object* o = GL_Object[i];
            if (o == nullptr) continue;
            // At step 1 the saved places go to the fields ending in 1, while the current ones keep
            // the zeros of calloc; at later steps they become the current place.
            if (step_index == 1) {
                o->fPositionX1 = fPositionX[i];
                o->fPositionY1 = fPositionY[i];
                o->fPositionZ1 = fPositionZ[i];
                o->fRotationX1 = fRotationX[i];
            } else {
                o->fPositionX = fPositionX[i];
                o->fPositionY = fPositionY[i];
                o->fPositionZ = fPositionZ[i];
                o->fRotationX = fRotationX[i];
            }
        }
    }
}
}  // namespace

// Takes only objects made by CreatOject, since free pairs with its calloc. Null is accepted, so
// empty slots can be passed.
void gl_free_object(GLAPP_Object* o) {
    if (o == nullptr) return;
    glBindTexture(GL_TEXTURE_2D, 0);
    if (o->uiTextureID != 0) glDeleteTextures(1, &o->uiTextureID);
    glDeleteBuffers(2, o->uiVBO);
    free(o);
}

// Returns a zeroed object with its buffers filled, or null when memory or buffer names run out, so
// callers must check. The caller owns the result and ends it with gl_free_object.
GLAPP_Object* CreatOject(ThreedWindowThread* window, NEXUS_SurfaceHandle* surface, GL_rect* rect, GL_rect* sur_rect,
                         int index) {
    auto* o = static_cast<GLAPP_Object*>(calloc(1, sizeof(GLAPP_Object)));
    if (o == nullptr) return nullptr;
    o->uiVertexCount = 12;
    o->Vga_PositionX = rect->x;
    o->Vga_PositionY = rect->y;
    o->Vga_PositionW = rect->w;
    o->Vga_PositionH = rect->h;
    // From a 1280 x 720 screen with its origin at the top left to one centred on 0 with y upwards:
    // the rectangle 494, 242, 291, 236 gives -1 and 0.
    o->fOffsetx = (float)(rect->x + rect->w / 2 - 640);
    o->fOffsety = (float)(360 - rect->y - rect->h / 2);
    GLfloat vertices[8][7];
    fill_vertices(vertices, rect->w, rect->h);
    glGenBuffers(2, o->uiVBO);
    if (o->uiVBO[0] == 0 || o->uiVBO[1] == 0) {
        free(o);
        return nullptr;
    }
    glBindBuffer(GL_ARRAY_BUFFER, o->uiVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, o->uiVBO[1]);
    GLsizeiptr index_bytes = (render_mode == 10 ? 36 : 12) * (GLsizeiptr)sizeof(GLushort);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, index_bytes, kIndices, GL_STATIC_DRAW);
    int mode = render_mode;
    // In these modes the picture may come from a file, so a null surface does not rule it out.
    bool has_picture = surface != nullptr || mode == 4 || mode == 8 || mode == 9 || mode == 10;
    if (has_picture && sur_rect->w > 0 && sur_rect->h > 0) load_texture(o, surface, *sur_rect, index);
    o->Mat = window->modelview_matrix;
    return o;
}

void init_Object_Es2(ThreedWindowThread* window) {
    int mode = render_mode;
    printf("render_mode=%d\n", mode);
    for (GLAPP_Object*& o : GL_Object) {
        gl_free_object(o);
        o = nullptr;
    }
    switch (mode) {
    case 0:
    case 1:
        // Mode 0 has three sets of nine tiles: effect_fold shows 0 to 8 in front and 9 to 17 or 18
        // to 26 behind. Mode 1 has the page and its two neighbours.
        for (int i = 0; i < (mode == 0 ? 27 : 3); i++) GL_Object[i] = make_from_page(window, i, GL_rect{}, i);
        break;
    case 4:
        for (int i = 0; i < 20; i++) {
            GLAPP_Object* o = GL_Object[i] = make(window, nullptr, {540, 260, 200, 200}, {0, 0, 200, 200}, i + 1);
            if (o == nullptr) continue;
            o->fPositionX = (float)(rand() % 1080);
            o->fPositionY = (float)(-50 - rand() % 400);
            // Spreads the objects 40 apart in depth, from -800 for the first to -40 for the last.
            o->fPositionZ = (float)(i * 800 / 20 - 800);
            o->fVelocityY = 0;
        }
        break;
    case 8: build_chart_disks(window); break;
    case 9:
        // gl_picture_path takes off another 16: a g_VGA_Current_Top of 49 gives index 17 and
        // picture number 1.
        GL_Object[0] = make(window, nullptr, {404, 56, 471, 568}, {0, 0, 471, 568}, g_VGA_Current_Top - 32);
        for (int i = 1; i <= 3; i++) GL_Object[i] = make_from_page(window, i - 1, GL_rect{}, 2);
        printf("create top song list ok \n");
        break;
    case 10:
        if (main_3th.cur_cate == 0) {
            for (int i = 0; i < 7; i++) GL_Object[i] = make(window, nullptr, kMainIconRect, kMainIconSource, i + 1);
            iocn_pos_index = 0;
            step_index = 7;
        } else {
            for (int i = 0; i < 3; i++)
                GL_Object[i] = make(window, nullptr, {494, 242, 291, 236}, {0, 0, 291, 236}, i + 1);
        }
        break;
    default: break;
    }
    // One below the value on which Es2_Effect calls this function.
    frame_count = totalDrawCount - 1;
}

// Fills zzz_index, which needs room for nine, with object numbers from the lowest z to the
// highest. Empty slots count as 0. Only a strictly smaller z causes a swap, so equal depths keep
// their order and the loop ends. With depths 0, -5 and 3 and the rest empty, the order is 1, 0, 3
// to 8, 2.
void z_sort(int* zzz_index) {
    auto z = [](int i) { return GL_Object[i] != nullptr ? GL_Object[i]->fPositionZ : 0.0f; };
    for (int i = 0; i < 9; i++) zzz_index[i] = i;
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int i = 0; i + 1 < 9; i++) {
            if (z(zzz_index[i + 1]) < z(zzz_index[i])) {
                int t = zzz_index[i];
                zzz_index[i] = zzz_index[i + 1];
                zzz_index[i + 1] = t;
                exchanged = true;
            }
        }
    }
}

// Overwrites the whole matrix, so nothing adds up between frames and a rotation must follow this
// call.
void place_object(ThreedWindowThread* w, GLAPP_Object* o, float x, float y, float z) {
    o->Mat = w->modelview_matrix;
    esTranslate(&o->Mat, x, y, z);
}
