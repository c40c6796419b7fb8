#pragma once

#include <QWidget>

class AppButton;

// The production screen's "+ Nova Largada" (off while a haul is unsaved) and "Encerrar Produção" (always on).
class ProducaoActionBar : public QWidget {
    Q_OBJECT
public:
    explicit ProducaoActionBar(QWidget* parent = nullptr);
    void setTemAberta(bool temAberta);
    AppButton* novaLargada() const { return m_nova; }
    AppButton* encerrar() const { return m_encerrar; }

Q_SIGNALS:
    void novaLargadaPedida();
    void encerrarPedido();

private:
    void restyle();
    AppButton* m_nova;
    AppButton* m_encerrar;
};
