/*
 * Diagonalises a symmetric matrix in two stages that share d, e and the rows of zt. tridiagonalise
 * reduces the matrix with reflections and leaves their product in zt; tridiagonal_ql then drives
 * the subdiagonal e to zero, turning d into the eigenvalues and the rows of zt into the
 * eigenvectors. hand_symmetric_eigen sorts the pairs and writes the vectors over the input. n must
 * be at least 1.
 */
#include "tools/handwrite/hand_eigen.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace {
// Reduces a to tridiagonal form T = Q^T A Q in place; d and e get T's diagonal and
// subdiagonal (e[i] = T[i + 1][i]), qt the rows of Q^T.
void tridiagonalise(std::vector<double>& a, int n, std::vector<double>& d, std::vector<double>& e,
                    std::vector<double>& qt) {
    std::vector<std::vector<double>> reflectors;  // v of each step k, over rows k + 1 .. n - 1
    std::vector<double> betas;
    std::vector<double> p(n), w(n);
    // Stops at the last 2 x 2 block, which is tridiagonal already; its entries are copied out
    // after the loop.
    for (int k = 0; k + 2 < n; k++) {
        const int m = n - k - 1;
        double* x = &a[(size_t)k * n + k + 1];  // row k right of the diagonal: column k below it
        double norm = 0;
        for (int i = 0; i < m; i++) norm += x[i] * x[i];
        norm = std::sqrt(norm);
        std::vector<double> v(x, x + m);
        // The sign opposite to x[0] makes v[0] a sum of magnitudes, so nothing cancels. For x =
        // (3, 4): norm 5, alpha -5, v = (8, 4), vv = 80, beta = 0.025, and the reflection turns x
        // into (-5, 0).
        const double alpha = x[0] > 0 ? -norm : norm;
        v[0] -= alpha;
        const double vv = std::inner_product(v.begin(), v.end(), v.begin(), 0.0);
        d[k] = a[(size_t)k * n + k];
        e[k] = norm == 0 ? 0 : alpha;
        // The column is zero below the diagonal, so no reflection is needed and 2 / vv would
        // divide by zero. The empty entry keeps position k in both lists equal to the step, which
        // later gives the row offset.
        if (vv == 0) {
            reflectors.push_back({});
            betas.push_back(0);
            continue;
        }
        const double beta = 2.0 / vv;
        // B = trailing block; p = beta B v; w = p - (beta / 2)(p.v) v; B -= v w^T + w v^T.
        for (int i = 0; i < m; i++) {
            const double* row = &a[(size_t)(k + 1 + i) * n + k + 1];
            double s = 0;
            for (int j = 0; j < m; j++) s += row[j] * v[j];
            p[i] = beta * s;
        }
        double pv = 0;
        for (int i = 0; i < m; i++) pv += p[i] * v[i];
        for (int i = 0; i < m; i++) w[i] = p[i] - 0.5 * beta * pv * v[i];
        for (int i = 0; i < m; i++) {
            double* row = &a[(size_t)(k + 1 + i) * n + k + 1];
            const double vi = v[i], wi = w[i];
            // Updates both triangles, since later steps read row k in place of column k and rely
            // on the symmetry.
            for (int j = 0; j < m; j++) row[j] -= vi * w[j] + wi * v[j];
        }
        reflectors.push_back(std::move(v));
        betas.push_back(beta);
    }
    if (n >= 2) {
        d[n - 2] = a[(size_t)(n - 2) * n + n - 2];
        e[n - 2] = a[(size_t)(n - 1) * n + n - 2];
    }
    d[n - 1] = a[(size_t)(n - 1) * n + n - 1];
    // e has n entries but only n - 1 subdiagonals; the QL stage reads this last one as zero.
    e[n - 1] = 0;
    // Q^T = H_{n-3} ... H_0: apply each reflector from the left, the first one first.
    qt.assign((size_t)n * n, 0.0);
    for (int i = 0; i < n; i++) qt[(size_t)i * n + i] = 1;
    std::vector<double> r(n);
    for (size_t k = 0; k < reflectors.size(); k++) {
        const std::vector<double>& v = reflectors[k];
        if (v.empty()) continue;
        // Forms r = v^T Q^T first, then subtracts beta v r, so a reflection costs two passes over
        // the rows rather than a matrix product.
        std::fill(r.begin(), r.end(), 0.0);
        for (size_t i = 0; i < v.size(); i++) {
            const double* row = &qt[(k + 1 + i) * n];
            for (int j = 0; j < n; j++) r[j] += v[i] * row[j];
        }
        for (size_t i = 0; i < v.size(); i++) {
            double* row = &qt[(k + 1 + i) * n];
            const double f = betas[k] * v[i];
            for (int j = 0; j < n; j++) row[j] -= f * r[j];
        }
    }
}

// Implicit QL on the tridiagonal (d, e); the rotations are applied to the rows of zt.
void tridiagonal_ql(std::vector<double>& d, std::vector<double>& e, std::vector<double>& zt, int n) {
    const double eps = std::ldexp(1.0, -52);
    // f sums the shifts taken off the diagonal so far; largest is the running scale against which
    // a subdiagonal counts as negligible.
    double f = 0, largest = 0;
    for (int l = 0; l < n; l++) {
        largest = std::max(largest, std::fabs(d[l]) + std::fabs(e[l]));
        // Finds the first negligible subdiagonal from l on, so rows l to m form a block of their
        // own. With m == l, d[l] is an eigenvalue already, up to the shift f.
        int m = l;
        while (m < n - 1 && std::fabs(e[m]) > eps * largest) m++;
        if (m > l) {
            int rounds = 0;
            do {
                if (++rounds > 60) throw std::runtime_error("eigenvalues did not converge");
                double g = d[l];
                double p = (d[l + 1] - g) / (2.0 * e[l]);
                double r = std::hypot(p, 1.0);
                // With the sign of p, the sum p + r has magnitude at least 1, so the division
                // below is sound.
                if (p < 0) r = -r;
                d[l] = e[l] / (p + r);
                d[l + 1] = e[l] * (p + r);
                const double dl1 = d[l + 1];
                double h = g - d[l];
                // d[l] and d[l + 1] were just set to their shifted values, so only the rest still
                // need h taken off. For diagonal (2, 2) and e = 1, both become 1 and h is 1; the
                // round ends with (0, 2), and adding f = 1 gives the eigenvalues 1 and 3.
                for (int i = l + 2; i < n; i++) d[i] -= h;
                f += h;
                p = d[m];
                double c = 1, c2 = 1, c3 = 1, s = 0, s2 = 0;
                const double el1 = e[l + 1];
                // Rotates from the bottom of the block up to l; c3 and s2 keep values of earlier
                // rotations for the closing formula for e[l].
                for (int i = m - 1; i >= l; i--) {
                    c3 = c2;
                    c2 = c;
                    s2 = s;
                    g = c * e[i];
                    h = c * p;
                    r = std::hypot(p, e[i]);
                    e[i + 1] = s * r;
                    s = e[i] / r;
                    c = p / r;
                    p = c * d[i] - s * g;
                    d[i + 1] = h + s * (c * g + s * d[i]);
                    double* zi = &zt[(size_t)i * n];
                    double* zi1 = &zt[(size_t)(i + 1) * n];
                    // The same rotation on rows i and i + 1 keeps each row of zt matched to its
                    // entry in d.
                    for (int k = 0; k < n; k++) {
                        const double t = zi1[k];
                        zi1[k] = s * zi[k] + c * t;
                        zi[k] = c * zi[k] - s * t;
                    }
                }
                p = -s * s2 * c3 * el1 * e[l] / dl1;
                e[l] = s * p;
                d[l] = c * p;
            } while (std::fabs(e[l]) > eps * largest);
        }
        d[l] += f;
        e[l] = 0;
    }
}
}  // namespace

std::vector<double> hand_symmetric_eigen(std::vector<double>& a, int n) {
    std::vector<double> d(n), e(n), zt;
    tridiagonalise(a, n, d, e, zt);
    tridiagonal_ql(d, e, zt, n);
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // QL leaves the values in no promised order; sorting indices lets values and rows move
    // together.
    std::sort(order.begin(), order.end(), [&](int x, int y) { return d[x] > d[y]; });
    std::vector<double> values(n);
    for (int i = 0; i < n; i++) {
        values[i] = d[order[i]];
        std::copy_n(&zt[(size_t)order[i] * n], n, &a[(size_t)i * n]);
    }
    return values;
}
