#pragma once

#include "features/cadastros/data/acesso_usuario.h"
#include "features/viagens/data/models/viagem.h"
#include "features/viagens/presentation/confirma_data_card.h"
#include "shared/widgets/app_dialog.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QWidget>

class AppAsyncSectionBase;
class AppPageBottomNav;
class AppButton;
class AppMutation;
class AppPageScaffold;
class AppRowList;
class AppStatusBadge;
class AppTextField;
class AppPageTopBar;
class Consumer;
struct AreaViagem;
template <typename T> class AppRowListModel;
class ProviderContainer;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class Router;

// The hub of one trip: status, summary, the five areas and, for those allowed, its administration. A page
// scaffold with two sections of the trip (the status pill, which shows the loading and the error, and the
// cards under it); the departure confirmation card is a form between them, outside both, so a reload never
// takes its focus or its typing.
class ViagemDetalheScreen : public QWidget {
    Q_OBJECT
public:
    ViagemDetalheScreen(ProviderContainer& container, Router& router, QString viagemId,
                        QWidget* parent = nullptr);
    ~ViagemDetalheScreen() override;

    ConfirmaDataCard* confirmaCard() const { return m_confirma; }
    AppAsyncSectionBase* section() const { return m_topo; }
    AppRowList* areas() const { return m_areas; }
    AppStatusBadge* statusPill() const { return m_pill; }
    AppPageTopBar* topbar() const { return m_topbar; }

    // The edit and delete flows; each opens its dialog first and sends at most one request.
    void editarViagem();
    void excluirViagem();

Q_SIGNALS:
    // A dialog of the screen opened (tests answer it).
    void dialogOpened(QDialog* dialog);

private:
    void onInputs();
    void apply();
    void showHeading();
    void updateConfirma();
    QWidget* buildCorpo();
    void restyle();
    void setHeading(const QString& title, const QString& subtitle);
    void salvarEdicao(const Viagem& viagem, int numero, std::optional<QString> data, QString observacoes);
    void confirmarExclusao(const Viagem& viagem);
    static QCoro::Task<> editar(QPointer<ViagemDetalheScreen> self, QPointer<ProviderContainer> container,
                                Viagem viagem);
    static QCoro::Task<> excluir(QPointer<ViagemDetalheScreen> self, QPointer<ProviderContainer> container,
                                 Router* router, Viagem viagem);

    ProviderContainer& m_container;
    Router& m_router;
    QString m_id;
    Consumer* m_consumer = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    AppPageBottomNav* m_nav = nullptr;
    AppAsyncSectionBase* m_topo = nullptr;
    AppAsyncSectionBase* m_corpo = nullptr;
    AppStatusBadge* m_pill = nullptr;
    QWidget* m_admin = nullptr;
    AppButton* m_editar = nullptr;
    AppButton* m_excluir = nullptr;
    QLabel* m_resumoDatas = nullptr;
    QLabel* m_resumoObservacoes = nullptr;
    AppRowListModel<AreaViagem>* m_areasModel = nullptr;
    AppRowList* m_areas = nullptr;
    QLabel* m_fechamento = nullptr;
    AppMutation* m_edicao = nullptr;
    AppMutation* m_exclusao = nullptr;
    QPointer<ConfirmaDataCard> m_confirma;
    std::optional<Viagem> m_viagem;
    QString m_barcoNome = QStringLiteral("Barco");
    bool m_canEdit = false;
    // Who is looking, once the role is known: an area leading where the guard would refuse is not offered.
    std::optional<AcessoUsuario> m_acesso;
    bool m_canDelete = false;
};
