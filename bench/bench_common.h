#pragma once

// What every benchmark here shares: samples taken in turns (figure, baseline, figure, baseline, ...) so a
// busy machine weighs on both alike, medians with their spread, and one table row per figure with its
// baseline from the same run. bench/run_all gathers the "ROW" lines of every benchmark into one table.
#include "app/quillmar_app.h"
#include "design/fonts/fonts.h"
#include "design/tokens/theme_context.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace bench {

struct Samples {
    std::vector<double> ms;

    double quantile(double q) const {
        if (ms.empty())
            return 0;
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        const double pos = q * double(v.size() - 1);
        const auto lo = size_t(pos);
        const auto hi = std::min(lo + 1, v.size() - 1);
        return v[lo] + (v[hi] - v[lo]) * (pos - double(lo));
    }
    double median() const { return quantile(0.5); }
    // The middle half of the samples, as "p25–p75".
    std::string spread() const {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f-%.2f", quantile(0.25), quantile(0.75));
        return buf;
    }
};

// Runs every step once per round, in the given order, for `rounds` rounds; returns each step's samples.
inline std::vector<Samples> interleave(int rounds, const std::vector<std::function<double()>>& steps) {
    std::vector<Samples> out(steps.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t i = 0; i < steps.size(); ++i)
            out[i].ms.push_back(steps[i]());
    return out;
}

// The processor time (user and system, every thread) the process has used so far.
inline double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// Runs the event loop until nothing is left to run at once (a layout pass posts the next one), at most
// 100 turns.
inline void drainEvents() {
    auto* despachante = QAbstractEventDispatcher::instance();
    for (int i = 0; i < 100 && despachante->processEvents(QEventLoop::AllEvents); ++i) {
    }
}

// A frame, and whatever its making left queued (layout requests, updates, zero-delay timers): that work is
// the timed side's own, so it is done inside its timing, and the next timing starts on a quiet queue. Left
// queued, the peer timed next would pay for it. The queue is emptied first, so the window's own update
// request paints when it would in the application: after the layout requests queued before it, which take
// precedence over it. An update request sent after one turn of the queue painted a page whose layout was
// still settling, then the settled page again. The request sent after that paints only what is still dirty:
// a forced repaint would paint a side twice and count one frame as two.
inline void frame(QWidget& w) {
    drainEvents();
    QEvent pintar(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(w.window(), &pintar);
    drainEvents();
}

// The median of counts (paint events, say).
inline long long medianOf(std::vector<long long> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double timeMs(const std::function<void()>& fn) {
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e6;
}

inline void printRow(const std::string& figure, const Samples& s, const std::string& baseline,
                     const Samples& b, const char* goalText) {
    const double ratio = b.median() > 0 ? s.median() / b.median() : 0;
    std::printf("ROW\t%s\t%.2f\t%s\t%s\t%.2f\t%s\t%.2f\t%s\n", figure.c_str(), s.median(), s.spread().c_str(),
                baseline.c_str(), b.median(), b.spread().c_str(), ratio, goalText);
    std::fflush(stdout);
}

// One row of the table: the figure's median and spread, its baseline's, the ratio and the goal it is held
// to (a ratio ceiling; 0 when the figure has none, which the row says, so that a missing goal is never
// read as a forgotten one). Tab-separated after "ROW".
inline void row(const std::string& figure, const Samples& s, const std::string& baseline, const Samples& b,
                double goal) {
    const double ratio = b.median() > 0 ? s.median() / b.median() : 0;
    char goalText[64] = "none, for comparison";
    if (goal > 0)
        std::snprintf(goalText, sizeof goalText, "<= %.2f %s", goal, ratio <= goal ? "met" : "MISSED");
    printRow(figure, s, baseline, b, goalText);
}

// A figure held to a time, printed beside a peer for comparison: the ratio, and the time goal in the goal
// column.
inline void rowTimeGoal(const std::string& figure, const Samples& s, const std::string& baseline,
                        const Samples& b, double goalMs, const std::string& goal) {
    char goalText[160];
    std::snprintf(goalText, sizeof goalText, "%s (%.1f ms) %s", goal.c_str(), goalMs,
                  s.median() <= goalMs ? "met" : "MISSED");
    printRow(figure, s, baseline, b, goalText);
}

// A figure without a peer doing the same work: its median and spread, and a note where the baseline and the
// ratio would be (none is printed: a ratio against different work says nothing).
inline void rowAlone(const std::string& figure, const Samples& s, const std::string& note) {
    std::printf("ROW\t%s\t%.2f\t%s\t%s\t-\t-\t-\t-\n", figure.c_str(), s.median(), s.spread().c_str(),
                note.c_str());
    std::fflush(stdout);
}

// A figure held to a time rather than to a peer: the note says the goal and whether the median met it.
inline void rowGoal(const std::string& figure, const Samples& s, double goalMs, const std::string& goal) {
    char note[160];
    std::snprintf(note, sizeof note, "goal: %s (%.1f ms) %s", goal.c_str(), goalMs,
                  s.median() <= goalMs ? "met" : "MISSED");
    rowAlone(figure, s, note);
}

// The app's look: its bundled typefaces at the interface size and its light palette.
inline void useAppLook() {
    const QString family = registerBundledFonts();
    if (!family.isEmpty()) {
        QFont font(family);
        font.setPointSize(10);
        QApplication::setFont(font);
    }
    QApplication::setPalette(QuillmarApp::lightPalette());
    ThemeContext::instance().setDark(false);
}

} // namespace bench
