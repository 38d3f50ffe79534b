// Parametric-EQ coefficients of the sound processor behind the front panel: a biquad designer
// driven by a few globals, fixed-point conversion, and the transfer of one band over the
// front-panel link. One band is computed at a time (globals and a static byte buffer); the
// only caller is the EQ preset at start-up, on the main thread.
#pragma once

typedef struct {
    char PEQ_type;  // band 0, 1 or 2
    double freq;    // Hz
    double Q_value;
    double gain;  // dB
} PEQ_parameter;

// y[n] = a0 x[n] + a1 x[n-1] + a2 x[n-2] + b1 y[n-1] + b2 y[n-2]
typedef struct {
    double a0, a1, a2, b1, b2;
} IIR2;

// Generator parameters, set by YSS951_PEQ_Get before each run.
extern int g_iFilterType;        // 15 peaking; the table of GenerateCoefficient lists the others
extern int g_iSamplingFreqency;  // Hz
extern double g_dScale;          // every coefficient is multiplied by it before conversion
extern int g_iOutType;           // 0 16-bit, 1 28-bit, 2 24-bit, 3 47-bit in two halves, 4 text
extern double g_dFilterFreqency, g_dQ, g_dGain;
extern bool g_bWarningEnable;
// Bytes of the coefficient converted last, most significant first.
extern unsigned char ret_para[8];
// Result buffer of the run: [0] number of coefficient bytes, then the bytes of a0, a1, (a2),
// b1, (b2). It holds PEQ_RESULT_BYTES bytes.
extern unsigned char* ret_vol_point;
constexpr int PEQ_RESULT_BYTES = 31;

// Sends one band (out-of-range values are replaced by defaults); 0 when sent, -1 when the band
// was rejected or a coefficient does not fit its format (then nothing is sent).
int PEQ_set(char PEQ_type, double gain, double Q_value, double freq);
// Clamps the band, sets the generator parameters and runs it; 0, or -1 when it failed.
int YSS951_PEQ_Get(PEQ_parameter* para, unsigned char* ret_value);
// Designs the filter from the globals and writes the result; false on an overflow.
bool GenerateCoefficient(void);
// 16-bit output: quantises onto the grid and corrects the DC gain; returns the error sum.
int CompFilter(IIR2* src, char* szMsg);
// The grid value within nine steps of dCoef that brings dPreErr + value closest to dIdeal.
double SimCompVal(double dCoef, double dIdeal, double dPreErr);
// Onto the 16-bit grid, lNum grid steps away (0: rounded); 2 when it does not fit, else 0.
int DecToDec16b(double* pdSrc, double* pdDst, long lNum);
// Converts and stores all coefficients; true when any did not fit.
bool PutResult(IIR2 coef);
// One coefficient into ret_para; 2 when it does not fit its format, else 0. pszOption is
// accepted for the callers' sake and not used.
int OutHex16b(double dCoef, const char* pszCoefName, const char* pszOption);
int OutHex24b(double dCoef, const char* pszCoefName, const char* pszOption);
int OutHex28b(double dCoef, const char* pszCoefName, const char* pszOption);
int OutHex47b(double dCoef, const char* pszCoefName, const char* pszOption, int iOut);
