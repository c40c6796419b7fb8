#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QTimer;

// The loading indicator: an arc turning on a faint ring, painted in the primary colour of the widget's
// context. It turns only while it is visible, so hidden pages cost nothing.
class AppSpinner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDiameter = 32;
    // The least height of a centred loading state, so a loading section does not collapse to a line.
    static constexpr int kCentredMinHeight = 160;

    explicit AppSpinner(int diameter = kDiameter, QWidget* parent = nullptr);

    // The loading state of a page or section: a spinner centred in all the room it is given. The
    // returned widget carries the object name; the spinner inside it is "spinner".
    static QWidget* centred(const QString& objectName = QStringLiteral("carregando"),
                            QWidget* parent = nullptr);

    bool isSpinning() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    QTimer* m_timer;
    QElapsedTimer m_clock;
};
