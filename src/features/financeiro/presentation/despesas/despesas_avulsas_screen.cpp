/*
 * Shows one boat's boat-level expenses for a chosen period and opens the sheet that writes them.
 * The consumer runs onInputs, which reads the permissions and the boat in view and has
 * trocarDespesas tie the data section to that boat. The section delivers the expenses into
 * m_despesas, and mostrar derives the visible rows from them, the boat and the period. After a
 * write, abrirSheet invalidates the boat's expenses so that they are read again along the same
 * path.
 */
#include "features/financeiro/presentation/despesas/despesas_avulsas_screen.h"

#include "core/clock/clock_providers.h"
#include "core/permissions/app_permission.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/presentation/despesas/despesa_avulsa_sheet.h"
#include "features/financeiro/presentation/lista/financeiro_lista_frame.h"
#include "features/financeiro/presentation/widgets/periodo_filtro_card.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_snackbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The label is made without a parent; the layout it is added to gives it one, and with that its
// owner.
QLabel* rotulo(const QString& texto, const QString& nome = {}) {
    auto* l = new QLabel(texto);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    l->setWordWrap(true);
    return l;
}

} // namespace

DespesasAvulsasScreen::DespesasAvulsasScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container), m_periodo(periodoDoMes(companyToday())) {
    setObjectName(QStringLiteral("DespesasAvulsasScreen"));
    FinanceiroListaFrame::Opcoes opcoes;
    opcoes.titulo = QStringLiteral("Despesas Avulsas");
    opcoes.subtitulo = QStringLiteral("Lançamentos avulsos e retiradas");
    opcoes.voltarNaBarra = false;
    opcoes.voltarNoRodape = false;
    // The retry callback is handed to the frame, so it holds a guarded pointer: once the container
    // is gone, a retry does nothing.
    QPointer<ProviderContainer> pc(&container);
    opcoes.aoTentarBarcos = [pc] {
        if (pc)
            pc->invalidate(barcosProvider);
    };
    m_frame = new FinanceiroListaFrame(this, container, router, std::move(opcoes));

    // The period card: a tap anywhere on it asks for another period.
    m_periodoCard = new PeriodoFiltroCard;
    connect(m_periodoCard, &PeriodoFiltroCard::periodoAlterado, this,
            [this](const PeriodoFinanceiro& p) { setPeriodo(p); });
    m_frame->corpo()->addWidget(m_periodoCard);

    // The expenses card: header, the line under it, and the rows (the data section).
    auto* card = new QWidget;
    auto* cl = new QVBoxLayout(card);
    cl->setSpacing(6);
    auto* cab = new QHBoxLayout;
    auto* titulo = rotulo(QStringLiteral("Despesas avulsas"), QStringLiteral("cardTitulo"));
    QFont tf = titulo->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.1);
    titulo->setFont(tf);
    cab->addWidget(titulo, 1);
    m_nova = new AppButton(QStringLiteral("+ Nova"), AppButton::Kind::Outlined);
    m_nova->setObjectName(QStringLiteral("nova"));
    connect(m_nova, &QPushButton::clicked, this, &DespesasAvulsasScreen::abrirNova);
    cab->addWidget(m_nova);
    cl->addLayout(cab);
    cl->addWidget(
        rotulo(QStringLiteral("Lançamentos avulsos sem vínculo com viagem."), QStringLiteral("cardLinha")));

    montarDados();
    // Without a boat there is no section: the card says there is nothing.
    m_semBarco = rotulo(QStringLiteral("Nenhuma despesa avulsa lançada."), QStringLiteral("semBarco"));
    m_semBarco->setAlignment(Qt::AlignCenter);
    // This label also marks a place: trocarDespesas finds the card's layout through its parent and
    // uses its index there to position the expenses section. Moving it to another kind of layout
    // breaks the cast made there.
    cl->addWidget(m_semBarco);
    m_frame->corpo()->addWidget(AppCard::elevated(card));
    m_frame->corpo()->addStretch();

    // Has to follow montarDados, since it ends in mostrar, which uses the list, its model and the
    // empty text.
    setPeriodo(m_periodo);
    // Comes last because onInputs touches the widgets built above. The pointer is assigned before
    // rebuildNow, as onInputs reads through m_consumer.
    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
}

// Builds the rows' widget once and hands it to the frame; later boats and periods only change the
// model's records.
void DespesasAvulsasScreen::montarDados() {
    m_dados = new QWidget;
    m_dados->setObjectName(QStringLiteral("dados"));
    auto* dl = new QVBoxLayout(m_dados);
    dl->setContentsMargins(0, 0, 0, 0);
    m_vazio = rotulo(QStringLiteral("Nenhuma despesa avulsa lançada."), QStringLiteral("vazio"));
    m_vazio->setAlignment(Qt::AlignCenter);
    dl->addWidget(m_vazio);
    m_lista = new AppRowList;
    m_lista->setObjectName(QStringLiteral("lista"));
    m_listaModel = new AppRowListModel<Despesa>(
        [this](const Despesa& d) {
            AppListRow row;
            // An expense without a description is titled by its category, so the row is not left
            // blank.
            row.title = d.descricao.isEmpty() ? d.categoria : d.descricao;
            row.subtitle = origemAvulsaLabel(d.origem) + QStringLiteral(" · ") + fmtDataCurta(d.data);
            row.trailing = fmtBrlPrefixed(d.valor);
            row.trailingPill = false;
            row.trailingTones = {&AppColorsOf::surfaceMuted, &AppColorsOf::textPrimary, nullptr};
            row.trailingBadge = badgeDespesaAvulsa(d.status);
            // Splits the statuses as badgeDespesaAvulsa does, pending against all others; change
            // both together or the colour will contradict the text.
            row.trailingBadgeTones =
                d.status == EstadoDespesa::Pendente
                    ? AppBadgeTones{&AppColorsOf::warningSoft, &AppColorsOf::warning, nullptr}
                    : AppBadgeTones{&AppColorsOf::successSoft, &AppColorsOf::successText, nullptr};
            // The permission is read when the row is made, so a change of permission shows only
            // after mostrar sets the records again.
            row.activatable = linhasAbrem();
            return row;
        },
        this);
    m_lista->setRowModel(m_listaModel);
    connect(m_lista, &AppRowList::rowActivated, this, &DespesasAvulsasScreen::abrirLinha);
    dl->addWidget(m_lista);
    m_frame->setDados(m_dados);
}

AppAsyncSectionBase* DespesasAvulsasScreen::barcosSection() const {
    return m_frame->barcosSection();
}

AppAsyncSectionBase* DespesasAvulsasScreen::despesasSection() const {
    return m_frame->secao();
}

// The new period filters the expenses already held in m_despesas through mostrar; it does not
// invalidate their provider.
void DespesasAvulsasScreen::setPeriodo(const PeriodoFinanceiro& periodo) {
    m_periodo = periodo;
    m_periodoCard->setPeriodo(periodo);
    mostrar();
}

void DespesasAvulsasScreen::onInputs() {
    const FinanceiroListaFrame::Permissoes acesso = FinanceiroListaFrame::lerPermissoes(*m_consumer);
    const FinanceiroListaFrame::BarcoEmVista emVista = m_frame->lerBarco(*m_consumer);
    m_barco = emVista.barco;
    m_podeCriar = acesso.pode(AppPermissions::financeiroFinanceiroLancarDespesa);
    m_podeEditar = acesso.pode(AppPermissions::financeiroDespesaAvulsaEditar);
    m_podeExcluir = acesso.pode(AppPermissions::financeiroDespesaAvulsaExcluir);
    m_nova->setVisible(m_barco && m_podeCriar);
    m_semBarco->setVisible(!m_barco);
    // Until the frame reports ready, the section and the rows stay as they were; only the boat,
    // the permissions, the button and the no-boat text have been updated.
    if (!emVista.pronto)
        return;
    // A new section shows its rows by itself: they are made again here only when nothing showed them in
    // this pass.
    m_mostrou = false;
    trocarDespesas();
    // Covers the passes in which no section delivered: the same boat with changed permissions, or
    // no boat, where the rows must be emptied.
    if (!m_mostrou)
        mostrar();
}

// The expenses section watches the boat's holder; another boat gets a section of its own.
void DespesasAvulsasScreen::trocarDespesas() {
    const std::optional<QString> barcoId = m_barco ? std::optional<QString>(m_barco->id) : std::nullopt;
    // The same boat keeps its section. With no boat now or before, there is nothing to do only if
    // the frame holds no section; one still there goes on to be removed.
    if (m_chave == barcoId && (barcoId || !m_frame->secao()))
        return;
    // On a change from one boat to another, m_despesas keeps the former boat's expenses until the
    // new section delivers. They do not show meanwhile, because mostrar filters by the id of the
    // boat in view.
    m_chave = barcoId;
    if (!barcoId) {
        m_frame->removerSecao();
        m_despesas.clear();
        return;
    }
    AppAsyncSectionBase::Options opcoes;
    opcoes.whileReloading = AppAsyncSectionBase::WhileReloading::ShowLoading;
    opcoes.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::ShowError;
    QPointer<ProviderContainer> pc(&m_container);
    // A copy of the id goes into the retry callback, which therefore keeps refreshing this
    // section's boat whatever m_barco becomes.
    const QString id = *barcoId;
    opcoes.onRetry = [pc, id] {
        if (pc)
            pc->invalidate(despesasBarcoProvider(id));
    };
    QPointer<DespesasAvulsasScreen> self(this);
    auto* card = static_cast<QVBoxLayout*>(m_semBarco->parentWidget()->layout());
    m_frame->trocarSecao<QList<Despesa>>(
        despesasBarcoProvider(id),
        [self](const QList<Despesa>& despesas) {
            if (!self)
                return;
            self->m_despesas = despesas;
            self->mostrar();
        },
        std::move(opcoes), card->indexOf(m_semBarco), QStringLiteral("despesasSection"), card);
}

void DespesasAvulsasScreen::mostrar() {
    m_mostrou = true;
    // m_linhas and the model must take the same list in the same order, since abrirLinha uses the
    // activated row's index to look up the expense.
    m_linhas = m_barco ? despesasAvulsasDoBarco(m_despesas, m_barco->id, m_periodo) : QList<Despesa>{};
    m_listaModel->setRecords(m_linhas);
    m_lista->setVisible(!m_linhas.isEmpty());
    m_vazio->setVisible(m_linhas.isEmpty());
}

void DespesasAvulsasScreen::abrirNova() {
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    if (m_barco && m_podeCriar)
        abrirSheet(QPointer<DespesasAvulsasScreen>(this), std::nullopt);
}

void DespesasAvulsasScreen::abrirLinha(int linha) {
    // The expense is copied into the coroutine, so a refresh that replaces m_linhas while the
    // sheet is open does not alter the one being edited.
    if (linhasAbrem() && linha >= 0 && linha < m_linhas.size())
        abrirSheet(QPointer<DespesasAvulsasScreen>(this), m_linhas.at(linha));
}

// Static and given a guarded pointer, because the screen may be destroyed while the sheet is
// awaited; self is tested again after the wait before anything is touched.
QCoro::Task<> DespesasAvulsasScreen::abrirSheet(QPointer<DespesasAvulsasScreen> self,
                                                std::optional<Despesa> despesa) {
    if (!self || !self->m_barco)
        co_return;
    // Copied because onInputs may put another boat in view during the wait; the refresh below must
    // reach the boat the sheet was opened for.
    const Barco barco = *self->m_barco;
    DespesaAvulsaSheet::Acoes acoes;
    acoes.atualizar = self->m_podeEditar;
    acoes.excluir = self->m_podeExcluir;
    const bool editando = despesa.has_value();
    const std::optional<QString> r =
        co_await abrirDespesaAvulsaSheet(self, self->m_container, barco, std::move(despesa), acoes);
    // No result means the sheet closed without a write, so there is neither a refresh nor a
    // message.
    if (!self || !r)
        co_return;
    // The sheet refreshed the boat's holders already; the list reads its expenses again all the same.
    invalidateFinanceiroBarco(self->m_container, barco.id);
    self->m_container.invalidate(despesasBarcoProvider(barco.id));
    AppSnackbar::show(self, mensagemDaDespesaAvulsa(editando, *r), AppMutation::successStyle());
}

#include "moc_despesas_avulsas_screen.cpp"
