// Matrix helpers in the row-vector layout of es_util.h.
#include "platform/egl/es_util.h"

#include <cmath>
#include <cstring>

void esMatrixLoadIdentity(ESMatrix* result) {
    memset(result, 0, sizeof(ESMatrix));
    for (int i = 0; i < 4; i++) result->m[i][i] = 1.0f;
}

// Scaling rows 0 to 2 equals multiplying by the scale matrix on the left, so row vectors are
// scaled before what result already does.
void esScale(ESMatrix* result, float sx, float sy, float sz) {
    for (int c = 0; c < 4; c++) {
        result->m[0][c] *= sx;
        result->m[1][c] *= sy;
        result->m[2][c] *= sz;
    }
}

// Only row 3 changes, and the offset passes through the rows above: after a scale by 2 on the
// identity, tx = 3 adds 6 to m[3][0].
void esTranslate(ESMatrix* result, float tx, float ty, float tz) {
    for (int c = 0; c < 4; c++)
        result->m[3][c] += result->m[0][c] * tx + result->m[1][c] * ty + result->m[2][c] * tz;
}

void esRotate(ESMatrix* result, float angle, float x, float y, float z) {
    float mag = sqrtf(x * x + y * y + z * z);
    // An axis of zero length has no direction; result stays as it was.
    if (mag <= 0.0f) return;
    float s = sinf(angle * (float)M_PI / 180.0f), c = cosf(angle * (float)M_PI / 180.0f);
    x /= mag;
    y /= mag;
    z /= mag;
    float xx = x * x, yy = y * y, zz = z * z, xy = x * y, yz = y * z, zx = z * x;
    float xs = x * s, ys = y * s, zs = z * s, one_c = 1.0f - c;
    ESMatrix rot;
    esMatrixLoadIdentity(&rot);
    rot.m[0][0] = one_c * xx + c;
    rot.m[0][1] = one_c * xy - zs;
    rot.m[0][2] = one_c * zx + ys;
    rot.m[1][0] = one_c * xy + zs;
    rot.m[1][1] = one_c * yy + c;
    rot.m[1][2] = one_c * yz - xs;
    rot.m[2][0] = one_c * zx - ys;
    rot.m[2][1] = one_c * yz + xs;
    rot.m[2][2] = one_c * zz + c;
    esMatrixMultiply(result, &rot, result);
}

void esFrustum(ESMatrix* result, float left, float right, float bottom, float top, float nearZ, float farZ) {
    float dx = right - left, dy = top - bottom, dz = farZ - nearZ;
    // Bounds out of order or a plane at or behind the eye leave result unchanged, with no error
    // reported.
    if (nearZ <= 0.0f || farZ <= 0.0f || dx <= 0.0f || dy <= 0.0f || dz <= 0.0f) return;
    ESMatrix f;
    memset(&f, 0, sizeof f);
    f.m[0][0] = 2.0f * nearZ / dx;
    f.m[1][1] = 2.0f * nearZ / dy;
    f.m[2][0] = (right + left) / dx;
    f.m[2][1] = (top + bottom) / dy;
    f.m[2][2] = -(nearZ + farZ) / dz;
    // Puts -z into w for the perspective divide. With near 1 and far 3, m[2][2] is -2 and m[3][2]
    // is -3: z = -1 gives -1/1 = -1, z = -3 gives 3/3 = 1.
    f.m[2][3] = -1.0f;
    f.m[3][2] = -2.0f * nearZ * farZ / dz;
    esMatrixMultiply(result, &f, result);
}

void esPerspective(ESMatrix* result, float fovy, float aspect, float nearZ, float farZ) {
    // fovy is the full vertical angle in degrees, so dividing by 360 gives half of it in radians:
    // 90 gives tan(pi/4) = 1 and h = nearZ.
    float h = tanf(fovy / 360.0f * (float)M_PI) * nearZ;
    float w = h * aspect;
    esFrustum(result, -w, w, -h, h, nearZ, farZ);
}

void esMatrixMultiply(ESMatrix* result, const ESMatrix* srcA, const ESMatrix* srcB) {
    // Built apart from result, since the callers above pass result as srcB too.
    ESMatrix tmp;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            tmp.m[i][j] = srcA->m[i][0] * srcB->m[0][j] + srcA->m[i][1] * srcB->m[1][j] +
                          srcA->m[i][2] * srcB->m[2][j] + srcA->m[i][3] * srcB->m[3][j];
    *result = tmp;
}
