/*
 * Turns the gain, Q and frequency of one equaliser band into fixed-point biquad coefficients and
 * sends them down a UART. PEQ_set replaces bad inputs, YSS951_PEQ_Get loads the globals and
 * GenerateCoefficient designs the filter in doubles, after which PutResult converts the
 * coefficients through ret_para into the buffer behind ret_vol_point. The stages pass their
 * settings through globals, so these must be filled before GenerateCoefficient runs, and two runs
 * must not overlap. A coefficient that does not fit fails the whole run, and PEQ_set then returns
 * without sending.
 */
#include "playback/yss951_peq.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"

// Main thread only (see the header).
int g_iFilterType;
int g_iSamplingFreqency;
double g_dScale;
int g_iOutType;
double g_dFilterFreqency, g_dQ, g_dGain;
bool g_bWarningEnable;
unsigned char ret_para[8];
// Borrowed for one run: PEQ_set passes a local array, so it means nothing once that call returns.
// Null makes PutResult count bytes without storing them.
unsigned char* ret_vol_point;

namespace {
// A coefficient already scaled and rounded (or cut) onto the grid of a bits-wide word: its
// integer in *m, or an overflow (2) when it falls outside the word. Checked on the double, so
// that no out-of-range value is ever converted.
int to_word(double scaled, int bits, const char* name, double coef, int64_t* m) {
    const double half = ldexp(1.0, bits - 1);
    // Written as a negated range so that NaN, which fails both comparisons, also counts as an
    // overflow. For 16 bits the range is -32768 to 32767.
    if (!(scaled >= -half && scaled <= half - 1)) {
        DPRINTF(2, "coefficient %s = %f does not fit %d bits", name, coef, bits);
        return 2;
    }
    *m = (int64_t)scaled;
    return 0;
}

// The low n bytes of m into ret_para, most significant first.
void put_bytes(int64_t m, int n) {
    for (int i = 0; i < n; i++) ret_para[i] = (uint8_t)(m >> (8 * (n - 1 - i)));
}
}  // namespace

int OutHex16b(double dCoef, const char* pszCoefName, const char*) {
    int64_t m;
    // Plain floor is enough after CompFilter, whose values already lie on this grid: with a scale
    // of 0.5, 1.0 becomes 16384, bytes 40 00.
    int err = to_word(floor(g_dScale * 32768 * dCoef), 16, pszCoefName, dCoef, &m);
    if (err == 0) put_bytes(m, 2);
    return err;
}

int OutHex24b(double dCoef, const char* pszCoefName, const char*) {
    int64_t m;
    int err = to_word(floor(g_dScale * 2097152.0 * dCoef + 0.5), 24, pszCoefName, dCoef, &m);
    if (err == 0) put_bytes(m, 3);
    return err;
}

int OutHex28b(double dCoef, const char* pszCoefName, const char*) {
    int64_t m;
    int err = to_word(floor(g_dScale * 134217728.0 * dCoef + 0.5), 28, pszCoefName, dCoef, &m);
    if (err != 0) return err;
    // The 28 bits are not packed evenly: the third byte carries only four of them, in its low
    // half. 0x1234567 goes out as 12 34 05 67.
    ret_para[0] = (uint8_t)(m >> 20);
    ret_para[1] = (uint8_t)(m >> 12);
    ret_para[2] = (uint8_t)((m >> 8) & 0x0F);
    ret_para[3] = (uint8_t)m;
    return 0;
}

int OutHex47b(double dCoef, const char* pszCoefName, const char*, int iOut) {
    const double two23 = 8388608.0;
    double v = g_dScale * 17592186044416.0 * dCoef + 0.5;
    int64_t whole;
    if (to_word(floor(v), 47, pszCoefName, dCoef, &whole) != 0) return 2;
    // Rounding the upper 24-bit part down keeps the lower 23-bit part from going negative. The
    // integer -1 gives FF FF FF and 7F FF FF.
    double high = floor(v / two23);
    int64_t part = iOut == 1 ? (int64_t)floor(v - high * two23) : (int64_t)high;
    put_bytes(part, 3);
    if (iOut == 1) ret_para[0] &= 0x7F;
    return 0;
}

int DecToDec16b(double* pdSrc, double* pdDst, long lNum) {
    // Step 0 rounds. Other steps floor first, which returns the same integer when the source is
    // already on the grid, then move by lNum. At scale 0.5, 0.3 gives 4915 and comes back as about
    // 0.29999.
    double m = floor(*pdSrc * 32768 * g_dScale + (lNum == 0 ? 0.5 : 0.0)) + (double)lNum;
    *pdDst = m / 32768 / g_dScale;
    return (m >= 32768 || m < -32768) ? 2 : 0;  // the grid integer, not the value it stands for
}

double SimCompVal(double dCoef, double dIdeal, double dPreErr) {
    double best = dCoef;
    double best_err = fabs(dPreErr + dCoef - dIdeal);
    for (long i = 1; i <= 9; i++) {
        for (long step : {i, -i}) {
            double cand;
            DecToDec16b(&dCoef, &cand, step);
            double err = fabs(cand + dPreErr - dIdeal);
            // Strictly smaller, so on a tie the value nearer the start wins and an exact one is
            // left alone.
            if (err < best_err) {
                best = cand;
                best_err = err;
            }
        }
    }
    return best;
}

int CompFilter(IIR2* src, char*) {
    int t = g_iFilterType;
    if (t >= 5 && t <= 9) return 0;
    IIR2 q{};
    int err = DecToDec16b(&src->a0, &q.a0, 0) + DecToDec16b(&src->a1, &q.a1, 0) +
              DecToDec16b(&src->b1, &q.b1, 0);
    if (t >= 10) err += DecToDec16b(&src->a2, &q.a2, 0) + DecToDec16b(&src->b2, &q.b2, 0);
    if (err == 0) {
        // The DC gain of the quantised filter is made exact by moving one coefficient.
        switch (t) {
        // The gain at DC is (a0 + a1 + a2) / (1 - b1 - b2). Making a0 + a1 + b1 equal 1 sets it to
        // one here; the cases with target 0 make the numerator vanish. Types 3 and 16 are left out
        // because their DC gain is V.
        case 1: q.b1 = SimCompVal(q.b1, 1, q.a0 + q.a1); break;
        case 2: q.a1 = SimCompVal(q.a1, 0, q.a0); break;
        case 12:
        case 13: q.a1 = SimCompVal(q.a1, 0, q.a0 + q.a2); break;
        case 4: q.a1 = SimCompVal(q.a1, 1, q.a0 + q.b1); break;
        case 11:
        case 14:
        case 15:
        case 17: q.a1 = SimCompVal(q.a1, 1, q.a0 + q.b1 + q.a2 + q.b2); break;
        default: break;
        }
    }
    *src = q;
    return err;
}

bool PutResult(IIR2 c) {
    const bool second_order = g_iFilterType >= 10 && g_iFilterType <= 17;
    struct Named {
        double value;
        const char* name;
    };
    const Named all[5] = {{c.a0, "a0"}, {c.a1, "a1"}, {c.a2, "a2"}, {c.b1, "b1"}, {c.b2, "b2"}};
    Named coefs[5];
    int n = 0;
    for (const Named& x : all)
        if (second_order || (x.name[1] != '2')) coefs[n++] = x;

    int count = 0, err = 0;
    auto put = [&](int e, int bytes) {
        err += e;
        // Byte 0 is kept for the count, hence the strict comparison: five 47-bit coefficients take
        // 30 bytes, and the last three end at index 30.
        if (ret_vol_point != nullptr && count + bytes < PEQ_RESULT_BYTES)
            memcpy(ret_vol_point + 1 + count, ret_para, (size_t)bytes);
        count += bytes;
    };
    for (int pass = 0; pass < (g_iOutType == 3 ? 2 : 1); pass++) {
        for (int i = 0; i < n; i++) {
            const Named& x = coefs[i];
            switch (g_iOutType) {
            case 0: put(OutHex16b(x.value, x.name, ""), 2); break;
            case 1: put(OutHex28b(x.value, x.name, ""), 4); break;
            case 2: put(OutHex24b(x.value, x.name, ""), 3); break;
            case 3: put(OutHex47b(x.value, x.name, "", pass), 3); break;
            case 4: printf("%+.10f\n", x.value); break;
            default: break;
            }
        }
    }
    if (ret_vol_point != nullptr) ret_vol_point[0] = (unsigned char)count;
    return err != 0;
}

namespace {
// V comes from the absolute gain and is never below 1, so the sign of gain selects boost or cut,
// and a cut is the reciprocal of the boost. Feedback terms are negated to suit a difference
// equation that adds b1 and b2. Q divides and must not be zero.
IIR2 design(int type, double K, double V, double Q, double gain) {
    const double K2 = K * K;
    const double S = sqrt(V);
    double n;
    switch (type) {
    case 0:
    case 10: return {1, 0, 0, 0, 0};
    case 1: n = K + 1; return {K / n, K / n, 0, (1 - K) / n, 0};
    case 2: n = K + 1; return {1 / n, -1 / n, 0, (1 - K) / n, 0};
    case 3:
        if (gain >= 0) {
            n = K / V + 1;
            return {(K + 1) / n, -(1 - K) / n, 0, (1 - K / V) / n, 0};
        }
        n = K + 1;
        return {(K / V + 1) / n, -(1 - K / V) / n, 0, (1 - K) / n, 0};
    case 4:
        if (gain >= 0) {
            n = 1 / V + K;
            return {(K + 1) / n, -(1 - K) / n, 0, (1 / V - K) / n, 0};
        }
        n = K + 1;
        return {(1 / V + K) / n, -(1 / V - K) / n, 0, (1 - K) / n, 0};
    default: break;
    }
    if (type < 11 || type > 17) return {0, 0, 0, 0, 0};
    n = 1 + K / Q + K2;
    const double b1 = 2 * (1 - K2) / n, b2 = -(1 - K / Q + K2) / n;
    switch (type) {
    case 11: return {K2 / n, 2 * K2 / n, K2 / n, b1, b2};
    case 12: return {1 / n, -2 / n, 1 / n, b1, b2};
    case 13: return {K / (Q * n), 0, -K / (Q * n), b1, b2};
    case 14: return {(1 + K2) / n, -2 * (1 - K2) / n, (1 + K2) / n, b1, b2};
    case 15:
        if (gain >= 0) return {(1 + V * K / Q + K2) / n, -2 * (1 - K2) / n, (1 - V * K / Q + K2) / n, b1, b2};
        n = 1 + V * K / Q + K2;
        return {(1 + K / Q + K2) / n, -2 * (1 - K2) / n, (1 - K / Q + K2) / n, 2 * (1 - K2) / n,
                -(1 - V * K / Q + K2) / n};
    case 16:
        if (gain >= 0) {
            n = 1 + K / (S * Q) + K2 / V;
            return {(1 + K / Q + K2) / n, -2 * (1 - K2) / n, (1 - K / Q + K2) / n, 2 * (1 - K2 / V) / n,
                    -(1 - K / (S * Q) + K2 / V) / n};
        }
        return {(1 + K / (S * Q) + K2 / V) / n, -2 * (1 - K2 / V) / n, (1 - K / (S * Q) + K2 / V) / n, b1, b2};
    default:  // 17
        if (gain >= 0) {
            n = 1 / V + K / (S * Q) + K2;
            return {(1 + K / Q + K2) / n, -2 * (1 - K2) / n, (1 - K / Q + K2) / n, 2 * (1 / V - K2) / n,
                    -(1 / V - K / (S * Q) + K2) / n};
        }
        return {(1 / V + K / (S * Q) + K2) / n, -2 * (1 / V - K2) / n, (1 / V - K / (S * Q) + K2) / n, b1, b2};
    }
}
}  // namespace

bool GenerateCoefficient(void) {
    // Prewarping for the bilinear transform: 1000 Hz at 48000 Hz gives tan(pi/48), about 0.0655.
    // The frequency must stay below half the sampling rate.
    double K = tan(6.283185307179586 * g_dFilterFreqency * (1.0 / g_iSamplingFreqency) / 2);
    double V = pow(10.0, fabs(g_dGain) / 20);
    IIR2 coef = design(g_iFilterType, K, V, g_dQ, g_dGain);
    // The error sum can be dropped here: a value that does not fit is written back too, and
    // OutHex16b rejects it again.
    if (g_iOutType == 0) CompFilter(&coef, nullptr);
    if (PutResult(coef)) {
        printf("[Error]\n");
        return false;
    }
    printf("\n%d : [Success]\n", 485);
    return true;
}

int YSS951_PEQ_Get(PEQ_parameter* para, unsigned char* ret_value) {
    g_iFilterType = 15;
    g_iSamplingFreqency = 48000;
    // Halving lets both the 16-bit and the 28-bit word hold -2 to just under 2. A strong, wide
    // boost can still exceed that: +10 dB with Q 0.1 at 12000 Hz gives a0 = 33.6 / 12 = 2.8, and
    // the run fails.
    g_dScale = 0.5;
    g_bWarningEnable = false;
    ret_vol_point = ret_value;
    double freq = para->freq, q = para->Q_value, gain = para->gain;
    printf("%s(%d): PEQ_type = %d ====>  gain = %.1lf, Q_value = %.1lf, freq = %.1lf HZ \n", __func__,
           __LINE__, para->PEQ_type, gain, q, freq);
    if (para->PEQ_type == 0) {
        g_iOutType = 1;
        freq = fmin(fmax(freq, 20), 400);
    } else {
        g_iOutType = 0;
        freq = fmin(fmax(freq, 400), 20000);
    }
    printf("%s(%d): PEQ_type = %d ====>  gain = %.0lf, Q_value = %.1lf, freq = %.0lf HZ \n", __func__,
           __LINE__, para->PEQ_type, gain, q, freq);
    g_dFilterFreqency = freq;
    // fmax returns its numeric argument, so a NaN that passed the comparisons in PEQ_set becomes
    // the lower limit.
    g_dQ = fmin(fmax(q, 0.1), 10);
    g_dGain = fmin(fmax(gain, -10), 10);
    return GenerateCoefficient() ? 0 : -1;
}

namespace {
struct BandHead {
    unsigned char selector, address, bytes;
};
// Five coefficients of four or two bytes give 20 or 10. The addresses advance by half of that: 4 +
// 10 = 0x0E and 0x0E + 5 = 0x13.
constexpr BandHead kBands[3] = {{1, 4, 20}, {2, 0x0E, 10}, {3, 0x13, 10}};
}  // namespace

int PEQ_set(char PEQ_type, double gain, double Q_value, double freq) {
    // Out-of-range values fall back to a default, not to the nearest limit: a gain of 12 becomes
    // 0, not 10.
    if (gain < -10 || gain > 10) gain = 0;
    if (Q_value < 0.1 || Q_value > 10) Q_value = 0.1;
    if (PEQ_type == 0) {
        if (freq < 20 || freq > 400) freq = 20;
    } else if (freq < 400 || freq > 20000) {
        freq = 400;
    }
    PEQ_parameter para{PEQ_type, freq, Q_value, gain};
    unsigned char value[PEQ_RESULT_BYTES] = {};
    if (YSS951_PEQ_Get(&para, value) != 0) {
        printf("%s(%d): send to 951 PEQ0 Fail \n", __func__, __LINE__);
        DPRINTF(2, "band %d not sent", PEQ_type);  // a failure never goes out as data
        return -1;
    }
    const int type = PEQ_type;
    if (type < 0 || type > 2 || value[0] != kBands[type].bytes) {
        fprintf(stderr, "%s, %d : ERROR !!! PEQ_type = %d, set_PEQ_value[0] = %d \n", __FILE_NAME__, __LINE__,
                PEQ_type, value[0]);
        return -1;
    }
    const BandHead& band = kBands[type];
    // The whole transfer, head and coefficients, is one command: each byte as Write_COM2 sends it
    // (5 ms after it) and the pause the processor needs after it, 10 ms more after the last.
    const unsigned char head[5] = {0xB5, band.selector, 0x41, band.address, (unsigned char)(band.bytes / 2u - 1)};
    UartByte transfer[5 + PEQ_RESULT_BYTES];
    int n = 0;
    for (int i = 0; i < 5; i++) transfer[n++] = {head[i], (5u + (i < 4 ? 1u : 50u)) * 1000u};
    for (int i = 1; i <= band.bytes; i++) transfer[n++] = {value[i], 6000u};
    transfer[n - 1].pause_us += 10000;
    vexo_uart_command(UART_PORT_FRONT_PANEL, std::span<const UartByte>(transfer, (size_t)n));
    return 0;
}
