#pragma once

#include "features/viagens/data/models/viagem.h"

#include <QDialog>
#include <QWidget>

class AppMutation;
class AppTextField;
class ProviderContainer;
class QLabel;
class QPushButton;
class QToolButton;

// Asks an editor to confirm the trip number and the departure date while the trip has none.
class ConfirmaDataCard : public QWidget {
    Q_OBJECT
public:
    ConfirmaDataCard(ProviderContainer& container, Viagem viagem, const QString& barcoNome,
                     QWidget* parent = nullptr);

    AppTextField* numeroField() const { return m_numero; }
    AppTextField* dataField() const { return m_data; }
    QPushButton* confirmarButton() const { return m_confirmar; }
    const QString& viagemId() const { return m_viagem.id; }
    void setBarcoNome(const QString& nome);

    void confirmar();
    bool isSalvando() const;

Q_SIGNALS:
    // The date picker opened (tests answer it).
    void calendarioAberto(QDialog* calendario);

private:
    void escolherData();
    void restyle();
    void setSalvando(bool salvando);

    ProviderContainer& m_container;
    Viagem m_viagem;
    QString m_barcoNome;
    QLabel* m_titulo;
    QLabel* m_barco;
    QToolButton* m_calendario;
    AppTextField* m_numero;
    AppTextField* m_data;
    QPushButton* m_confirmar;
    AppMutation* m_salvar;
};
