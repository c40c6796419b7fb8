#pragma once

#include "design/tokens/app_fixed_colors.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The warning that the organisation's deletion is scheduled, with the owner's "Cancelar pedido".
class ContaExclusaoBanner final : public QWidget {
    Q_OBJECT
public:
    // The amber-gold of the warning.
    static constexpr QRgb kCor = AppFixed::kDeletionGold;

    explicit ContaExclusaoBanner(QWidget* parent = nullptr);
    // The effective date (dd/MM/yyyy) and whether the user may cancel.
    void mostrar(const QString& data, bool podeCancelar);
    QString texto() const;
    QPushButton* cancelarPedido() const { return m_cancelar; }

Q_SIGNALS:
    void cancelar();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_icone;
    QLabel* m_texto;
    QPushButton* m_cancelar;
};
