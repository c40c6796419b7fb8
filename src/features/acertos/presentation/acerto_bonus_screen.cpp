/*
 * Shows the bonus of one boat's settlement and prepares the data of the matching PDF.
 * bonusTelaProvider finds the settlement, computes its bonus and tells whether the inputs have
 * answered; preencher() watches that result and chooses between a message and the cards.
 * construir() creates the widgets hidden, so it has to run before preencher(), which finds the
 * data rows by the object names given there. For a closed settlement the stored figures take
 * precedence over the computed ones, on screen and in bonusMestrePdfData().
 */
#include "features/acertos/presentation/acerto_bonus_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "design/tokens/app_fixed_colors.h"
#include "features/acertos/data/acerto_bonus.h"
#include "features/acertos/data/acerto_bonus_snapshot.h"
#include "features/acertos/data/acerto_leitor_holders.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "features/acertos/data/acerto_pdf_data.h"
#include "features/acertos/documents/acerto_documentos.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace acerto_pecas;

namespace {

// A card's row by its object name.
QWidget* linhaDoCartao(QWidget* card, const char* nome) {
    // The search is recursive and gives null for an unknown name, so the names used in preencher()
    // and preencherCalculo() must match those construir() passes to cartaoDeLinhas().
    return card->findChild<QWidget*>(QLatin1String(nome));
}

struct BonusTela {
    Acerto acerto;
    BonusMestreCalculo calculo;
    // The time at which the provider computed the figures; the PDF data is dated with it rather
    // than with the time of the fill.
    QDateTime agora;
    // A closed settlement's stored bonus, when it kept one: its figures take the place of the computed ones.
    std::optional<BonusMestreSnapshot> snapshot;
};

// The settlement and its bonus, with whether every input they were computed from has answered: an input
// still loading or failed reads as empty (a trip's statement as a profit of 0), so the figures are only
// shown once they are all in.
struct BonusLeitura {
    // Empty when no settlement was found for the key. That means "none" only once prontas is true,
    // since before that the settlement itself may still be loading.
    std::optional<BonusTela> tela;
    bool prontas = false;
    QList<AcertoEntradaFalha> falhas;
};

const ProviderFamily<BonusLeitura, QString> bonusTelaProvider{
    "bonusTelaProvider", [](Ref ref, QString chave) {
        // The key packs three fields separated by the character 0x1f. value() gives an empty
        // string for a missing field, where indexing would go out of range.
        const QStringList p = chave.split(QChar(0x1f));
        AcertoLeitorHolders leitor(ref);
        BonusLeitura l;
        const std::optional<Acerto> a =
            acertoSelecionadoCalculado(leitor, p.value(0), p.value(1), p.value(2));
        QStringList viagemIds;
        if (a) {
            std::optional<BonusMestreSnapshot> snapshot;
            // A snapshot counts only on a closed settlement. One left on an open settlement is
            // ignored, and the computed figures are shown.
            if (a->status == EstadoAcerto::Fechado && !a->bonusMestreSnapshot.isEmpty())
                snapshot = lerBonusMestreSnapshot(a->bonusMestreSnapshot);
            // The bonus is computed even for a closed settlement, because its result fills in
            // whatever figure the snapshot lacks.
            l.tela = BonusTela{*a, bonusMestreCalculado(leitor, *a, p.value(2)), leitor.agora(), snapshot};
            for (const AcertoViagem& v : a->viagens)
                viagemIds.append(v.id);
        }
        // Asked last because the trips whose inputs matter are known only once the settlement has
        // been found; without a settlement the list of ids is empty.
        l.prontas = leitor.respondido(viagemIds);
        l.falhas = leitor.falhas(viagemIds);
        return l;
    }};

// The configured bands' rows, the reached one marked; a band reached or left is a new row.
void preencherFaixas(AppKeyedRows& rows, const AppColorsOf& c, const QList<QPair<QString, bool>>& linhas,
                     qreal dpr) {
    rows.begin();
    for (int i = 0; i < linhas.size(); ++i) {
        const bool atingida = linhas[i].second;
        // The state is part of the key: the third band is "2" while not reached and "2/atingida"
        // once reached. The two kinds of row differ in their widgets, so one must not be reused
        // for the other; the icon lookup below relies on this.
        const QString chave = QString::number(i) + (atingida ? QStringLiteral("/atingida") : QString());
        // Each divider belongs to the band below it and the first band has none, so three bands
        // get two dividers.
        if (i > 0)
            rows.row(QStringLiteral("divisor/") + chave, [] { return new AppDivider; });
        // The builder only lays out the parts. Text and colours are set after it on each pass, so
        // that a row kept from an earlier pass also follows new labels and a changed theme.
        QWidget* row = rows.row(chave, [&] {
            auto* w = new QWidget;
            w->setObjectName(atingida ? QStringLiteral("faixaAtingida") : QStringLiteral("faixa"));
            // Lets the style sheet set below paint the background of this plain widget.
            w->setAttribute(Qt::WA_StyledBackground);
            auto* h = new QHBoxLayout(w);
            h->setContentsMargins(8, 6, 8, 6);
            if (atingida) {
                auto* icone = new QLabel;
                icone->setObjectName(QStringLiteral("icone"));
                h->addWidget(icone);
            }
            auto* rotulo =
                texto(QString(), c.textPrimary(), 10, atingida ? int(QFont::Bold) : int(QFont::Normal));
            rotulo->setObjectName(QStringLiteral("rotulo"));
            h->addWidget(rotulo, 1);
            return w;
        });
        if (atingida) {
            const QString estilo = QStringLiteral("#faixaAtingida { background: %1; border-radius: 8px; }")
                                       .arg(c.successSurface().name());
            // Setting a style sheet makes Qt restyle the widget and its children even if the text
            // is the same, so an unchanged one is skipped.
            if (row->styleSheet() != estilo)
                row->setStyleSheet(estilo);
            // Drawn again on each pass, since both the theme colour and the device pixel ratio may
            // have changed.
            row->findChild<QLabel*>(QStringLiteral("icone"))
                ->setPixmap(tintedPixmap(appIcon(AppGlyph::Check), 14, c.success(), dpr));
        }
        auto* rotulo = row->findChild<QLabel*>(QStringLiteral("rotulo"));
        rotulo->setText(linhas[i].first);
        pintar(rotulo, atingida ? c.success() : c.textPrimary());
    }
    rows.end();
}

// A card of data rows named `nomes`, a divider between each two, filled by preencherDataRow().
QWidget* cartaoDeLinhas(const AppColorsOf& c, const QString& titulo, const QString& nome,
                        std::initializer_list<const char*> nomes, QVBoxLayout** layout) {
    // The card's inner layout is handed back through the out parameter, so that the caller can
    // append to the card after its rows, as construir() does with the bonus bar.
    QWidget* card = cartao(titulo, layout);
    card->setObjectName(nome);
    bool primeira = true;
    for (const char* n : nomes) {
        // The divider goes in before each row but the first, so the card neither starts nor ends
        // with one.
        if (!primeira)
            (*layout)->addWidget(new AppDivider);
        primeira = false;
        (*layout)->addWidget(dataRow(c, QString(), QString(), c.textPrimary(), QLatin1String(n)));
    }
    return card;
}

} // namespace

// Gathers the figures for the bonus document. A closed settlement is printed from its stored bonus
// and calc is not used; an open one becomes a preview, where the bonus and the profit come from
// calc while the shares, withdrawals and advances are still taken from the settlement.
AcertoPdfData bonusMestrePdfData(const Acerto& a, const BonusMestreCalculo& calc, const QString& barcoNome,
                                 const QDateTime& agora) {
    const bool fechado = a.status == EstadoAcerto::Fechado;
    AcertoPdfData p;
    p.tipo = AcertoPdfTipo::bonusMestre;
    p.barcoNome = barcoNome;
    p.periodo = a.periodo;
    p.numero = 0;
    p.dataInicio = _dataInicioExibicaoPdf(a, agora);
    p.dataFim = a.dataFim;
    p.fechadoEm = a.dataFechamento;
    p.lucro = a.lucroBrutoSnapshot;
    p.qtdViagens = int(a.viagens.size());
    // At least one month is printed: 0 becomes 1, and 3 stays 3.
    p.mesesAcerto = std::max(1, a.mesesAcerto);
    p.pctDono = a.pctDonoSnapshot;
    p.pctTripulacao = a.pctTripulacaoSnapshot;
    p.valorDonoBruto = a.valorDonoBrutoSnapshot;
    p.totalRetiradas = a.totalRetiradasDonoSnapshot;
    p.valorDonoLiquido = a.valorDonoLiquidoSnapshot;
    p.valorTripulacao = a.valorTripulacaoSnapshot;
    p.totalVales = a.totalValesSnapshot;
    p.saldoTripulacao = a.saldoTripulacaoSnapshot;
    if (fechado) {
        p.bonusMestreValor = a.bonusMestreValor;
        p.bonusMestrePartes = a.bonusMestrePartes;
        p.bonusMestreSnapshot = a.bonusMestreSnapshot;
    } else {
        // A preview prints the bonus the screen shows, computed now, and the profit it was computed on.
        p.bonusMestreValor = calc.valorBonus;
        p.bonusMestrePartes = calc.partesBonus;
        // The computed bonus is packed into the same field that a closed settlement fills with its
        // stored snapshot, so both cases hand on their details in one place.
        p.bonusMestreSnapshot = bonusMestreSnapshot(calc);
        p.lucro = calc.lucroAcerto;
    }
    p.isPrevia = !fechado;
    return p;
}

// The back action keeps a reference to the router, which therefore must outlive the screen. The
// first render() is called from this body because, while the base constructor runs, virtual calls
// do not yet reach this class.
AcertoBonusScreen::AcertoBonusScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AcertoScreenBase(
          container, router, QStringLiteral("AcertoBonusScreen"), QStringLiteral("Bônus do Mestre"),
          [&router] { router.go(QStringLiteral("/home")); }, parent) {
    render();
}

// Long on purpose: the screen's cards in the order they show, each built once with its fixed texts.
void AcertoBonusScreen::construir(QVBoxLayout* corpo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_semBarco = mensagemCentral(c, QStringLiteral("Selecione um barco cadastrado."));
    corpo->addWidget(m_semBarco);
    m_semAcerto = mensagemCentral(c, QStringLiteral("Nenhum acerto encontrado para este barco."));
    corpo->addWidget(m_semAcerto);

    // Built without texts; preencher() finds the title, value and subtitle labels by name and
    // fills them.
    m_resumo = navyCard(QString(), QString(), branco(65), QString());
    m_resumo->setObjectName(QStringLiteral("resumo"));
    corpo->addWidget(m_resumo);

    // What the bonus is measured on: the settlement's profit over its months.
    QVBoxLayout* l = nullptr;
    // The three names are the keys by which preencher() finds the rows. The pointer l is
    // overwritten by each card built below, so anything added through it lands in the latest card.
    m_base = cartaoDeLinhas(c, QStringLiteral("Cálculo base"), QStringLiteral("base"),
                            {"lucro", "meses", "lucroMensal"}, &l);
    corpo->addWidget(m_base);
    m_faixas = cartao(QStringLiteral("Faixas configuradas"), &l);
    m_faixas->setObjectName(QStringLiteral("faixas"));
    m_linhasFaixas = linhasDoCartao(l, QStringLiteral("linhasFaixas"));
    corpo->addWidget(m_faixas);

    // How the bonus comes out: the shares with the bonus ones and the value of a share.
    m_calculo = cartaoDeLinhas(c, QStringLiteral("Cálculo do bônus"), QStringLiteral("calculoBonus"),
                               {"partesBase", "partesBonus", "partesTotal", "valorParte"}, &l);
    QVBoxLayout* n = nullptr;
    QWidget* barra = navyBox(&n);
    barra->setObjectName(QStringLiteral("bonusAPagar"));
    auto* h = new QHBoxLayout;
    h->addWidget(texto(QStringLiteral("BONUS A PAGAR"), appFixed(AppFixed::kWhite), 10, QFont::Bold), 1);
    m_valorBonus = texto(QString(), verdeClaro(), 11, QFont::Bold);
    m_valorBonus->setObjectName(QStringLiteral("valor"));
    h->addWidget(m_valorBonus);
    n->addLayout(h);
    // At this point l is the layout of the calculation card, so the bar with the amount to pay
    // becomes its last element and is hidden along with it.
    l->addWidget(barra);
    corpo->addWidget(m_calculo);
    m_semBonus = caixa(c, Caixa::Info, QString(), QStringLiteral("semBonus"));
    corpo->addWidget(m_semBonus);

    // The bonus document: opened or shared as the settlement's other documents are, with the figures on
    // screen when the button is pressed.
    const BotoesDocumento botoes = botoesDocumento(this, m_container, c, m_documento);
    m_pdf = botoes.pdf;
    m_compartilhar = botoes.compartilhar;
    m_botoes = botoes.linha;
    corpo->addWidget(m_botoes);
    m_voltar = botaoVoltarInicio(this, m_router);
    corpo->addWidget(m_voltar);
    // Hidden until preencher() knows which state applies; otherwise empty cards and both messages
    // could show together.
    for (QWidget* w :
         {m_semBarco, m_semAcerto, m_resumo, m_base, m_faixas, m_calculo, m_semBonus, m_botoes, m_voltar})
        w->hide();
}

// Puts the screen into one of four states: no boat, inputs still out, no settlement, or the cards.
// Each pass sets the visibility of the widgets anew, so it can follow any earlier state.
void AcertoBonusScreen::preencher() {
    const AppColorsOf c = AppColorsCtx::col(this);
    // The general titles go in first, so that an early return does not leave the period and boat
    // of a settlement shown before.
    setTitulos(QStringLiteral("Bônus do Mestre"), QStringLiteral("Detalhe do bônus"));
    const std::optional<Barco> barco = barcoDaTela();
    // A missing boat is reported only once the sources are ready; until then it may just not have
    // loaded.
    m_semBarco->setVisible(fontes().ready() && !barco);
    pintarMensagem(m_semBarco, c);
    std::optional<BonusTela> t;
    bool pronto = false;
    if (barco && fontesProntas(nullptr, barco->id)) {
        const QString id = m_container.read(bonusAcertoIdProvider);
        const BonusLeitura& l =
            consumer().watch(bonusTelaProvider(chaveAcertoSelecionado(id, barco->id, barco->nome)));
        // Neither a partial bonus nor "no settlement" is shown while an input of the calculation is out.
        pronto = figurasProntas(l.prontas, l.falhas);
        // Copied out of the watched result, because l ends with this block while the figures are
        // needed to the end of the method.
        if (pronto)
            t = l.tela;
    }
    m_semAcerto->setVisible(pronto && !t);
    pintarMensagem(m_semAcerto, c);
    for (QWidget* w : {m_resumo, m_base, m_faixas, m_botoes})
        w->setVisible(t.has_value());
    m_voltar->setVisible(t && estreita());
    // With no settlement to show, the two parts that preencherCalculo() would switch between are
    // both hidden here, as that method is not reached.
    if (!t) {
        m_calculo->hide();
        m_semBonus->hide();
        return;
    }
    // From here on barco is set too, since t is filled only inside the branch that requires a
    // boat.
    const Acerto& a = t->acerto;
    const BonusMestreCalculo& calc = t->calculo;
    setTitulos(QStringLiteral("Bônus do Mestre"), a.periodo + QStringLiteral(" · ") + barco->nome);

    const bool fechado = a.status == EstadoAcerto::Fechado;
    // Without a stored bonus every figure is the computed one.
    const BonusMestreSnapshot snap = t->snapshot.value_or(BonusMestreSnapshot{});
    // The closing amount comes from the settlement itself, not from the snapshot, so it holds even
    // when a closed settlement kept no snapshot.
    const Dinheiro valor = fechado ? a.bonusMestreValor : calc.valorBonus;
    const bool temBonus = valor > Dinheiro();
    // Each figure falls back on its own: a snapshot with a profit but no months shows the stored
    // profit beside the computed months.
    const Dinheiro lucro = snap.lucroAcerto.value_or(calc.lucroAcerto);
    const int meses = snap.meses.value_or(calc.mesesAcerto);
    const Dinheiro lucroMensal = snap.lucroMensal.value_or(calc.lucroMensal);
    // Stays empty when neither the snapshot nor the calculation names a band.
    const QString faixaNome =
        snap.faixaLabel.value_or(calc.faixaAtingida ? calc.faixaAtingida->label() : QString());

    m_resumo->findChild<QLabel*>(QStringLiteral("navyTitulo"))
        ->setText(QStringLiteral("Bônus a pagar · ") + a.periodo);
    auto* resumoValor = m_resumo->findChild<QLabel*>(QStringLiteral("navyValor"));
    // A bonus of zero or less counts as no bonus: the value becomes a dash and the subtitle gives
    // the reason instead of the band's name.
    resumoValor->setText(temBonus ? fmtBrlPrefixed(valor) : QStringLiteral("—"));
    pintar(resumoValor, temBonus ? verdeClaro() : branco(65));
    auto* subtitulo = m_resumo->findChild<QLabel*>(QStringLiteral("navySubtitulo"));
    subtitulo->setText(temBonus ? QStringLiteral("Meta atingida: ") + faixaNome
                                : QStringLiteral("Lucro mensal abaixo da menor faixa de bônus"));
    subtitulo->show();

    preencherDataRow(linhaDoCartao(m_base, "lucro"), c, QStringLiteral("Lucro do acerto"),
                     fmtBrlPrefixed(lucro), corValor(c, lucro));
    // Only 1 takes the singular: 1 gives "1 mês", 3 gives "3 meses" and 0 gives "0 meses".
    preencherDataRow(linhaDoCartao(m_base, "meses"), c, QStringLiteral("Meses do acerto"),
                     meses == 1 ? QStringLiteral("1 mês") : QStringLiteral("%1 meses").arg(meses),
                     c.textPrimary());
    preencherDataRow(linhaDoCartao(m_base, "lucroMensal"), c, QStringLiteral("Lucro mensal médio"),
                     fmtBrlPrefixed(lucroMensal), lucroMensal >= Dinheiro() ? c.primary() : c.danger());

    preencherFaixasDoBonus(c, snap, calc);

    // The amount and the monthly profit are passed on as resolved above, so this card cannot
    // disagree with the summary and the base card about them.
    preencherCalculo(c, snap, calc, valor, lucroMensal);

    // The buttons were given m_documento in construir(), so its fields are updated in place.
    // Replacing the object here would leave them with the old figures.
    m_documento->doc = bonusMestrePdfData(a, calc, barco->nome, t->agora);
    m_documento->nomeArquivo =
        nomeArquivoDocumentoAcerto(AcertoDocumentoTipo::BonusMestre, false, barco->nome);
    m_documento->assunto =
        QStringLiteral("Bônus do Mestre ") + a.periodo + QStringLiteral(" - ") + barco->nome;
    for (AppAsyncActionButton* b : {m_pdf, m_compartilhar})
        pintarContorno(b, c);
}

// Takes the bands from the snapshot if it has any, so a closed settlement keeps the bands and the
// mark it was closed with even if the configuration has since changed; otherwise the computed ones
// are used.
void AcertoBonusScreen::preencherFaixasDoBonus(const AppColorsOf& c, const BonusMestreSnapshot& snap,
                                               const BonusMestreCalculo& calc) {
    QList<QPair<QString, bool>> faixas;
    if (!snap.faixas.isEmpty()) {
        for (const BonusMestreSnapshot::Faixa& o : snap.faixas)
            faixas.append({o.rotulo, o.atingida});
    } else {
        // The index counts only when a band was reached at all. With an index of 1 and a reached
        // band, the second row is marked; without a reached band none is.
        for (int i = 0; i < calc.faixas.size(); ++i)
            faixas.append({calc.faixas[i].label(), calc.faixaAtingida && calc.indiceFaixaAtingida == i});
    }
    // Created on the first fill and then kept, since the row keys only help if the same object
    // sees successive passes. The cast requires the container from construir() to have a box
    // layout.
    if (!m_faixasRows)
        m_faixasRows = std::make_unique<AppKeyedRows>(static_cast<QBoxLayout*>(m_linhasFaixas->layout()));
    preencherFaixas(*m_faixasRows, c, faixas, devicePixelRatioF());
}

// Fills either the calculation card or the note that no band was reached, depending on whether
// there is an amount to pay. The rows of the card are left as they were when there is none, as the
// card is then hidden.
void AcertoBonusScreen::preencherCalculo(const AppColorsOf& c, const BonusMestreSnapshot& snap,
                                         const BonusMestreCalculo& calc, const Dinheiro& valor,
                                         const Dinheiro& lucroMensal) {
    const bool temBonus = valor > Dinheiro();
    if (temBonus) {
        const Dinheiro valorParte = snap.valorParte.value_or(calc.valorParte);
        preencherDataRow(linhaDoCartao(m_calculo, "partesBase"), c,
                         QStringLiteral("Partes base (tripulação)"),
                         fmtPartesAcerto(snap.partesBase.value_or(calc.partesBase)), c.textPrimary());
        preencherDataRow(linhaDoCartao(m_calculo, "partesBonus"), c, QStringLiteral("Partes bônus"),
                         QStringLiteral("+") + fmtPartesAcerto(snap.partesBonus.value_or(calc.partesBonus)),
                         c.success());
        // The total is taken as stored or computed, not added up from the two rows above.
        preencherDataRow(linhaDoCartao(m_calculo, "partesTotal"), c, QStringLiteral("Total partes c/ bônus"),
                         fmtPartesAcerto(snap.partesTotal.value_or(calc.partesTotal)), c.textPrimary());
        preencherDataRow(linhaDoCartao(m_calculo, "valorParte"), c, QStringLiteral("Valor por parte"),
                         fmtBrlPrefixed(valorParte), valorParte >= Dinheiro() ? c.primary() : c.danger());
        m_valorBonus->setText(fmtBrlPrefixed(valor));
    } else {
        pintarCaixa(m_semBonus, c, Caixa::Info,
                    QStringLiteral("O lucro mensal médio de ") + fmtBrlPrefixed(lucroMensal) +
                        QStringLiteral(" não atingiu nenhuma faixa de bônus."));
    }
    // The two are exact opposites, so one of them is visible after each call.
    m_calculo->setVisible(temBonus);
    m_semBonus->setVisible(!temBonus);
}

#include "moc_acerto_bonus_screen.cpp"
