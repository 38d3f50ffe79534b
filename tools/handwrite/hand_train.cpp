#include "tools/handwrite/hand_train.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <queue>
#include <stdexcept>

#include "handwrite/HSRecog.h"
#include "tools/handwrite/hand_eigen.h"
#include "tools/handwrite/hand_synth.h"

namespace {
constexpr int D = HAND_RAW;
constexpr int kMaxTemplatePoints = 76;
constexpr size_t kTemplateRoom = HAND_BLOCK_SIZES[3] - HAND_STRUCT_HEAD - 3;
constexpr int kPriorRow = HAND_VECTOR - 1;  // the projection's constant output
constexpr int kPriorCentre = 128;           // the prototype byte of no prior: the constant output

double weight_of(const std::unordered_map<uint16_t, double>& weights, uint16_t code) {
    const auto w = weights.find(code);
    return w == weights.end() ? 0.0 : w->second;
}

// The prototype byte whose squared difference from the constant output is the prior of a class
// of that weight.
uint8_t prior_byte(const HandTrainOptions& o, double weight) {
    const double tenfolds = std::log10(o.common) - std::log10(1 + weight);
    const double prior = o.prior * o.within * std::max(0.0, tenfolds);
    return (uint8_t)std::max(0l, kPriorCentre - std::lround(std::sqrt(prior)));
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Normalises a pad point list as recognition does, into `list` (2048 values).
void normalised(const std::vector<int16_t>& points, int16_t* list) {
    // Recognition would cut a longer list; the synthesised writing never is that long.
    if (points.size() > 2048) throw std::runtime_error("synthesised writing of more than 1024 elements");
    std::copy(points.begin(), points.end(), list);
    HSNonLinearNormalization_DotDensity(list, HS_GRID, HS_GRID, 2, 2, 2);
}

// The segment template of one normalised list; a class whose writing keeps no segment gets its
// first pen position as a point segment, so that every class has a record to be matched.
HandTemplate segment_template(uint16_t cls, int16_t* list, bool& stand_in) {
    int32_t seg[4 * HS_MAX_SEGMENTS];
    int16_t copy[2048];
    memcpy(copy, list, sizeof copy);
    const int n = HSSTRUCTComputeFeature(copy, seg);
    HandTemplate t{cls, {}};
    stand_in = n == 0;
    if (stand_in) {
        const uint8_t x = (uint8_t)std::max<int16_t>(list[0], 0), y = (uint8_t)std::max<int16_t>(list[1], 0);
        t.points = {{x, y}, {x, y}};
        return t;
    }
    for (int k = 0; k < 2 * n; k++) t.points.push_back({(uint8_t)seg[2 * k], (uint8_t)seg[2 * k + 1]});
    return t;
}

HSStructRecord as_record(const HandTemplate& t) {
    HSStructRecord r{t.class_index, (uint8_t)t.points.size(), {}};
    for (size_t k = 0; k < t.points.size(); k++) r.points[k][0] = t.points[k][0], r.points[k][1] = t.points[k][1];
    return r;
}

// What a second template adds for a class: how much nearer its distorted writing (the inputs)
// comes to the better of the two templates than to the first alone, summed.
int64_t coverage_gain(const HSStructRecord& first, const HSStructRecord& second, const std::vector<HSStructRecord>& inputs) {
    int64_t gain = 0;
    for (const HSStructRecord& in : inputs) {
        const int32_t a = HSSTRUCTMatch(&first, &in), b = HSSTRUCTMatch(&second, &in);
        if (b < a) gain += a - b;
    }
    return gain;
}

// The writing of a class that the template set is chosen from.
struct TemplateWriting {
    HandTemplate ruled;                  // the strokes as drawn, straight runs ruled: the template
    std::vector<HandTemplate> variants;  // as drawn unruled, then the distorted writing
};

// Gives common classes a second template: the variant that brings their distorted writing
// nearest, when it helps enough; while the block has room, those that help most for their bytes
// and their class's commonness first.
void second_templates(std::vector<std::vector<HandTemplate>>& per_class, const std::vector<TemplateWriting>& writing,
                      const std::vector<double>& weight, size_t room, const HandTrainOptions& o, HandTrainReport& report) {
    struct Offer {
        size_t cls;
        const HandTemplate* t;
        double worth;
    };
    std::vector<Offer> offers;
    for (size_t i = 0; i < per_class.size(); i++) {
        if (weight[i] < o.second_template_weight) continue;
        const TemplateWriting& w = writing[i];
        const HSStructRecord first = as_record(w.ruled);
        std::vector<HSStructRecord> inputs;
        for (size_t k = 1; k < w.variants.size(); k++) inputs.push_back(as_record(w.variants[k]));
        int64_t best_gain = 0;
        const HandTemplate* best = nullptr;
        for (const HandTemplate& v : w.variants) {
            if (v.points.size() > kMaxTemplatePoints) continue;
            const int64_t gain = coverage_gain(first, as_record(v), inputs);
            if (gain > best_gain) best_gain = gain, best = &v;
        }
        if (best == nullptr || best_gain < o.second_template_gain * (int64_t)inputs.size()) continue;
        offers.push_back({i, best, (double)best_gain / (double)hand_template_bytes(*best) * std::log10(weight[i])});
    }
    std::stable_sort(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) { return a.worth > b.worth; });
    for (const Offer& offer : offers) {
        const size_t bytes = hand_template_bytes(*offer.t);
        if (bytes > room) continue;
        room -= bytes;
        per_class[offer.cls].push_back(*offer.t);
        report.second_templates++;
    }
}

// Drops the template's shortest segment.
void drop_shortest(HandTemplate& t) {
    size_t best = 0;
    int best_len = 1 << 30;
    for (size_t k = 0; k + 1 < t.points.size(); k += 2) {
        const int dx = t.points[k][0] - t.points[k + 1][0], dy = t.points[k][1] - t.points[k + 1][1];
        if (dx * dx + dy * dy < best_len) best_len = dx * dx + dy * dy, best = k;
    }
    t.points.erase(t.points.begin() + (long)best, t.points.begin() + (long)best + 2);
}

// Caps every template at 76 points, then shortens the longest ones until all fit the block.
void fit_templates(std::vector<HandTemplate>& templates, HandTrainReport& report) {
    std::vector<bool> touched(templates.size(), false);
    size_t total = 0;
    for (size_t i = 0; i < templates.size(); i++) {
        while (templates[i].points.size() > kMaxTemplatePoints) {
            drop_shortest(templates[i]);
            touched[i] = true;
            report.dropped_points += 2;
        }
        total += hand_template_bytes(templates[i]);
    }
    std::priority_queue<std::pair<size_t, size_t>> longest;
    for (size_t i = 0; i < templates.size(); i++) longest.push({templates[i].points.size(), i});
    while (total > kTemplateRoom) {
        if (longest.empty() || longest.top().first <= 2)
            throw std::runtime_error("the segment templates do not fit their block even shortened");
        const size_t i = longest.top().second;
        longest.pop();
        drop_shortest(templates[i]);
        touched[i] = true;
        report.dropped_points += 2;
        total -= 3;
        longest.push({templates[i].points.size(), i});
    }
    report.shortened = (int)std::count(touched.begin(), touched.end(), true);
    for (const HandTemplate& t : templates)
        report.longest_template = std::max(report.longest_template, (int)t.points.size());
}

void multiply(const std::vector<double>& a, const std::vector<double>& b, std::vector<double>& c, int n,
              bool transpose_b) {
    c.assign((size_t)n * n, 0.0);
    for (int i = 0; i < n; i++) {
        double* ci = &c[(size_t)i * n];
        if (transpose_b) {
            for (int j = 0; j < n; j++) {
                double s = 0;
                const double *ai = &a[(size_t)i * n], *bj = &b[(size_t)j * n];
                for (int k = 0; k < n; k++) s += ai[k] * bj[k];
                ci[j] = s;
            }
        } else {
            for (int k = 0; k < n; k++) {
                const double aik = a[(size_t)i * n + k];
                const double* bk = &b[(size_t)k * n];
                for (int j = 0; j < n; j++) ci[j] += aik * bk[j];
            }
        }
    }
}

// S <- P S P with P = I - u u^T (u of unit length).
void project_out(std::vector<double>& s, const std::vector<double>& u) {
    std::vector<double> su(D, 0.0);
    for (int i = 0; i < D; i++)
        for (int j = 0; j < D; j++) su[i] += s[(size_t)i * D + j] * u[j];
    double usu = 0;
    for (int i = 0; i < D; i++) usu += u[i] * su[i];
    for (int i = 0; i < D; i++)
        for (int j = 0; j < D; j++) s[(size_t)i * D + j] += -u[i] * su[j] - su[i] * u[j] + u[i] * usu * u[j];
}

struct Samples {
    std::vector<uint8_t> raw;        // D counts per sample
    std::vector<int> first, count;   // samples of each listed class
};

// Scatter of the samples: within classes and between them, about the mean, each over the count.
void scatter(const Samples& s, std::vector<double>& within, std::vector<double>& between, std::vector<double>& mean) {
    const size_t n = s.raw.size() / D;
    std::vector<double> total((size_t)D * D, 0.0), classes((size_t)D * D, 0.0);
    mean.assign(D, 0.0);
    std::vector<int> nz;
    for (size_t i = 0; i < n; i++) {
        const uint8_t* x = &s.raw[i * D];
        nz.clear();
        for (int k = 0; k < D; k++)
            if (x[k]) nz.push_back(k), mean[k] += x[k];
        for (size_t a = 0; a < nz.size(); a++) {
            double* row = &total[(size_t)nz[a] * D];
            const double xa = x[nz[a]];
            for (size_t b = a; b < nz.size(); b++) row[nz[b]] += xa * x[nz[b]];
        }
    }
    std::vector<double> mu(D);
    for (size_t c = 0; c < s.first.size(); c++) {
        std::fill(mu.begin(), mu.end(), 0.0);
        for (int i = s.first[c]; i < s.first[c] + s.count[c]; i++)
            for (int k = 0; k < D; k++) mu[k] += s.raw[(size_t)i * D + k];
        nz.clear();
        for (int k = 0; k < D; k++)
            if (mu[k] != 0) nz.push_back(k), mu[k] /= s.count[c];
        for (size_t a = 0; a < nz.size(); a++) {
            double* row = &classes[(size_t)nz[a] * D];
            const double f = s.count[c] * mu[nz[a]];
            for (size_t b = a; b < nz.size(); b++) row[nz[b]] += f * mu[nz[b]];
        }
    }
    for (int k = 0; k < D; k++) mean[k] /= (double)n;
    within.assign((size_t)D * D, 0.0);
    between.assign((size_t)D * D, 0.0);
    for (int a = 0; a < D; a++)
        for (int b = a; b < D; b++) {
            const double t = total[(size_t)a * D + b], m = classes[(size_t)a * D + b];
            const double w = (t - m) / (double)n, bt = m / (double)n - mean[a] * mean[b];
            within[(size_t)a * D + b] = within[(size_t)b * D + a] = w;
            between[(size_t)a * D + b] = between[(size_t)b * D + a] = bt;
        }
}

// The 32 discriminant directions (rows of D values), orthogonal to the mean so that a
// projection needs no offset: within-class variance 1 along each.
std::vector<double> discriminant(const Samples& s, double regularise) {
    std::vector<double> within, between, mean;
    scatter(s, within, between, mean);
    double norm = 0;
    for (double v : mean) norm += v * v;
    std::vector<double> u(mean);
    for (double& v : u) v /= std::sqrt(norm);
    project_out(within, u);
    project_out(between, u);
    double trace = 0;
    for (int k = 0; k < D; k++) trace += within[(size_t)k * D + k];
    for (int k = 0; k < D; k++) within[(size_t)k * D + k] += regularise * trace / D;

    const std::vector<double> lambda = hand_symmetric_eigen(within, D);  // rows: eigenvectors
    for (int i = 0; i < D; i++) {
        const double f = 1.0 / std::sqrt(std::max(lambda[i], 1e-12));
        for (int k = 0; k < D; k++) within[(size_t)i * D + k] *= f;  // whitening rows
    }
    std::vector<double> tmp, whitened;
    multiply(within, between, tmp, D, false);    // Wt Sb
    multiply(tmp, within, whitened, D, true);    // (Wt Sb) Wt^T
    hand_symmetric_eigen(whitened, D);
    std::vector<double> dirs((size_t)HAND_VECTOR * D, 0.0);
    for (int r = 0; r < HAND_VECTOR; r++) {
        double* d = &dirs[(size_t)r * D];
        for (int i = 0; i < D; i++) {
            const double v = whitened[(size_t)r * D + i];
            const double* wi = &within[(size_t)i * D];
            for (int k = 0; k < D; k++) d[k] += v * wi[k];
        }
        double du = 0;
        for (int k = 0; k < D; k++) du += d[k] * u[k];
        for (int k = 0; k < D; k++) d[k] -= du * u[k];
    }
    return dirs;
}

// Quantises the directions to the 16-bit matrix at the largest scale that keeps the training
// writing within the byte range and near its prototypes.
std::vector<int16_t> quantise(const std::vector<double>& dirs, const Samples& s, const HandTrainOptions& o,
                              HandTrainReport& report) {
    const size_t n = s.raw.size() / D;
    std::vector<double> spread;
    for (size_t i = 0; i < n; i++) {
        for (int r = 0; r < HAND_VECTOR; r++) {
            double v = 0;
            for (int k = 0; k < D; k++) v += dirs[(size_t)r * D + k] * s.raw[i * D + k];
            spread.push_back(std::fabs(v));
        }
    }
    std::vector<double> sorted = spread;
    const size_t q = (size_t)(0.999 * (double)(sorted.size() - 1));
    std::nth_element(sorted.begin(), sorted.begin() + (long)q, sorted.end());
    const double range_scale = 120.0 / sorted[q];
    double scale = std::min(range_scale, std::sqrt(o.within / HAND_VECTOR));
    double largest = 0;
    for (double v : dirs) largest = std::max(largest, std::fabs(v));
    scale = std::min(scale, 32767.0 / (largest * HAND_DIVISOR));
    report.scale = scale;
    std::vector<int16_t> m(dirs.size());
    int max_c = 0;
    for (size_t k = 0; k < dirs.size(); k++) {
        m[k] = (int16_t)std::lround(dirs[k] * scale * HAND_DIVISOR);
        max_c = std::max(max_c, std::abs((int)m[k]));
    }
    report.max_coefficient = max_c;
    size_t clamped = 0;
    for (double v : spread)
        if (v * scale >= 128) clamped++;
    report.clamped = (double)clamped / (double)spread.size();
    return m;
}

// The 256-byte pattern head the engine's projection reads.
std::vector<uint8_t> projection_head() {
    HandDictionary empty;
    const std::vector<uint8_t> img = hand_image_small(empty);
    size_t at = HS_IMAGE_HEAD;
    for (int k = 0; k < 4; k++) at += (uint32_t)hs_read32(&img[4 * (size_t)k]);
    return std::vector<uint8_t>(img.begin() + (long)at, img.begin() + (long)at + HAND_PATTERN_HEAD);
}
}  // namespace

HandDictionary hand_train(const HandClasses& classes, const std::string& data_dir, const HandTrainOptions& o,
                          HandTrainReport& report) {
    auto t0 = std::chrono::steady_clock::now();
    HandDictionary dict;
    dict.codes = classes.codes;
    const std::unordered_map<uint16_t, double> weights = hand_frequencies(o.prior_dictionary);
    Samples s;
    std::vector<int> listed;
    for (const auto& g : classes.members) listed.insert(listed.end(), g.begin(), g.end());
    int16_t list[2048];
    std::vector<std::vector<HandTemplate>> per_class;  // in listed order
    std::vector<TemplateWriting> writing;
    std::vector<double> class_weight;
    for (int cls : listed) {
        std::vector<HandStrokes> forms;
        if (!hand_character_variants(data_dir, classes.codes[cls], forms))
            throw std::runtime_error("no pen strokes for class " + std::to_string(cls));
        s.first.push_back((int)(s.raw.size() / D));
        s.count.push_back(o.distorted + 2);
        TemplateWriting tw{};
        bool stand_in = false;
        // The writing with ruled straight runs, as drawn, then distorted.
        for (int k = -1; k <= o.distorted; k++) {
            // The main form as drawn; the distorted writing takes the forms in turn.
            const HandStrokes& strokes = forms[k <= 0 ? 0 : (size_t)(k - 1) % forms.size()];
            const HandStyle style{k <= 0 ? 0.0 : o.strength, hand_seed(o.seed, cls, k < 0 ? 0 : k), k < 0};
            normalised(hand_write(strokes, style), list);
            bool none;
            HandTemplate t = segment_template((uint16_t)cls, list, none);
            if (k < 0) {
                tw.ruled = std::move(t);
                stand_in = none;
            } else {
                tw.variants.push_back(std::move(t));
            }
            uint16_t raw[D];
            HSPATTERNComputeFeature(list, raw);
            for (int i = 0; i < D; i++) s.raw.push_back((uint8_t)std::min<uint16_t>(raw[i], 255));
        }
        report.stand_in_templates += stand_in;
        per_class.push_back({tw.ruled});
        // The other forms people write and a finger's forms, as drawn with ruled straight runs:
        // a template each. (A finger's form is matched by its template alone: the prototype stays
        // the mean of the writing above.)
        std::vector<HandStrokes> other;
        hand_symbol_other_forms(classes.codes[cls], other);
        hand_finger_forms(classes.codes[cls], other);
        for (const HandStrokes& form : other) {
            normalised(hand_write(form, {0.0, 0, true}), list);
            bool none;
            HandTemplate t = segment_template((uint16_t)cls, list, none);
            if (none) continue;
            per_class.back().push_back(std::move(t));
            report.form_templates++;
        }
        writing.push_back(std::move(tw));
        class_weight.push_back(weight_of(weights, classes.codes[cls]));
    }
    size_t used = 0;
    for (const auto& c : per_class)
        for (const HandTemplate& t : c) used += hand_template_bytes(t);
    if (used < kTemplateRoom)
        second_templates(per_class, writing, class_weight, kTemplateRoom - used, o, report);
    for (auto& c : per_class)
        for (HandTemplate& t : c) dict.templates.push_back(std::move(t));
    report.samples = (int)(s.raw.size() / D);
    report.seconds_samples = seconds_since(t0);
    fit_templates(dict.templates, report);

    t0 = std::chrono::steady_clock::now();
    std::vector<double> dirs = discriminant(s, o.regularise);
    std::fill(dirs.begin() + (long)kPriorRow * D, dirs.end(), 0.0);
    dict.matrix = quantise(dirs, s, o, report);
    report.seconds_projection = seconds_since(t0);

    // Prototypes: the mean projection of each class's samples, as the engine projects them.
    const std::vector<uint8_t> head = projection_head();
    size_t c = 0;
    for (int g = 0; g < HAND_GROUPS; g++)
        for (int cls : classes.members[g]) {
            double sum[HAND_VECTOR] = {};
            for (int i = s.first[c]; i < s.first[c] + s.count[c]; i++) {
                uint16_t raw[D];
                int32_t out[HAND_VECTOR];
                for (int k = 0; k < D; k++) raw[k] = s.raw[(size_t)i * D + k];
                HSPATTERNTransformFeature(dict.matrix.data(), head.data(), raw, out);
                for (int r = 0; r < HAND_VECTOR; r++) sum[r] += out[r] - 255;
            }
            HandPrototype p{(uint16_t)cls, {}};
            for (int r = 0; r < HAND_VECTOR; r++)
                p.bytes[r] = (uint8_t)std::clamp(std::lround(sum[r] / s.count[c]), 0l, 255l);
            p.bytes[kPriorRow] = prior_byte(o, class_weight[c]);
            dict.groups[g].push_back(p);
            c++;
        }
    return dict;
}
