#pragma once

#include <QStringList>
#include <QWidget>

// Shown in place of a screen whose construction threw: the error in white monospace on red.
class ErrorPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxStackLines = 12;
    ErrorPanel(const QString& exceptionText, const QStringList& stack, QWidget* parent = nullptr);

    // "❌ WIDGET ERROR\n" + exception + "\n\n" + the first 12 stack lines.
    static QString panelText(const QString& exceptionText, const QStringList& stack);
    // Writes the framed debug lines; the whole stack, or "(sem stack)" when there is none.
    static void log(const QString& exceptionText, const QStringList& stack);
};
