/*
 * Shows the main cash balance for a chosen scope and period, with its statement and PDF export,
 * together with the filter panel and the date button it uses. The filter widgets write each choice
 * to a state provider and never refresh themselves; RelCaixasFiltros::render watches those
 * providers and updates the controls, while RelCaixasScreen::render watches the same ones and
 * reloads the report. The balance decides whether a hint or the data is shown, and the statement
 * below it has its own loading, error and empty cases. Both constructors build their widgets first
 * and start watching last, since the render functions use those widgets without null checks.
 */
#include "features/relatorios/presentation/rel_caixas_screen.h"

#include "core/permissions/app_permission.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/presentation/rel_frame.h"
#include "features/relatorios/presentation/rel_linhas.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/widget_style.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace {

// valor is treated as a magnitude and the flag supplies the sign; the sort key of the Valor column
// rests on the same rule.
QString valorMovimento(const CaixaMovimentoRel& m) {
    return (m.credito ? QStringLiteral("+ ") : QStringLiteral("- ")) + fmtBrlPrefixed(m.valor);
}

// The held scope as the subtitle names it.
QString escopoLabel(const std::optional<QString>& escopo, const AsyncValue<QList<Barco>>& barcos) {
    // A dash is returned for no scope, and also for an id with no match, which is the case while
    // the boats have no value.
    if (!escopo)
        return QStringLiteral("—");
    if (*escopo == QLatin1String("todos"))
        return QStringLiteral("Consolidado");
    if (barcos.hasValue())
        for (const Barco& b : barcos.value())
            if (b.id == *escopo)
                return b.nome;
    return QStringLiteral("—");
}

// The values fill CaixasFiltros by position, so their order must follow its fields. The start and
// end dates share one type, and swapping them would compile without a complaint. Each watch also
// subscribes the caller, so a change in any of the seven runs its render again.
CaixasFiltros filtrosDe(Consumer* c) {
    return {c->watch(relCaixasTipoProvider),       c->watch(relCaixasAnoProvider),
            c->watch(relCaixasInicioProvider),     c->watch(relCaixasFimProvider),
            c->watch(relCaixasDataInicioProvider), c->watch(relCaixasDataFimProvider),
            c->watch(relCaixasEscopoProvider)};
}

// Describes the columns of the wide statement. Descrição takes the free width through flex while
// the others are fixed, and only Data and Valor set a sort key.
QList<AppDataColumn<CaixaMovimentoRel>> colunasExtrato() {
    QList<AppDataColumn<CaixaMovimentoRel>> cols;
    AppDataColumn<CaixaMovimentoRel> data;
    data.label = QStringLiteral("Data");
    data.width = 100;
    data.cell = [](const CaixaMovimentoRel& m) { return AppDataCell(relCaixasData(m.data)); };
    data.sortKey = [](const CaixaMovimentoRel& m) {
        // The key is dataOrdem, not the text relCaixasData returns, which is made for reading and
        // may even be the raw input.
        return AppSortKey(m.dataOrdem);
    };
    cols.append(data);
    AppDataColumn<CaixaMovimentoRel> desc;
    desc.label = QStringLiteral("Descrição");
    desc.flex = 1;
    desc.cell = [](const CaixaMovimentoRel& m) { return AppDataCell(relCaixasDescricao(m)); };
    cols.append(desc);
    AppDataColumn<CaixaMovimentoRel> tipo;
    tipo.label = QStringLiteral("Tipo");
    tipo.width = 80;
    tipo.cell = [](const CaixaMovimentoRel& m) {
        return m.credito ? AppDataCell::badgeCell(QStringLiteral("Crédito"), AppBadgeVariant::Success)
                          : AppDataCell::badgeCell(QStringLiteral("Débito"), AppBadgeVariant::Error);
    };
    cols.append(tipo);
    AppDataColumn<CaixaMovimentoRel> valor;
    valor.label = QStringLiteral("Valor");
    valor.width = 110;
    valor.numeric = true;
    valor.alignment = Qt::AlignRight;
    valor.cell = [](const CaixaMovimentoRel& m) {
        return AppDataCell(valorMovimento(m), m.credito ? &AppColorsOf::successText : &AppColorsOf::danger);
    };
    valor.sortKey = [](const CaixaMovimentoRel& m) {
        // A debit gets a negative key: a debit of 30 becomes -30 and sorts below a credit of 10,
        // so ascending order runs from the largest outflow to the largest inflow.
        return AppSortKey(m.credito ? m.valor : -m.valor);
    };
    cols.append(valor);
    AppDataColumn<CaixaMovimentoRel> saldo;
    saldo.label = QStringLiteral("Saldo");
    saldo.width = 100;
    saldo.numeric = true;
    saldo.alignment = Qt::AlignRight;
    saldo.cell = [](const CaixaMovimentoRel& m) {
        // Since abs drops the sign from the text, this value is kept for the colour test; zero
        // falls on the success side.
        const double s = m.saldo;
        // The wide statement shows the magnitude; the colour says the sign.
        return AppDataCell(fmtBrlPrefixed(std::abs(s)), s >= 0 ? &AppColorsOf::successText : &AppColorsOf::danger);
    };
    cols.append(saldo);
    return cols;
}

} // namespace

// Formats a date only when the text starts with a whole ISO date and either ends there or goes on
// with a time. "2024-03-05" and "2024-03-05T10:30" both give 5 March 2024 through fmtDate, while
// "2024-03-051" fails the separator test. Text that fails, an empty one included, comes back
// unchanged.
QString relCaixasData(const QString& texto) {
    const QDate d = QDate::fromString(texto.left(10), Qt::ISODate);
    // The size is compared before texto[10] is read, so a text of ten characters or fewer is not
    // indexed past its end.
    const bool soData = texto.size() == 10 || (texto.size() > 10 && (texto[10] == u'T' || texto[10] == u' '));
    if (!d.isValid() || !soData)
        return texto;
    return fmtDate(d);
}

// A description made only of spaces counts as missing and gets the general text; others are
// returned without their outer spaces.
QString relCaixasDescricao(const CaixaMovimentoRel& movimento) {
    const QString d = movimento.descricao.trimmed();
    return d.isEmpty() ? QStringLiteral("Movimento do caixa") : d;
}

// ---------------------------------------------------------------- date button

RelDataBotao::RelDataBotao(QWidget* parent) : QAbstractButton(parent) {
    setFont(appFont(13));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // paintEvent looks up its colours on each run, so a repaint is all that a theme change needs.
    new TokenContextWatcher(this, [this] { update(); });
}

// The date and its text are set together: escolherData opens the picker at data(), while sizeHint
// and paintEvent use text().
void RelDataBotao::setData(const QDate& data) {
    m_data = data;
    setText(fmtDate(data));
    update();
}

QSize RelDataBotao::sizeHint() const {
    const QFontMetrics fm(font());
    // Painting takes 36 px to the left of the text (12 margin, 16 icon, 8 gap) and 12 px to its
    // right, 48 in all; the 60 added here leaves 12 px to spare.
    return {fm.horizontalAdvance(text()) + 60, fm.height() + 18};
}

void RelDataBotao::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(hasFocus() ? c.primary() : c.divider(), 1));
    p.setBrush(c.surface());
    // The half-pixel inset keeps the 1 px outline within the widget: at a width of 100 its centre
    // line runs from 0.5 to 99.5, so the stroke covers whole pixels and isn't cut at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    const int icone = 16;
    // The icon is centred by height: in a button 36 px high it starts at (36 - 16) / 2 = 10.
    p.drawPixmap(12, (height() - icone) / 2,
                 tintedPixmap(appIcon(AppGlyph::Calendar), icone, c.textSecondary(), devicePixelRatioF()));
    p.setPen(c.textPrimary());
    p.setFont(font());
    p.drawText(rect().adjusted(12 + icone + 8, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ---------------------------------------------------------------- filters

// Long on purpose: builds the filters top to bottom in the order they show.
RelCaixasFiltros::RelCaixasFiltros(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("filtros"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new RelSurfaceCard(14);
    outer->addWidget(card);
    QVBoxLayout* col = card->column();
    // The handlers below keep this plain pointer, so the container must outlive the panel.
    ProviderContainer* c = &m_container;

    col->addWidget(new RelSectionLabel(QStringLiteral("Período")));
    col->addSpacing(8);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    // The second string of each pair is the value held by relCaixasTipoProvider. chip() and
    // render() compare against it, so a change here has to be made in render's "ano" and
    // "personalizado" tests too.
    const QList<std::pair<QString, QString>> tipos{{QStringLiteral("Por Ano"), QStringLiteral("ano")},
                                                   {QStringLiteral("Por Mês"), QStringLiteral("personalizado")},
                                                   {QStringLiteral("Por Data"), QStringLiteral("data")}};
    for (const auto& [rotulo, valor] : tipos) {
        auto* chip = new RelTipoChip(rotulo);
        chip->setProperty("valor", valor);
        chips->addWidget(chip, 1);
        m_chips.append(chip);
        // The value is copied to a plain variable because C++17 does not let a lambda capture a
        // structured binding.
        const QString v = valor;
        connect(chip, &QAbstractButton::clicked, this, [c, v] { c->set(relCaixasTipoProvider, v); });
    }
    col->addLayout(chips);

    col->addSpacing(14);
    col->addWidget(new RelSectionLabel(QStringLiteral("Escopo")));
    col->addSpacing(6);
    m_escopo = new RelDropdown(QStringLiteral("Selecione o escopo"));
    m_escopo->setObjectName(QStringLiteral("escopo"));
    col->addWidget(m_escopo);
    connect(m_escopo, &RelDropdown::chosen, this,
            [c](const QVariant& v) { c->set(relCaixasEscopoProvider, std::optional<QString>(v.toString())); });
    col->addSpacing(14);

    m_anoBox = new QWidget;
    auto* anoCol = new QVBoxLayout(m_anoBox);
    anoCol->setContentsMargins(0, 0, 0, 0);
    anoCol->setSpacing(6);
    anoCol->addWidget(new RelSectionLabel(QStringLiteral("Ano")));
    m_ano = new RelDropdown(QStringLiteral("Selecione o ano"));
    m_ano->setObjectName(QStringLiteral("ano"));
    anoCol->addWidget(m_ano);
    col->addWidget(m_anoBox);
    connect(m_ano, &RelDropdown::chosen, this, [c](const QVariant& v) { c->set(relCaixasAnoProvider, v.toInt()); });

    // Puts two labelled fields in one box and adds it to the card, so that render can show or hide
    // a whole from/to pair with a single call.
    auto par = [col](const QString& de, QWidget* a, const QString& ate, QWidget* b) {
        auto* box = new QWidget;
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        v->addWidget(new RelSectionLabel(de));
        v->addSpacing(6);
        v->addWidget(a);
        v->addSpacing(10);
        v->addWidget(new RelSectionLabel(ate));
        v->addSpacing(6);
        v->addWidget(b);
        col->addWidget(box);
        return box;
    };
    m_de = new RelMesAnoRow;
    m_de->setObjectName(QStringLiteral("de"));
    m_ate = new RelMesAnoRow;
    m_ate->setObjectName(QStringLiteral("ate"));
    m_mesesBox = par(QStringLiteral("De"), m_de, QStringLiteral("Até"), m_ate);
    connect(m_de, &RelMesAnoRow::dateChosen, this, [c](const QDate& d) { c->set(relCaixasInicioProvider, d); });
    connect(m_ate, &RelMesAnoRow::dateChosen, this, [c](const QDate& d) { c->set(relCaixasFimProvider, d); });

    m_dataDe = new RelDataBotao;
    m_dataDe->setObjectName(QStringLiteral("dataDe"));
    m_dataAte = new RelDataBotao;
    m_dataAte->setObjectName(QStringLiteral("dataAte"));
    m_datasBox = par(QStringLiteral("De"), m_dataDe, QStringLiteral("Até"), m_dataAte);
    // Both buttons share escolherData; the provider passed along decides which end of the range is
    // written.
    connect(m_dataDe, &QAbstractButton::clicked, this, [this] { escolherData(m_dataDe, relCaixasDataInicioProvider); });
    connect(m_dataAte, &QAbstractButton::clicked, this, [this] { escolherData(m_dataAte, relCaixasDataFimProvider); });

    // The consumer comes last because render touches every control built above; rebuildNow then
    // fills them before the constructor ends.
    m_consumer = new Consumer(container, this, [this] { render(); });
    m_consumer->rebuildNow();
}

// Finds a chip by the "valor" property set in the constructor, not by its label; an unknown type
// gives nullptr.
RelTipoChip* RelCaixasFiltros::chip(const QString& tipo) const {
    for (RelTipoChip* c : m_chips)
        if (c->property("valor").toString() == tipo)
            return c;
    return nullptr;
}

// Opens the date picker for one button and writes the result to holder. The call returns while the
// dialog is still open, and the chosen date arrives later in the callback. The button isn't
// changed here: render updates it once the provider has the new date.
void RelCaixasFiltros::escolherData(RelDataBotao* botao, const StateProvider<QDate>& holder) {
    // One picker at a time.
    if (m_escolhendo)
        return;
    m_escolhendo = true;
    QCoro::Task<std::optional<QDate>> escolha =
        AppDatePickerDialog::pick(botao, botao->data(), QDate(2020, 1, 1), QDate(2100, 1, 1));
    ProviderContainer* c = &m_container;
    // The callback runs after this function has returned and keeps only the address of holder, so
    // the provider must live at least until the picker closes.
    const StateProvider<QDate>* h = &holder;
    QCoro::connect(std::move(escolha), this, [this, c, h](std::optional<QDate> data) {
        // The flag is cleared before the result is looked at. A dismissed picker gives no date,
        // and without this order the buttons would stay blocked; the held date is kept in that
        // case.
        m_escolhendo = false;
        if (data)
            c->set(*h, *data);
    });
}

// Copies the providers' state into the controls. All the values are watched at the top, whatever
// the period type, so none of the subscriptions depends on which box is visible.
void RelCaixasFiltros::render() {
    const QString tipo = m_consumer->watch(relCaixasTipoProvider);
    const int ano = m_consumer->watch(relCaixasAnoProvider);
    const QDate inicio = m_consumer->watch(relCaixasInicioProvider);
    const QDate fim = m_consumer->watch(relCaixasFimProvider);
    const QDate dataInicio = m_consumer->watch(relCaixasDataInicioProvider);
    const QDate dataFim = m_consumer->watch(relCaixasDataFimProvider);
    const std::optional<QString> escopo = m_consumer->watch(relCaixasEscopoProvider);
    const auto& barcos = m_consumer->watch(barcosProvider);

    for (RelTipoChip* c : m_chips)
        c->setSelected(c->property("valor").toString() == tipo);
    // The consolidated entry is added before the boats are looked at, so it can be chosen even
    // while they load or when they could not be read.
    QList<std::pair<QString, QVariant>> itens{{QStringLiteral("Consolidado (todos)"), QStringLiteral("todos")}};
    if (barcos.hasValue())
        for (const Barco& b : barcos.value())
            itens.append({b.nome, b.id});
    // An invalid QVariant stands for no choice, which is the state the dropdown's placeholder text
    // is written for.
    m_escopo->setItems(itens, escopo ? QVariant(*escopo) : QVariant());

    // Today's date is read, not watched, so a change in it doesn't trigger this render; the years
    // are worked out again whenever something else does.
    const QList<int> anos = anosRecentes(m_container.read(relatoriosHojeProvider).year());
    QList<std::pair<QString, QVariant>> anoItens;
    for (int a : anos)
        anoItens.append({QString::number(a), a});
    // first() is taken when the held year isn't listed, so anosRecentes must return at least one
    // year.
    m_ano->setItems(anoItens, anos.contains(ano) ? QVariant(ano) : QVariant(anos.first()));
    m_de->setDate(inicio, anos);
    m_ate->setDate(fim, anos);
    m_dataDe->setData(dataInicio);
    m_dataAte->setData(dataFim);
    const bool porAno = tipo == QLatin1String("ano");
    const bool porMes = tipo == QLatin1String("personalizado");
    m_anoBox->setVisible(porAno);
    m_mesesBox->setVisible(porMes);
    // The day range is the fallback: it shows for "data" and for any value other than the two
    // tested above, so exactly one of the three boxes is visible.
    m_datasBox->setVisible(!porAno && !porMes);
}

// ---------------------------------------------------------------- screen

// Long on purpose: builds the report top to bottom as it shows (balance, statement, export).
RelCaixasScreen::RelCaixasScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("RelCaixasScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new RelReportFrame(container, router, QStringLiteral("Caixas"), QString());
    outer->addWidget(m_frame);
    m_filtros = new RelCaixasFiltros(container);
    m_frame->setFiltros(m_filtros);

    // This widget holds the whole result, and it goes to m_states instead of the frame, so a hint
    // can take the place of balance, statement and export together.
    auto* dados = new QWidget;
    dados->setObjectName(QStringLiteral("resultado"));
    auto* col = new QVBoxLayout(dados);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* navy = new RelNavyCard;
    navy->setObjectName(QStringLiteral("saldoNavy"));
    QVBoxLayout* nc = navy->column();
    nc->addWidget(relNavyLabel(QStringLiteral("Saldo atual do Caixa Principal"), 11.5, QFont::Medium,
                               relnavy::kCaption));
    nc->addSpacing(6);
    m_saldo = new QLabel;
    m_saldo->setObjectName(QStringLiteral("saldoAtual"));
    m_saldo->setFont(appFont(24, QFont::ExtraBold));
    nc->addWidget(m_saldo);
    nc->addSpacing(12);
    auto* cols = new QHBoxLayout;
    cols->setSpacing(12);
    m_creditos = new RelNavyCol(QStringLiteral("Créditos no período"));
    m_debitos = new RelNavyCol(QStringLiteral("Débitos no período"));
    cols->addWidget(m_creditos, 1);
    cols->addWidget(m_debitos, 1);
    nc->addLayout(cols);
    nc->addSpacing(10);
    nc->addWidget(new RelNavyRule(0.12));
    nc->addSpacing(10);
    auto* variacao = new QHBoxLayout;
    variacao->addWidget(relNavyLabel(QStringLiteral("Variação do período"), 11.5, QFont::Normal, relnavy::kCaption));
    variacao->addStretch();
    m_variacao = new QLabel;
    m_variacao->setObjectName(QStringLiteral("variacao"));
    m_variacao->setFont(appFont(13, QFont::Bold));
    variacao->addWidget(m_variacao);
    nc->addLayout(variacao);
    col->addWidget(navy);
    col->addSpacing(12);

    // From here to the list card come the alternative views of the statement. They share one place
    // in the column, and render hides them all before showing at most one.
    m_extratoCarregando = new QWidget;
    auto* cl = new QVBoxLayout(m_extratoCarregando);
    cl->setContentsMargins(0, 16, 0, 16);
    cl->addWidget(new AppSpinner, 0, Qt::AlignHCenter);
    col->addWidget(m_extratoCarregando);

    auto* vazio = new RelSurfaceCard(16);
    auto* vazioTexto = new QLabel(QStringLiteral("Nenhuma movimentação individual no período."));
    vazioTexto->setObjectName(QStringLiteral("extratoVazio"));
    vazioTexto->setFont(appFont(12.5));
    vazioTexto->setWordWrap(true);
    vazio->column()->addWidget(vazioTexto);
    m_extratoVazio = vazio;
    col->addWidget(m_extratoVazio);

    m_tabela = new AppDataTable<CaixaMovimentoRel>(colunasExtrato(), {}, appIcon(AppGlyph::Wallet),
                                             QStringLiteral("Nenhuma movimentação individual no período."), 0,
                                             false);
    m_tabela->setObjectName(QStringLiteral("extratoTabela"));
    col->addWidget(m_tabela);

    m_listaCard = new RelListaCard(QStringLiteral("Extrato do período"));
    m_listaCard->setObjectName(QStringLiteral("extratoLista"));
    m_lista = new RelLinhasLista;
    m_listaCard->column()->addWidget(m_lista);
    col->addWidget(m_listaCard);
    col->addSpacing(12);

    m_export = new RelExportBar(container, AppPermissions::relatoriosRelCaixasExportar,
                                QStringLiteral("/relatorios/caixas/exportar"), QStringLiteral("caixas.pdf"));
    col->addWidget(m_export);

    // dados is complete at this point; m_states wraps it and is what the frame displays.
    m_states = new RelContentStates(dados);
    m_frame->setContent(m_states);

    // The empty card's label is coloured by hand and must be set again on a theme change. The
    // refresh is needed as well, because render picks theme colours and chooses between table and
    // list by the theme.
    new TokenContextWatcher(this, [this, vazioTexto] {
        setTextColor(vazioTexto, AppColorsCtx::col(this).textSecondary());
        m_states->refresh();
    });
    setTextColor(vazioTexto, AppColorsCtx::col(this).textSecondary());
    // The signal is connected before watch, so a render that watch starts at once would still be
    // reported.
    connect(m_states, &RelContentStates::rendered, this, &RelCaixasScreen::rendered);
    m_states->watch(container, [this](AppAsyncSources& s) { render(s); });
}

// Reads the filters, then the balance, then the movements, and ends in a hint, an early return or
// the data. Only the balance is read through s with an error text, so it alone decides whether the
// report can be shown.
void RelCaixasScreen::render(AppAsyncSources& s) {
    Consumer* consumer = &s.consumer();
    const CaixasFiltros f = filtrosDe(consumer);
    // The boats are watched through the consumer and not through s, so they don't take part in
    // ready(): when they are loading or have failed, only the boat's name in the subtitle turns
    // into a dash.
    const auto& barcos = consumer->watch(barcosProvider);
    m_frame->setSubtitle(escopoLabel(f.escopo, barcos) + QStringLiteral(" · ") + caixasPeriodoTexto(f));
    // Without a scope the balance is not requested. The filters are already watched, so choosing
    // one runs this function again.
    if (!f.escopo) {
        m_states->showHint(AppGlyph::Wallet, QStringLiteral("Selecione o escopo"),
                           QStringLiteral("Escolha um barco ou Consolidado para ver os saldos."));
        return;
    }
    const auto& resumo = s.watch(relatorioCaixasProvider(f), QStringLiteral("Erro ao carregar caixas"));
    if (!s.ready())
        return;
    const CaixasResumo r = resumo.hasValue() ? resumo.value() : CaixasResumo{};
    // Lines are counted instead of testing the totals for zero, as credits and debits of the same
    // size cancel out in the variation although there were movements.
    if (r.linhas == 0) {
        m_states->showHint(AppGlyph::Wallet, QStringLiteral("Sem saldo ou movimentação"),
                           QStringLiteral("Nenhum movimento no caixa principal para os filtros selecionados."));
        return;
    }
    const AppColorsOf c = AppColorsCtx::col(this);
    const QColor verde = QColor::fromRgba(relnavy::kPositive);
    const QColor rosa = QColor::fromRgba(0xFFFCA5A5);
    const CaixasTotais& t = r.totais;
    m_saldo->setText(fmtBrlSigned(t.saldoAtual));
    // A balance of zero is green. A negative one takes the theme's danger colour, unlike the
    // debits and the variation, which use the fixed pink.
    setTextColor(m_saldo, t.saldoAtual >= 0 ? verde : c.danger());
    m_creditos->setValue(fmtBrlPrefixed(t.entradas), verde);
    m_debitos->setValue(fmtBrlPrefixed(t.saidas), rosa);
    m_variacao->setText(caixasVariacaoTexto(t.variacao));
    setTextColor(m_variacao, t.variacao >= 0 ? verde : rosa);

    // The statement: its own states; a failed read hides it and leaves the balance and the export.
    const auto& movs = consumer->watch(relatorioCaixasMovimentosProvider(f));
    // All four views are hidden first, so the branches need only show their own, and the failed
    // case shows none.
    m_extratoCarregando->hide();
    m_extratoVazio->hide();
    m_tabela->hide();
    m_listaCard->hide();
    // Loading is tested first, so the spinner wins whatever else the state holds, and value() is
    // reached only after the error and missing-value cases are ruled out.
    if (movs.isLoading()) {
        m_extratoMostrado = Extrato::Carregando;
        m_extratoCarregando->show();
    } else if (movs.hasError() || !movs.hasValue()) {
        m_extratoMostrado = Extrato::Nada;
    } else if (movs.value().isEmpty()) {
        m_extratoMostrado = Extrato::Vazio;
        m_extratoVazio->show();
    } else if (AppColorsCtx::isDesktopLight(this)) {
        // A wide light face gets the table; the others get the list built below from the same
        // movements.
        m_extratoMostrado = Extrato::Tabela;
        m_tabela->setRows(movs.value());
        m_tabela->show();
    } else {
        m_extratoMostrado = Extrato::Lista;
        QList<RelLinha> rows;
        for (const CaixaMovimentoRel& m : movs.value()) {
            // The flag sets the label, the tone and, through valorMovimento, the sign. The balance
            // is passed with its sign, without the abs of the table, because its neutral colour
            // says nothing about being negative.
            const bool cr = m.credito;
            const AppColorToken tom = cr ? &AppColorsOf::success : &AppColorsOf::danger;
            rows.append({relCaixasDescricao(m), relCaixasData(m.data),
                         {{cr ? QStringLiteral("Crédito") : QStringLiteral("Débito"), tom, false, 10.5},
                          {valorMovimento(m), tom, true, 13},
                          {QStringLiteral("Saldo ") + fmtBrlPrefixed(m.saldo),
                           &AppColorsOf::textSecondary, false, 10.5}}});
        }
        // The count is taken before std::move hands the rows over; rows must not be read after
        // that.
        m_listaCard->setContagem(QString::number(rows.size()));
        m_lista->setLinhas(std::move(rows));
        m_listaCard->show();
    }
    // The query is built from the same f as the balance, and it is set even when the statement
    // failed or is empty, so the export keeps to the filters shown.
    m_export->setQuery(caixasQuery(f, {{QStringLiteral("origem"), QStringLiteral("principal")},
                                       {QStringLiteral("formato"), QStringLiteral("a4")}}));
    // The content is revealed last, once every label and the statement have been filled for these
    // filters.
    m_states->showData();
}

QString RelCaixasScreen::subtitulo() const {
    return m_frame->scaffold()->subtitle();
}
QString RelCaixasScreen::saldoTexto() const {
    return m_saldo->text();
}
QColor RelCaixasScreen::saldoCor() const {
    // WindowText is the palette role a QLabel paints its text with, so this gives the colour
    // render last set and not the theme's default.
    return m_saldo->palette().color(QPalette::WindowText);
}
QString RelCaixasScreen::creditosTexto() const {
    return m_creditos->value();
}
QString RelCaixasScreen::debitosTexto() const {
    return m_debitos->value();
}
QString RelCaixasScreen::variacaoTexto() const {
    return m_variacao->text();
}

#include "moc_rel_caixas_screen.cpp"
