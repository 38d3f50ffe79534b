// The esUtil matrix functions of the board's GL samples: 4x4 float matrices, row vectors
// (m[row][col], translation in row 3), the layout glUniformMatrix4fv takes untransposed.
#pragma once

struct ESMatrix {
    float m[4][4];
};

void esMatrixLoadIdentity(ESMatrix* result);
// result = result x the new transform, applied to what result already holds.
void esScale(ESMatrix* result, float sx, float sy, float sz);
void esTranslate(ESMatrix* result, float tx, float ty, float tz);
void esRotate(ESMatrix* result, float angle, float x, float y, float z);  // degrees, about (x, y, z)
void esFrustum(ESMatrix* result, float left, float right, float bottom, float top, float nearZ, float farZ);
void esPerspective(ESMatrix* result, float fovy, float aspect, float nearZ, float farZ);
void esMatrixMultiply(ESMatrix* result, const ESMatrix* srcA, const ESMatrix* srcB);
