#pragma once

#include <QWidget>

class AppButton;

// A confirmed conference's "Editar conferência" and "Reabrir", each when allowed.
class ManutencaoConferenciaRow : public QWidget {
    Q_OBJECT
public:
    explicit ManutencaoConferenciaRow(QWidget* parent = nullptr);
    void mostrar(bool podeEditar, bool podeExcluir);
    AppButton* editar() const { return m_editar; }
    AppButton* reabrir() const { return m_reabrir; }

Q_SIGNALS:
    void editarPedido();
    void reabrirPedido();

private:
    AppButton* m_editar;
    AppButton* m_reabrir;
};
