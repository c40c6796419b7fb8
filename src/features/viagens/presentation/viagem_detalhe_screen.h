#pragma once

#include "features/viagens/data/models/viagem.h"
#include "shared/widgets/app_dialog.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QWidget>

class AppTextField;
class AppTopbar;
class Consumer;
class ProviderContainer;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class Router;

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

Q_SIGNALS:
    // The date picker opened (tests answer it).
    void calendarioAberto(QDialog* calendario);

private:
    void escolherData();
    void restyle();
    static QCoro::Task<> salvar(QPointer<ConfirmaDataCard> self, QPointer<ProviderContainer> container,
                                QString id, int numero, QString data);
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
    bool m_salvando = false;
};

// The administrator's edit of a trip: number, departure date and notes, each handed back trimmed.
class EditarViagemDialog : public AppDialog {
    Q_OBJECT
public:
    EditarViagemDialog(const Viagem& viagem, QWidget* parent = nullptr);
    AppTextField* numeroField() const { return m_numero; }
    AppTextField* dataField() const { return m_data; }
    AppTextField* observacoesField() const { return m_obs; }

Q_SIGNALS:
    // The date picker opened (tests answer it).
    void calendarioAberto(QDialog* calendario);

private:
    void escolherData();

    AppTextField* m_numero;
    AppTextField* m_data;
    AppTextField* m_obs;
    std::optional<QDate> m_dataGuardada;
};

// The hub of one trip: status, summary, the five areas and, for those allowed, its administration.
class ViagemDetalheScreen : public QWidget {
    Q_OBJECT
public:
    ViagemDetalheScreen(ProviderContainer& container, Router& router, QString viagemId,
                        QWidget* parent = nullptr);
    ~ViagemDetalheScreen() override;

    ConfirmaDataCard* confirmaCard() const { return m_confirma; }

    // The edit and delete flows; each opens its dialog first and sends at most one request.
    void editarViagem();
    void excluirViagem();

Q_SIGNALS:
    // A dialog of the screen opened (tests answer it).
    void dialogOpened(QDialog* dialog);

private:
    void render();
    void setHeading(const QString& title, const QString& subtitle);
    static QCoro::Task<> editar(QPointer<ViagemDetalheScreen> self, QPointer<ProviderContainer> container,
                                Viagem viagem);
    static QCoro::Task<> excluir(QPointer<ViagemDetalheScreen> self, QPointer<ProviderContainer> container,
                                 Router* router, Viagem viagem);

    ProviderContainer& m_container;
    Router& m_router;
    QString m_id;
    Consumer* m_consumer = nullptr;
    AppTopbar* m_topbar = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_body = nullptr;
    QPointer<ConfirmaDataCard> m_confirma;
    std::optional<Viagem> m_viagem;
};
