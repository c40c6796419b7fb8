#pragma once

#include <QLabel>

class QTextLayout;

// A label for texts nobody wrote to fit a page (a service's message, a query the service echoes, a path):
// it wraps between words and, where one word is wider than the room, inside that word, so no text widens
// the page it sits in. Plain text only; alignment and margins as a label's.
class AppBreakAnywhereLabel final : public QLabel {
public:
    explicit AppBreakAnywhereLabel(const QString& text = {}, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in lines of `width` and returns the height they take.
    qreal layOut(QTextLayout& layout, qreal width) const;
};
