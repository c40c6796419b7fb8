#pragma once

#include <QImage>
#include <QWidget>

// The photo box: the picked photo, else the boat's stored photo, else "Toque para escolher foto". A click
// picks another.
class FotoBox final : public QWidget {
    Q_OBJECT
public:
    explicit FotoBox(QWidget* parent = nullptr);
    void setImagem(const QImage& imagem);
    bool temImagem() const { return !m_imagem.isNull(); }
    QSize sizeHint() const override { return {320, 160}; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_imagem;
};
