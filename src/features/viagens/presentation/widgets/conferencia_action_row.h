#pragma once

#include <QString>
#include <QWidget>

class AppButton;
class AppSpinner;

// The conference's confirm button (faded while not every item is checked, a spinner while busy) and
// "Cancelar".
class ConferenciaActionRow : public QWidget {
    Q_OBJECT
public:
    explicit ConferenciaActionRow(QWidget* parent = nullptr);
    void mostrar(const QString& rotulo, bool habilitado, bool ocupado);
    AppButton* confirmar() const { return m_confirmar; }
    AppButton* cancelar() const { return m_cancelar; }
    QString rotulo() const { return m_rotulo; }
    bool habilitado() const { return m_habilitado; }
    bool ocupado() const { return m_ocupado; }

Q_SIGNALS:
    void confirmarPedido();
    void cancelarPedido();

private:
    AppButton* m_confirmar;
    AppButton* m_cancelar;
    AppSpinner* m_spinner;
    QString m_rotulo;
    bool m_habilitado = false;
    bool m_ocupado = false;
};
