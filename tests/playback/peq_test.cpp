// Parametric-EQ bands as the front panel receives them. The expected coefficients are derived
// here on their own: the analog peaking section taken through the bilinear transform, then
// put onto the processor's fixed-point grids.
#include <algorithm>
#include <array>
#include <cmath>

#include "support/serial_links.h"
#include "platform/host/plat_clock.h"
#include "support/manual_clock.h"
#include "playback/yss951_peq.h"

namespace {
// y = a0 x + a1 x' + a2 x'' + b1 y' + b2 y''
struct Biquad {
    // b1 and b2 are added, so they are the negated denominator coefficients of the transfer
    // function; bilinear applies that sign.
    double a0, a1, a2, b1, b2;
};

// (n2 s^2 + n1 s + n0) / (d2 s^2 + d1 s + d0) with s = (1 - 1/z) / (K (1 + 1/z)), K = tan(w/2).
Biquad bilinear(double K, double n2, double n1, double n0, double d2, double d1, double d0) {
    // Multiplying numerator and denominator by K^2 (1 + 1/z)^2 clears the fractions. The terms
    // become c2 (1 - 1/z)^2, c1 K (1 - 1/z)(1 + 1/z) and c0 K^2 (1 + 1/z)^2, collected here by
    // powers of 1/z.
    auto z = [K](double c2, double c1, double c0) {
        return std::array<double, 3>{c2 + c1 * K + c0 * K * K, 2 * (c0 * K * K - c2), c2 - c1 * K + c0 * K * K};
    };
    auto n = z(n2, n1, n0), d = z(d2, d1, d0);
    // Dividing by d[0] makes the factor of y one; d[1] and d[2] change sign as they move to the
    // input's side of the equation.
    return {n[0] / d[0], n[1] / d[0], n[2] / d[0], -d[1] / d[0], -d[2] / d[0]};
}

// A peaking band at 48 kHz: the boost raises the zeros' damping, the cut the poles'.
Biquad peaking(double freq, double q, double gain) {
    // The tangent makes the band's centre land exactly on freq despite the transform's frequency
    // warping; at 12000 Hz, for example, K = tan(pi/4) = 1.
    double K = tan(M_PI * freq / 48000.0);
    double V = pow(10.0, fabs(gain) / 20.0);
    // At the centre the gain is the ratio of the two damping terms, V or 1/V, while the outer
    // terms keep it at one for DC. A gain of 0 gives V = 1, so numerator and denominator are equal
    // and the band is flat.
    return gain >= 0 ? bilinear(K, 1, V / q, 1, 1, 1 / q, 1) : bilinear(K, 1, 1 / q, 1, 1, V / q, 1);
}

// 16-bit words (scale 0.5): rounded, then a1 moved by at most nine steps so that the five add
// up to 1.0 (16384): a DC gain of exactly one.
std::array<int, 5> words16(const Biquad& c) {
    // floor(x + 0.5) rounds halves upwards for negative values too: -1.5 steps become -1, where
    // round() would give -2.
    auto q = [](double x) { return (int)floor(x * 16384 + 0.5); };
    std::array<int, 5> w = {q(c.a0), q(c.a1), q(c.a2), q(c.b1), q(c.b2)};
    // The unrounded coefficients of a peaking band add up to one, so five roundings of at most
    // half a step each leave the sum no more than two steps off, well inside the clamp.
    int want = 16384 - (w[0] + w[2] + w[3] + w[4]);
    w[1] = std::clamp(want, w[1] - 9, w[1] + 9);
    return w;
}

// High byte first, negative words in two's complement: -16384 goes out as C0 00.
Bytes bytes16(const std::array<int, 5>& w) {
    Bytes out;
    for (int x : w) out.insert(out.end(), {(uint8_t)((x >> 8) & 0xFF), (uint8_t)(x & 0xFF)});
    return out;
}

// 28-bit words (scale 0.5): bits 27-20, 19-12, 11-8 in the low nibble, 7-0.
Bytes bytes28(const Biquad& c) {
    // Here 1.0 is 2^26, sent as 40 00 00 00, and -1 step is FF FF 0F FF. Unlike words16, a1 gets
    // no correction for the sum.
    Bytes out;
    for (double x : {c.a0, c.a1, c.a2, c.b1, c.b2}) {
        long m = (long)floor(x * 67108864.0 + 0.5);
        out.insert(out.end(), {(uint8_t)((m >> 20) & 0xFF), (uint8_t)((m >> 12) & 0xFF), (uint8_t)((m >> 8) & 0x0F),
                               (uint8_t)(m & 0xFF)});
    }
    return out;
}

class PeqBands : public ::testing::Test {
protected:
    SerialLinks links{false};
    ManualClock manual;

    // Runs PEQ_set and returns what the front panel received.
    Bytes send(char type, double gain, double q, double freq, int* result) {
        // Several bands are sent in one test, so the bytes of the previous one must go first.
        links.peer.clear_received();
        *result = PEQ_set(type, gain, q, freq);
        UART_to_PIC(0xA7);  // a marker: everything before it has arrived once it has
        EXPECT_TRUE(peer_wait_until(
            [&] {
                Bytes r = links.peer.received(PeerPanel::FrontPanel);
                return !r.empty() && r.back() == 0xA7;
            },
            3000));
        Bytes r = links.peer.received(PeerPanel::FrontPanel);
        // For a rejected band the marker was the only byte, so what is left is empty.
        r.pop_back();
        return r;
    }
};
}  // namespace

TEST_F(PeqBands, EachBandGoesOutWithItsHeadAndItsCoefficients) {
    // Each head is five bytes, so a band-0 message has 5 + 20 bytes and the other two have 5 + 10.
    const Bytes head0 = {0xB5, 0x01, 0x41, 0x04, 0x09}, head1 = {0xB5, 0x02, 0x41, 0x0E, 0x04},
                head2 = {0xB5, 0x03, 0x41, 0x13, 0x04};
    // expected is built from the values after replacement, not from those sent. Mind the order:
    // peaking takes frequency, Q, gain, but PEQ_set takes gain, Q, frequency.
    struct Case {
        const char* what;
        char type;
        double gain, q, freq;
        Bytes head;
        Biquad expected;
    } cases[] = {
        {"preset band 0, 28-bit", 0, 4.0, 1.0, 63, head0, peaking(63, 1.0, 4.0)},
        {"preset band 1, 16-bit", 1, -2.0, 2.5, 2500, head1, peaking(2500, 2.5, -2.0)},
        {"preset band 2, 16-bit", 2, 5.0, 2.5, 12000, head2, peaking(12000, 2.5, 5.0)},
        {"a Q of 20 becomes 0.1, not 10", 1, -2.0, 20, 2500, head1, peaking(2500, 0.1, -2.0)},
        {"a gain of 12 dB becomes 0 dB", 1, 12.0, 2.5, 2500, head1, peaking(2500, 2.5, 0.0)},
        {"a band-1 frequency of 300 Hz becomes 400 Hz", 1, 3.0, 2.5, 300, head1, peaking(400, 2.5, 3.0)},
        {"a band-0 frequency of 500 Hz becomes 20 Hz", 0, -6.0, 2.0, 500, head0, peaking(20, 2.0, -6.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int result = 0;
        Bytes sent = send(c.type, c.gain, c.q, c.freq, &result);
        // An out-of-range setting is replaced and still counts as success; only the bytes show the
        // replacement.
        EXPECT_EQ(result, 0);
        Bytes want = c.head;
        if (c.type == 0) {
            Bytes coef = bytes28(c.expected);
            want.insert(want.end(), coef.begin(), coef.end());
        } else {
            std::array<int, 5> w = words16(c.expected);
            // Checks the expectation itself: the clamp in words16 must have reached the full
            // correction.
            EXPECT_EQ(w[0] + w[1] + w[2] + w[3] + w[4], 16384);
            Bytes coef = bytes16(w);
            want.insert(want.end(), coef.begin(), coef.end());
        }
        EXPECT_EQ(sent, want);
    }
}

TEST_F(PeqBands, TheSixteenBitWordsOfABandAddUpToOne) {
    for (char type : {1, 2}) {
        for (double gain : {-10.0, -3.0, 0.0, 2.5, 10.0}) {
            SCOPED_TRACE(gain);
            int result = 0;
            Bytes sent = send(type, gain, 0.7, 1000, &result);
            // Must stop the test on failure, since the loop below reads up to sent[14].
            ASSERT_EQ(sent.size(), 15u);
            int sum = 0;
            std::array<int, 5> w;
            // The int16_t cast restores the sign: C0 00 reads as -16384, not 49152.
            for (int i = 0; i < 5; i++) sum += w[i] = (int16_t)((sent[5 + 2 * i] << 8) | sent[6 + 2 * i]);
            EXPECT_EQ(sum, 16384);
            if (gain == 0.0) {  // flat: a0 = 1, a1 = -b1, a2 = -b2
                EXPECT_EQ(w[0], 16384);
                EXPECT_EQ(w[1], -w[3]);
                EXPECT_EQ(w[2], -w[4]);
            }
        }
    }
}

TEST_F(PeqBands, ARejectedBandSendsNothing) {
    // In the second case V is about 3.16 and K about 3.73, which makes a0 about 2.54, beyond the
    // 16-bit limit of just under 2.0.
    struct Case {
        const char* what;
        char type;
        double gain, q, freq;
        const char* log;
    } cases[] = {
        {"a band the processor does not have", 3, 2.0, 1.0, 1000, "ERROR !!! PEQ_type = 3, set_PEQ_value[0] = 10"},
        {"a coefficient that does not fit 16 bits", 1, 10.0, 0.1, 20000, "coefficient a0 = 2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to be in place before send, because PEQ_set logs the error during the call.
        CaptureFd err(2);
        int result = 0;
        // Not even the head may go out, so the coefficients have to be checked before the first
        // byte is sent.
        EXPECT_EQ(send(c.type, c.gain, c.q, c.freq, &result), Bytes{});
        EXPECT_EQ(result, -1);
        EXPECT_NE(err.finish().find(c.log), std::string::npos);
    }
}

TEST(PeqGenerator, OtherFilterTypesKeepTheirDcGainOnTheSixteenBitGrid) {
    struct Case {
        int type;
        double gain;
        int dc_sum;  // a0 + a1 + a2 + b1 + b2 for a DC gain of one; a0 + a1 + a2 for zero
        bool zero;
    } cases[] = {{11, 4, 16384, false}, {12, 4, 0, true}, {13, 4, 0, true}, {14, 4, 16384, false},
                 {17, -4, 16384, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        unsigned char out[PEQ_RESULT_BYTES] = {};
        g_iFilterType = c.type;
        g_iSamplingFreqency = 48000;
        g_dScale = 0.5;
        g_iOutType = 0;
        g_dFilterFreqency = 1500;
        g_dQ = 0.9;
        g_dGain = c.gain;
        ret_vol_point = out;
        ASSERT_TRUE(GenerateCoefficient());
        // The first byte counts the bytes after it: ten for five 16-bit words, which start at
        // out[1].
        ASSERT_EQ(out[0], 10);
        int w[5];
        for (int i = 0; i < 5; i++) w[i] = (int16_t)((out[1 + 2 * i] << 8) | out[2 + 2 * i]);
        // A DC gain of zero needs only the numerator to vanish, so b1 and b2 stay out of that sum.
        EXPECT_EQ(c.zero ? w[0] + w[1] + w[2] : w[0] + w[1] + w[2] + w[3] + w[4], c.dc_sum);
    }
    // The buffer was local to the loop body, so the global must not keep pointing at it.
    ret_vol_point = nullptr;
}

TEST(PeqGenerator, ConvertersAndTheirLimits) {
    g_dScale = 0.5;
    // The range is lopsided: 2.0 would be 32768 and overflows 16 bits, while -2.0 is -32768 and
    // fits as 80 00. On the 24-bit grid 1.0 is 2^20, so -0.5 is -2^19, or F8 00 00.
    struct Case {
        const char* what;
        int (*convert)(double);
        double value;
        int error;
        Bytes bytes;
    } cases[] = {
        {"16-bit largest", [](double x) { return OutHex16b(x, "c", ""); }, 65534.0 / 32768, 0, {0x7F, 0xFF}},
        {"16-bit 2.0 overflows", [](double x) { return OutHex16b(x, "c", ""); }, 2.0, 2, {}},
        {"16-bit -2.0", [](double x) { return OutHex16b(x, "c", ""); }, -2.0, 0, {0x80, 0x00}},
        {"28-bit -2.0", [](double x) { return OutHex28b(x, "c", ""); }, -2.0, 0, {0x80, 0x00, 0x00, 0x00}},
        {"28-bit -1/2^26", [](double x) { return OutHex28b(x, "c", ""); }, -1.0 / 67108864, 0, {0xFF, 0xFF, 0x0F, 0xFF}},
        {"28-bit 2.0 overflows", [](double x) { return OutHex28b(x, "c", ""); }, 2.0, 2, {}},
        {"24-bit -0.5", [](double x) { return OutHex24b(x, "c", ""); }, -0.5, 0, {0xF8, 0x00, 0x00}},
        {"47-bit high half of 1.0", [](double x) { return OutHex47b(x, "c", "", 0); }, 1.0, 0, {0x10, 0x00, 0x00}},
        {"47-bit low half of 1.0 + 2^-44", [](double x) { return OutHex47b(x, "c", "", 1); },
         1.0 + 2.0 / 17592186044416.0, 0, {0x00, 0x00, 0x01}},
        {"zero", [](double x) { return OutHex28b(x, "c", ""); }, 0.0, 0, {0, 0, 0, 0}},
        {"not a number", [](double x) { return OutHex16b(x, "c", ""); }, NAN, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The converters share this buffer, so bytes left by an earlier case could otherwise pass
        // for this one's result.
        memset(ret_para, 0, sizeof ret_para);
        EXPECT_EQ(c.convert(c.value), c.error);
        if (c.error == 0) {
            EXPECT_EQ(Bytes(ret_para, ret_para + c.bytes.size()), c.bytes);
        }
    }
}
