#include "features/viagens/presentation/viagem_detalhe_screen.h"

#include "core/auth/session_providers.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/viagens/data/viagem_datas.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/editar_viagem_dialog.h"
#include "features/viagens/presentation/viagem_areas.h"
#include "features/viagens/presentation/viagem_detalhe_comum.h"
#include "shared/utils/formatters.h"
#include "shared/utils/input_formatter_validator.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_date_field_picker.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

namespace {

const AppPermissionTarget& kEditarDetalhe = AppPermissions::vendasViagemDetalheEditar;
const AppPermissionTarget& kExcluirDetalhe = AppPermissions::vendasViagemDetalheExcluir;

AppColorToken corDaArea(AreaCor cor) {
    switch (cor) {
    case AreaCor::Laranja:
        return &AppColorsOf::warning;
    case AreaCor::Verde:
        return &AppColorsOf::success;
    case AreaCor::Azul:
        return &AppColorsOf::primary;
    case AreaCor::Neutra:
        break;
    }
    return &AppColorsOf::textSecondary;
}

AppMutation::Messages mensagensDaAdministracao() {
    AppMutation::Messages m;
    m.success = SnackbarOptions{};
    m.success.duration = std::chrono::milliseconds(2000);
    m.failure = m.success;
    return m;
}

QLabel* textoSecundario(const QString& objectName) {
    auto* l = new QLabel;
    l->setObjectName(objectName);
    l->setWordWrap(true);
    l->setFont(appFont(14));
    return l;
}

} // namespace

using namespace viagem_detalhe;

// ------------------------------------------------------------------------------------------------ screen

ViagemDetalheScreen::ViagemDetalheScreen(ProviderContainer& container, Router& router, QString viagemId,
                                         QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_id(std::move(viagemId)) {
    setObjectName(QStringLiteral("ViagemDetalheScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(AppPageScaffold::kDefaultContentWidth);
    outer->addWidget(m_scaffold);

    // Narrow windows: the top bar and the bottom navigation (both hide themselves from 1024 on).
    AppPageTopBarOptions topbar;
    topbar.title = QStringLiteral("Viagem");
    topbar.subtitle = QStringLiteral("Carregando...");
    Router* routerPtr = &router;
    topbar.onBack = [routerPtr] {
        if (routerPtr->canPop())
            routerPtr->pop();
    };
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_nav = m_scaffold->useAppBottomNav(container, router, QStringLiteral("viagens"));
    setHeading(QStringLiteral("Viagem"), QStringLiteral("Carregando..."));

    m_edicao = new AppMutation(this, mensagensDaAdministracao());
    m_exclusao = new AppMutation(this, mensagensDaAdministracao());

    // The trip: a refresh after a write keeps the last trip shown; a failed load, the first or a later
    // one, shows the error state, never a trip that may no longer be true.
    AppAsyncSectionBase::Options topo;
    topo.whileReloading = AppAsyncSectionBase::WhileReloading::KeepData;
    topo.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::ShowError;
    auto* pillRow = new QWidget;
    auto* pillLayout = new QHBoxLayout(pillRow);
    pillLayout->setContentsMargins(0, 0, 0, 0);
    m_pill = new AppStatusBadge(QString(), paletaDoStatus(ViagemStatus()), true);
    m_pill->setObjectName(QStringLiteral("statusPill"));
    pillLayout->addWidget(m_pill);
    pillLayout->addStretch();
    m_topo = new AppAsyncSection<Viagem>(
        container, viagemDetalheProvider(m_id), pillRow,
        [this](const Viagem& v) {
            m_viagem = v;
            // A trip already held (the one just created) draws at once, while the screen is still being
            // built: the end of the build applies it then.
            if (m_consumer)
                apply();
        },
        topo);
    m_topo->setObjectName(QStringLiteral("viagemSection"));
    connect(m_topo, &AppAsyncSectionBase::rendered, this, [this] {
        showHeading();
        updateConfirma();
    });
    m_scaffold->addSection(m_topo);

    // The cards under the pill: the same trip, shown and hidden with it.
    AppAsyncSectionBase::Options corpo = topo;
    corpo.shows = AppAsyncSectionBase::Shows::ContentOnly;
    m_corpo = new AppAsyncSection<Viagem>(container, viagemDetalheProvider(m_id), buildCorpo(), {}, corpo);
    m_scaffold->addSection(m_corpo);
    m_scaffold->addSpacing(80);
    m_scaffold->addStretch();

    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
    showHeading();
    updateConfirma();
}

ViagemDetalheScreen::~ViagemDetalheScreen() {
    // What calls back into the screen goes first: the departure card going away with the other children
    // must not make the trip's sections redraw a screen half torn down.
    delete m_consumer;
    m_consumer = nullptr;
    delete m_topo;
    m_topo = nullptr;
    delete m_corpo;
    m_corpo = nullptr;
}

QWidget* ViagemDetalheScreen::buildCorpo() {
    auto* corpo = new QWidget;
    auto* layout = new QVBoxLayout(corpo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* acoes = new QWidget;
    auto* al = new QHBoxLayout(acoes);
    al->setContentsMargins(0, 0, 0, 0);
    m_editar = new AppButton(QStringLiteral("Editar viagem"), AppButton::Kind::Outlined);
    m_editar->setObjectName(QStringLiteral("editarViagem"));
    m_editar->setIcon(appIcon(AppGlyph::Edit));
    m_editar->setIconSize(QSize(18, 18));
    m_editar->setTones({&AppColorsOf::primarySoft, &AppColorsOf::primary, &AppColorsOf::primaryBorder});
    m_editar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(m_editar, &QPushButton::clicked, this, &ViagemDetalheScreen::editarViagem);
    al->addWidget(m_editar, 1);
    m_excluir = new AppButton(QStringLiteral("Excluir"), AppButton::Kind::Outlined);
    m_excluir->setObjectName(QStringLiteral("excluirViagem"));
    m_excluir->setIcon(appIcon(AppGlyph::Delete));
    m_excluir->setIconSize(QSize(18, 18));
    m_excluir->setTones({&AppColorsOf::dangerSoft, &AppColorsOf::danger, &AppColorsOf::dangerBorder});
    m_excluir->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(m_excluir, &QPushButton::clicked, this, &ViagemDetalheScreen::excluirViagem);
    al->addWidget(m_excluir, 1);
    m_admin = AppCard::titled(QStringLiteral("Administração"), acoes);
    m_admin->setObjectName(QStringLiteral("administracao"));
    layout->addWidget(m_admin);

    auto* resumo = new QWidget;
    auto* rl = new QVBoxLayout(resumo);
    rl->setContentsMargins(0, 0, 0, 0);
    m_resumoDatas = textoSecundario(QStringLiteral("resumoDatas"));
    rl->addWidget(m_resumoDatas);
    m_resumoObservacoes = textoSecundario(QStringLiteral("resumoObservacoes"));
    rl->addWidget(m_resumoObservacoes);
    layout->addWidget(AppCard::titled(QStringLiteral("Resumo da viagem"), resumo));

    Router* router = &m_router;
    m_areasModel = new AppRowListModel<AreaViagem>(
        [](const AreaViagem& a) {
            AppListRow row;
            row.title = a.titulo;
            row.subtitle = a.subtitulo;
            row.trailing = a.estado + (a.destino ? QStringLiteral(" →") : QString());
            row.trailingPill = false;
            row.trailingTones.text = corDaArea(a.cor);
            row.activatable = a.destino.has_value();
            row.fadedWhenInert = true;
            return row;
        },
        this);
    m_areas = new AppRowList;
    m_areas->setObjectName(QStringLiteral("areas"));
    m_areas->setRowModel(m_areasModel);
    connect(m_areas, &AppRowList::rowActivated, this, [this, router](int row) {
        if (const auto& destino = m_areasModel->record(row).destino)
            router->push(*destino);
    });
    layout->addWidget(AppCard::titled(QStringLiteral("Áreas da viagem"), m_areas));

    m_fechamento = new QLabel(QStringLiteral("<b>Fechamento travado</b><br>Siga a sequência: produção, "
                                             "conferência, despesas de descarga, vendas e financeiro."));
    m_fechamento->setObjectName(QStringLiteral("fechamentoTravado"));
    m_fechamento->setWordWrap(true);
    layout->addWidget(m_fechamento);
    restyle();
    new TokenContextWatcher(corpo, [this] {
        restyle();
        updateConfirma();
    });
    return corpo;
}

void ViagemDetalheScreen::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    setTextColor(m_resumoDatas, c.textSecondary());
    setTextColor(m_resumoObservacoes, c.textSecondary());
    const AppBadgeTones amb = paletaDoStatus(EtapaViagem::Descarregando);
    m_fechamento->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; "
                       "border-radius: 12px; padding: 10px; }")
            .arg((c.*amb.fill)().name(), (c.*amb.text)().name(), (c.*amb.border)().name()));
}

void ViagemDetalheScreen::setHeading(const QString& title, const QString& subtitle) {
    m_scaffold->setTitle(title);
    m_scaffold->setSubtitle(subtitle);
    if (m_topbar) {
        m_topbar->setTitle(title);
        m_topbar->setSubtitle(subtitle);
    }
}

void ViagemDetalheScreen::showHeading() {
    switch (m_topo->state()) {
    case AppAsyncSectionBase::State::Loading:
        setHeading(QStringLiteral("Viagem"), QStringLiteral("Carregando..."));
        break;
    case AppAsyncSectionBase::State::Error:
        setHeading(QStringLiteral("Erro"), m_topo->errorText());
        break;
    case AppAsyncSectionBase::State::Data:
        if (m_viagem)
            setHeading(QStringLiteral("Viagem ") + QString::number(m_viagem->numero), m_barcoNome);
        break;
    }
}

// The boat name and what the reader may do: everything of the trip's screen that is not the trip.
void ViagemDetalheScreen::onInputs() {
    QString barcoNome = QStringLiteral("Barco");
    const auto& barcos = m_consumer->watch(barcosProvider);
    const AcessoUsuario acesso = acessoAtual(*m_consumer);
    if (m_viagem && barcos.hasValue())
        for (const auto& b : barcos.value())
            if (b.id == m_viagem->barcoId) {
                barcoNome = b.nome;
                break;
            }
    m_barcoNome = barcoNome;
    m_canEdit = acesso.pode(kEditarDetalhe, true);
    m_canDelete = acesso.pode(kExcluirDetalhe, true);
    m_acesso.reset();
    if (m_consumer->watch(currentPapelProvider).hasValue())
        m_acesso = acesso;
    if (!m_viagem)
        return;
    apply();
    showHeading();
    updateConfirma();
}

void ViagemDetalheScreen::apply() {
    // A trip already loaded shows while the screen is still being built; the inputs read below come once
    // they are watched, and show it again then.
    if (!m_consumer)
        return;
    const Viagem& v = *m_viagem;
    // The boat name depends on the trip too: read it again for this trip's boat. Read from the container:
    // a trip already held draws its section while the screen is still being built, before its consumer.
    const auto& barcos = m_container.read(barcosProvider);
    QString barcoNome = QStringLiteral("Barco");
    if (barcos.hasValue())
        for (const auto& b : barcos.value())
            if (b.id == v.barcoId) {
                barcoNome = b.nome;
                break;
            }
    m_barcoNome = barcoNome;

    m_pill->setLabel(viagemStatusLabel(v.status));
    m_pill->setTones(paletaDoStatus(v.status));

    m_admin->setVisible(m_canEdit || m_canDelete);
    m_editar->setVisible(m_canEdit);
    m_excluir->setVisible(m_canDelete);

    QStringList datas;
    if (v.dataSaida)
        datas.append(QStringLiteral("Saída ") + fmtDate(*v.dataSaida));
    if (v.dataRetorno)
        datas.append(QStringLiteral("retorno ") + fmtDate(*v.dataRetorno));
    m_resumoDatas->setText(datas.isEmpty() ? QStringLiteral("Datas ainda não registradas.")
                                           : datas.join(QStringLiteral(", ")));
    const bool temObs = v.observacoes && !v.observacoes->isEmpty();
    m_resumoObservacoes->setText(temObs ? *v.observacoes : QString());
    m_resumoObservacoes->setVisible(temObs);

    QList<AreaViagem> areas = areasDaViagem(v.status, v.id);
    // An area whose screen this user may not open is shown inert, saying why, rather than leading to the
    // refusal page.
    if (m_acesso)
        for (AreaViagem& a : areas)
            if (a.destino && !podeAbrirRota(m_router, *m_acesso, *a.destino)) {
                a.destino.reset();
                a.estado = QStringLiteral("Sem acesso");
                a.cor = AreaCor::Neutra;
            }
    m_areasModel->setRecords(areas);
    m_fechamento->setVisible(statusPaletaAmbar(v.status));
}

// The confirmation card is a form outside the sections: built once while the trip has no departure date
// and the reader may edit, hidden (keeping what was typed) while the trip is not shown, and gone once the
// trip has its date.
void ViagemDetalheScreen::updateConfirma() {
    const bool dados = m_topo->state() == AppAsyncSectionBase::State::Data && m_viagem;
    const bool precisa = m_viagem && !m_viagem->dataSaida && m_canEdit;
    if (m_viagem && !precisa && m_confirma) {
        m_confirma->hide();
        m_confirma->deleteLater();
        m_confirma = nullptr;
    }
    bool novo = false;
    if (dados && precisa && !m_confirma) {
        m_confirma = new ConfirmaDataCard(m_container, *m_viagem, m_barcoNome);
        // Between the pill and the cards under it.
        const int at = m_scaffold->column()->indexOf(m_topo) + 1;
        m_scaffold->column()->insertWidget(at, m_confirma);
        novo = true;
    }
    if (m_confirma) {
        m_confirma->setBarcoNome(m_barcoNome);
        m_confirma->setVisible(dados);
    }
    // A trip just made opens on the data it asks for: the keys go to its first field, unless the user already
    // has them in this page's content (the page took over from the list the trip was made on, and Qt left
    // the keys on the window's first stop).
    QWidget* foco = QApplication::focusWidget();
    if (novo && dados && isVisible() && (!foco || !m_scaffold->scrollArea()->isAncestorOf(foco)))
        if (QWidget* campo = m_confirma->numeroField()->editor())
            campo->setFocus(Qt::OtherFocusReason);
}

void ViagemDetalheScreen::editarViagem() {
    if (m_viagem)
        editar(QPointer<ViagemDetalheScreen>(this), QPointer<ProviderContainer>(&m_container), *m_viagem);
}

void ViagemDetalheScreen::excluirViagem() {
    if (m_viagem)
        excluir(QPointer<ViagemDetalheScreen>(this), QPointer<ProviderContainer>(&m_container), &m_router,
                *m_viagem);
}

void ViagemDetalheScreen::salvarEdicao(const Viagem& viagem, int numero, std::optional<QString> data,
                                       QString observacoes) {
    auto repo = m_container.read(viagemRepositoryProvider);
    QPointer<ProviderContainer> container(&m_container);
    const QString id = viagem.id;
    AppWrite<Viagem> w;
    w.intent = QString::number(numero) + QLatin1Char('|') + data.value_or(QString()) + QLatin1Char('|') +
               observacoes;
    w.send = [repo, id, numero, data, observacoes](QString) {
        return repo->updateAdmin(id, numero, data, observacoes);
    };
    w.settle = [container, id](const Viagem&) {
        if (container)
            invalidarViagens(*container, id);
    };
    w.successText = [](const Viagem&) { return QStringLiteral("Viagem atualizada"); };
    m_edicao->run(std::move(w));
}

void ViagemDetalheScreen::confirmarExclusao(const Viagem& viagem) {
    auto repo = m_container.read(viagemRepositoryProvider);
    QPointer<ProviderContainer> container(&m_container);
    Router* router = &m_router;
    const QString id = viagem.id;
    AppWrite<void> w;
    w.intent = id;
    w.send = [repo, id](QString key) { return repo->deleteAdmin(id, IdempotencyKey(key)); };
    w.settle = [container] {
        if (container)
            invalidarViagens(*container);
    };
    w.successText = [] { return QStringLiteral("Viagem excluída"); };
    w.onSuccess = [router] { router->go(QStringLiteral("/viagens")); };
    m_exclusao->run(std::move(w));
}

QCoro::Task<> ViagemDetalheScreen::editar(QPointer<ViagemDetalheScreen> self,
                                          QPointer<ProviderContainer> container, Viagem viagem) {
    // Not deleted on close: QCoro resumes from the finished signal through a queued call, which a dialog
    // already deleted would never deliver.
    QPointer<EditarViagemDialog> dialog = new EditarViagemDialog(viagem, self);
    dialog->open();
    Q_EMIT self->dialogOpened(dialog);
    // Cancelled too when the screen goes away with the dialog open.
    const DialogResult resultado = co_await awaitDialog(dialog);
    if (!self || !dialog || !container)
        co_return;
    const QString numeroTexto = dialog->numeroField()->text().trimmed();
    const QString dataTexto = dialog->dataField()->text().trimmed();
    const QString observacoes = dialog->observacoesField()->text().trimmed();
    dialog->deleteLater();
    if (resultado != DialogResult::Confirmed)
        co_return;

    const auto numero = numeroPositivo(numeroTexto);
    if (!numero) {
        viagemToast(self, QStringLiteral("Informe um número válido"));
        co_return;
    }
    // An emptied date field sends no date and leaves the stored one as it is.
    std::optional<QString> data;
    if (!dataTexto.isEmpty()) {
        data = brDateToIso(dataTexto);
        if (!data) {
            viagemToast(self, kDataSaidaInvalida);
            co_return;
        }
    }
    self->salvarEdicao(viagem, *numero, data, observacoes);
}

QCoro::Task<> ViagemDetalheScreen::excluir(QPointer<ViagemDetalheScreen> self,
                                           QPointer<ProviderContainer> container, Router* router,
                                           Viagem viagem) {
    // The destructive action is never the default: Enter cancels.
    AppConfirmOptions pergunta;
    pergunta.title = QStringLiteral("Excluir viagem?");
    pergunta.text = QStringLiteral("Você está prestes a excluir a Viagem ") + QString::number(viagem.numero) +
                    QStringLiteral(". Esta ação remove também lançamentos vinculados a ela.");
    pergunta.action = QStringLiteral("Excluir");
    pergunta.destructive = true;
    QPointer<AppDialog> dialog = AppDialog::confirmation(self, pergunta);
    dialog->setObjectName(QStringLiteral("excluirViagemDialog"));
    dialog->actionButton()->setObjectName(QStringLiteral("excluir"));
    dialog->open();
    Q_EMIT self->dialogOpened(dialog);
    const DialogResult resultado = co_await awaitDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    if (!self || !container || resultado != DialogResult::Confirmed)
        co_return;
    Q_UNUSED(router);
    self->confirmarExclusao(viagem);
}

#include "moc_viagem_detalhe_screen.cpp"
