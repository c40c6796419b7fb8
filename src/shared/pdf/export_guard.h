#pragma once

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>

// One document export per tap. A tap while a document is being written starts nothing, and neither does
// the second tap of a double tap: laying out and saving a small document can end before that second tap
// arrives, and it would write the document again.
class ExportGuard {
public:
    // True when this tap starts an export; the caller then calls finish() when the export has ended.
    // Buttons that share one guard (one document, opened or shared) tell themselves apart by `button`: a
    // double tap is two taps on the same button, so a tap on the other one right after an export ended
    // starts its own.
    bool tryStart(int button = 0) {
        if (m_busy)
            return false;
        if (m_lastStart.isValid() && m_lastButton == button && m_lastStart.elapsed() < doubleTapInterval())
            return false;
        m_busy = true;
        m_lastButton = button;
        m_lastStart.start();
        return true;
    }
    void finish() { m_busy = false; }
    bool isBusy() const { return m_busy; }

private:
    static qint64 doubleTapInterval() {
        return QGuiApplication::styleHints() ? QGuiApplication::styleHints()->mouseDoubleClickInterval()
                                             : 400;
    }

    bool m_busy = false;
    int m_lastButton = 0;
    QElapsedTimer m_lastStart;
};
