/*
 * Computes a boat's 14th salary for the year, shows it as cards and turns the same calculation
 * into a document to open or share. The provider joins the boat's crew with the reader's
 * statements and reports whether those have answered; the screen draws no figure before that.
 * construir() creates the widgets once, hidden, and preencher() shows, hides and refills them, so
 * it needs construir() to have run. Its last step writes the document into an object shared with
 * the buttons, which keeps what they send equal to what is on screen.
 */
#include "features/acertos/presentation/decimo_quarto_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "features/acertos/data/acerto_leitor_holders.h"
#include "features/acertos/documents/acerto_documentos.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_icons.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace acerto_pecas;

const ProviderFamily<DecimoQuartoLeitura, QString> decimoQuartoProvider{
    "decimoQuartoProvider", [](Ref ref, QString chave) {
        // The key comes from chaveAcertoBarco(): the boat's id at index 0 and its name at index 1,
        // split on the separator used there.
        const QStringList p = chave.split(QChar(0x1f));
        // The screen waits for the crew through its section; after a failed reload the crew read before
        // still counts, as the rest of the screen keeps what it read.
        const auto& pescadores = ref.watch(pescadoresPorBarcoProvider(p.value(0)));
        const QList<PescadorItem> lista = pescadores.valueOr(QList<PescadorItem>{});
        AcertoLeitorHolders leitor(ref);
        DecimoQuartoLeitura l;
        l.calculo = decimoQuartoCalculado(leitor, lista, p.value(0), p.value(1));
        // Every statement read goes into the owner's accumulated profit.
        const QStringList viagemIds = leitor.viagensComDre();
        l.prontas = leitor.respondido(viagemIds);
        // Filled whether or not prontas holds, because preencher() hands both to figurasProntas().
        l.falhas = leitor.falhas(viagemIds);
        return l;
    }};

AcertoPdfData decimoQuartoPdfData(const QString& barcoNome, const DecimoQuartoCalculo& d) {
    AcertoPdfData p;
    p.tipo = AcertoPdfTipo::bonusDecimo;
    p.barcoNome = barcoNome;
    p.periodo = QString::number(d.ano);
    p.numero = 0;
    // The bounds are the full calendar year however many months have passed: for 2024 they are
    // "2024-01-01" and "2024-12-31". The months counted so far travel apart, in mesesAcerto.
    p.dataInicio = QString::number(d.ano) + QStringLiteral("-01-01");
    p.dataFim = QString::number(d.ano) + QStringLiteral("-12-31");
    p.qtdViagens = d.viagensConsideradas;
    p.mesesAcerto = d.mesesPassados;
    p.pctDono = d.pctDono;
    // Derived from the owner's percentage so that the two add up to 100: an owner at 60 leaves the
    // crew 40.
    p.pctTripulacao = 100 - d.pctDono;
    p.bonusDecimoValor = d.totalAPagar;
    p.bonusDecimoSnapshot = decimoQuartoSnapshot(d);
    p.isPrevia = true;
    return p;
}

// Amounts go in as plain numbers through valor(), not as formatted texts. A boat without crew
// still gets the "pescadores" key, with an empty array.
QJsonObject decimoQuartoSnapshot(const DecimoQuartoCalculo& d) {
    QJsonArray pescadores;
    for (const DecimoQuartoPescadorCalculo& p : d.pescadores)
        pescadores.append(QJsonObject{{QStringLiteral("nome"), p.nome},
                                      {QStringLiteral("funcao"), p.funcao},
                                      {QStringLiteral("salario"), p.salario.valor()},
                                      {QStringLiteral("valor"), p.aPagar.valor()}});
    return QJsonObject{{QStringLiteral("meta_anual"), d.metaAnual.valor()},
                       {QStringLiteral("pct_dono"), d.pctDono},
                       {QStringLiteral("meses_passados"), d.mesesPassados},
                       {QStringLiteral("meta_proporcional"), d.metaProporcional.valor()},
                       {QStringLiteral("parte_dono_acumulada"), d.acumulado.valor()},
                       {QStringLiteral("dentro_da_meta"), d.dentroDaMeta},
                       {QStringLiteral("diferenca_meta"), d.diferenca.valor()},
                       {QStringLiteral("pescadores"), pescadores}};
}

// The back action keeps a reference to the router, so the router must outlive the screen.
DecimoQuartoScreen::DecimoQuartoScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AcertoScreenBase(
          container, router, QStringLiteral("DecimoQuartoScreen"), QStringLiteral("14º Salário"),
          [&router] { router.go(QStringLiteral("/home")); }, parent) {
    // Virtual calls made while the base is being constructed do not reach this class's overrides,
    // so the first render starts here, once m_documento and the other members exist.
    render();
}

// Long on purpose: the screen's cards in the order they show, each built once with its fixed texts.
void DecimoQuartoScreen::construir(QVBoxLayout* corpo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_semBarco = mensagemCentral(c, QStringLiteral("Cadastre um barco para acompanhar o 14º salário."));
    corpo->addWidget(m_semBarco);

    // The card starts with empty texts. preencher() finds its labels by the names navyTitulo,
    // navyValor and navySubtitulo and uses them without a null check, so the card has to keep
    // those names.
    m_resumo = navyCard(QString(), QString(), branco(65), QString());
    m_resumo->setObjectName(QStringLiteral("resumo"));
    corpo->addWidget(m_resumo);

    QVBoxLayout* l = nullptr;
    m_meta = cartao(QStringLiteral("Acompanhamento da meta"), &l);
    m_meta->setObjectName(QStringLiteral("meta"));
    // These object names are how preencher() finds the rows again, so a rename has to be made in
    // both places. The last row gets a divider too, which sets it apart from the situation line
    // below.
    for (const char* nome : {"metaAnual", "acumulado", "metaProporcional"}) {
        l->addWidget(dataRow(c, QString(), QString(), c.textPrimary(), QLatin1String(nome)));
        l->addWidget(new AppDivider);
    }
    auto* situacao = new QWidget;
    situacao->setObjectName(QStringLiteral("situacao"));
    auto* sh = new QHBoxLayout(situacao);
    sh->setContentsMargins(0, 6, 0, 6);
    m_situacaoIcone = new QLabel;
    sh->addWidget(m_situacaoIcone);
    m_situacaoTexto = texto(QString(), c.textPrimary(), 10, QFont::DemiBold);
    m_situacaoTexto->setObjectName(QStringLiteral("texto"));
    sh->addWidget(m_situacaoTexto, 1);
    l->addWidget(situacao);
    corpo->addWidget(m_meta);

    QVBoxLayout* p = nullptr;
    m_pescadores = cartao(QString(), &p);
    m_pescadores->setObjectName(QStringLiteral("pescadores"));
    auto* cab = new QHBoxLayout;
    m_pescadoresTitulo = texto(QString(), c.textSecondary(), 9, QFont::Bold);
    cab->addWidget(m_pescadoresTitulo, 1);
    m_pescadores14 = texto(QStringLiteral("14º"), c.textSecondary(), 9, QFont::Bold);
    cab->addWidget(m_pescadores14);
    p->addLayout(cab);
    m_semPescadores = texto(QStringLiteral("Nenhum pescador alocado."), c.textSecondary(), 10);
    m_semPescadores->setObjectName(QStringLiteral("semPescadores"));
    p->addWidget(m_semPescadores);
    // Only the container is made here; the rows depend on the crew and are added by
    // preencherPescadores().
    m_linhas = linhasDoCartao(p, QStringLiteral("linhasPescadores"));
    corpo->addWidget(m_pescadores);

    m_notaAbaixo = caixa(c, Caixa::Aviso,
                         QStringLiteral("Este é o acompanhamento anual. O lucro do dono acumulado ainda está "
                                        "abaixo da meta proporcional."),
                         QStringLiteral("notaAbaixo"));
    corpo->addWidget(m_notaAbaixo);

    // The buttons send what the screen shows when they are pressed.
    const BotoesDocumento botoes = botoesDocumento(this, m_container, c, m_documento);
    m_pdf = botoes.pdf;
    m_compartilhar = botoes.compartilhar;
    m_botoes = botoes.linha;
    corpo->addWidget(m_botoes);
    m_voltar = botaoVoltarInicio(this, m_router);
    corpo->addWidget(m_voltar);
    // Everything starts hidden, so no blank card can show before preencher() has decided what
    // applies.
    for (QWidget* w : {m_semBarco, m_resumo, m_meta, m_pescadores, m_notaAbaixo, m_botoes, m_voltar})
        w->hide();
}

// The screen's cards in the order they show; the figures come from the data layer.
void DecimoQuartoScreen::preencher() {
    const AppColorsOf c = AppColorsCtx::col(this);
    // Placeholder titles: the early return below leaves them standing, and the year and boat
    // replace them once there are figures.
    setTitulos(QStringLiteral("14º Salário"), QStringLiteral("Sem barco selecionado"));
    const std::optional<Barco> barco = barcoDaTela();
    bool pronto = barco && fontesProntas(nullptr, barco->id);
    // The crew's salaries are part of every figure: none is shown from an empty crew while it loads.
    if (barco)
        fontes().watch(pescadoresPorBarcoProvider(barco->id));
    // Asked again because the crew was added to the sources after fontesProntas() gave its answer.
    // Without a boat the result stays false even when the sources are ready.
    pronto = pronto && fontes().ready();
    // The message waits for the sources, so a boat is not reported as missing while they are still
    // loading.
    m_semBarco->setVisible(fontes().ready() && !barco);
    pintarMensagem(m_semBarco, c);
    std::optional<DecimoQuartoCalculo> calculo;
    // The calculation is watched only from here on, so none is requested without a boat or before
    // its sources are ready. It is copied into calculo because the reference to the reading ends
    // with this block.
    if (pronto) {
        const DecimoQuartoLeitura& l =
            consumer().watch(decimoQuartoProvider(chaveAcertoBarco(barco->id, barco->nome)));
        // No total of part of the year's trips: the figures show once each of their inputs has answered.
        pronto = figurasProntas(l.prontas, l.falhas);
        if (pronto)
            calculo = l.calculo;
    }
    for (QWidget* w : {m_resumo, m_meta, m_pescadores, m_botoes})
        w->setVisible(pronto);
    m_voltar->setVisible(pronto && estreita());
    // The note is not in the loop above because it depends on the figures, not just on their being
    // ready. It has to be hidden here, or it would stay on screen from an earlier pass.
    if (!pronto) {
        m_notaAbaixo->hide();
        return;
    }
    // calculo holds a value here: pronto stays true past the return only when the block above has
    // filled it.
    const DecimoQuartoCalculo& d = *calculo;
    setTitulos(QStringLiteral("14º Salário"), QStringLiteral("%1 · ").arg(d.ano) + d.nomeBarco);

    // Whether a goal exists is tested first, so a boat without one is told just that, whatever
    // dentroDaMeta holds.
    const QString status =
        d.ativo ? (d.dentroDaMeta ? QStringLiteral("Dentro da meta — 14º será pago")
                                  : QStringLiteral("Lucro do dono abaixo da meta proporcional"))
                : QStringLiteral("Nenhuma meta configurada para ") + d.nomeBarco;
    auto* titulo = m_resumo->findChild<QLabel*>(QStringLiteral("navyTitulo"));
    auto* valor = m_resumo->findChild<QLabel*>(QStringLiteral("navyValor"));
    auto* subtitulo = m_resumo->findChild<QLabel*>(QStringLiteral("navySubtitulo"));
    titulo->setText(QStringLiteral("14º a pagar · %1").arg(d.ano));
    valor->setText(d.ativo ? fmtBrlPrefixed(d.totalAPagar) : QStringLiteral("—"));
    // The colour follows the amount and not the goal, so an active goal with nothing to pay shows
    // its zero in the muted white.
    pintar(valor, d.totalAPagar > Dinheiro() ? verdeClaro() : branco(65));
    subtitulo->setText(status);
    subtitulo->setVisible(!status.isEmpty());

    preencherDataRow(m_meta->findChild<QWidget*>(QStringLiteral("metaAnual")), c,
                     QStringLiteral("Meta anual da parte do dono"), fmtBrlPrefixed(d.metaAnual),
                     c.textPrimary());
    // The percentage goes through fmtPctAcerto(), so 50 reads "(50%)" and 33.333 reads "(33,3%)".
    preencherDataRow(m_meta->findChild<QWidget*>(QStringLiteral("acumulado")), c,
                     QStringLiteral("Lucro do dono acumulado (") + fmtPctAcerto(d.pctDono) +
                         QStringLiteral("%)"),
                     fmtBrlPrefixed(d.acumulado), corValor(c, d.acumulado));
    preencherDataRow(m_meta->findChild<QWidget*>(QStringLiteral("metaProporcional")), c,
                     QStringLiteral("Meta proporcional (%1 meses)").arg(d.mesesPassados),
                     fmtBrlPrefixed(d.metaProporcional), c.textPrimary());
    const QColor corSituacao = d.dentroDaMeta ? c.success() : c.warning();
    // A pixmap keeps the colour and pixel ratio it was drawn with, so the icon is made again on
    // each pass to follow the situation, the theme and the display.
    m_situacaoIcone->setPixmap(tintedPixmap(appIcon(d.dentroDaMeta ? AppGlyph::Check : AppGlyph::Info), 16,
                                            corSituacao, devicePixelRatioF()));
    m_situacaoTexto->setText(d.dentroDaMeta ? QStringLiteral("Dentro da meta")
                                            : QStringLiteral("Abaixo da meta"));
    pintar(m_situacaoTexto, corSituacao);

    preencherPescadores(c, d);

    // Both tests are needed: without a configured goal there is nothing to be below.
    m_notaAbaixo->setVisible(d.ativo && !d.dentroDaMeta);
    // The painting call takes the text along with the colours. It repeats the one given in
    // construir(), so a change of wording has to go in both.
    pintarCaixa(m_notaAbaixo, c, Caixa::Aviso,
                QStringLiteral("Este é o acompanhamento anual. O lucro do dono acumulado ainda está "
                               "abaixo da meta proporcional."));

    // The fields are changed in place because the buttons were given this same object when they
    // were built; pointing m_documento at a new one could leave them sending the old figures.
    m_documento->doc = decimoQuartoPdfData(barco->nome, d);
    // The name is asked for without the preview mark: for "Boa Vista" it is
    // "bonus_14_Boa_Vista.pdf".
    m_documento->nomeArquivo =
        nomeArquivoDocumentoAcerto(AcertoDocumentoTipo::BonusDecimo, false, barco->nome);
    m_documento->assunto = QStringLiteral("14º Salário %1 - ").arg(d.ano) + barco->nome;
    // The buttons are kept from pass to pass, so their colours are set again here like those of
    // the labels.
    for (AppAsyncActionButton* b : {m_pdf, m_compartilhar})
        pintarContorno(b, c);
}

// Fills the crew card from the calculation, keeping row widgets by key between passes. The heading
// labels are repainted each time because they outlive a change of theme.
void DecimoQuartoScreen::preencherPescadores(const AppColorsOf& c, const DecimoQuartoCalculo& d) {
    m_pescadoresTitulo->setText(QStringLiteral("Pescadores · ") + d.nomeBarco);
    pintar(m_pescadoresTitulo, c.textSecondary());
    pintar(m_pescadores14, c.textSecondary());
    pintar(m_semPescadores, c.textSecondary());
    m_semPescadores->setVisible(d.pescadores.isEmpty());
    m_linhas->setVisible(!d.pescadores.isEmpty());
    // Made on the first fill, when the container and its layout exist, and then kept, since it is
    // what knows the rows of the earlier passes. The cast relies on that layout being a box
    // layout.
    if (!m_linhasRows)
        m_linhasRows = std::make_unique<AppKeyedRows>(static_cast<QBoxLayout*>(m_linhas->layout()));
    m_linhasRows->begin();
    for (int i = 0; i < d.pescadores.size(); ++i) {
        const DecimoQuartoPescadorCalculo& pc = d.pescadores[i];
        // The key is the place in the list and not the name, so two crew members with the same
        // name get separate rows. When the order changes, the rows stay where they are and their
        // texts are replaced.
        const QString chave = QString::number(i);
        // Dividers have a prefix so their keys cannot meet those of the rows. Three crew members
        // give 0, divisor/1, 1, divisor/2, 2, with no divider above the first.
        if (i > 0)
            m_linhasRows->row(QStringLiteral("divisor/") + chave, [] { return new AppDivider; });
        // Builds only the structure, with empty labels. The names set inside are the ones looked
        // up right after, without a null check.
        QWidget* row = m_linhasRows->row(chave, [&c] {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("pescador"));
            auto* h = new QHBoxLayout(w);
            h->setContentsMargins(0, 6, 0, 6);
            auto* esq = new QVBoxLayout;
            auto* nome = texto(QString(), c.textPrimary(), 10, QFont::DemiBold);
            nome->setObjectName(QStringLiteral("nome"));
            esq->addWidget(nome);
            auto* sub = texto(QString(), c.textSecondary(), 9);
            sub->setObjectName(QStringLiteral("subtitulo"));
            esq->addWidget(sub);
            h->addLayout(esq, 1);
            auto* valor = texto(QString(), c.textSecondary(), 10, QFont::Bold);
            valor->setObjectName(QStringLiteral("valor"));
            h->addWidget(valor);
            return w;
        });
        // Whatever can change is set outside the factory, because a reused row does not run it
        // again and would otherwise keep the text and colours of an earlier pass.
        auto* nome = row->findChild<QLabel*>(QStringLiteral("nome"));
        nome->setText(pc.nome);
        pintar(nome, c.textPrimary());
        auto* sub = row->findChild<QLabel*>(QStringLiteral("subtitulo"));
        sub->setText(pc.funcao + QStringLiteral(" · Salário ") + fmtBrlPrefixed(pc.salario));
        pintar(sub, c.textSecondary());
        auto* valor = row->findChild<QLabel*>(QStringLiteral("valor"));
        // Text and colour use the same test: 350 shows as an amount in the success colour, while
        // zero or less shows "—" in the secondary one.
        valor->setText(pc.aPagar > Dinheiro() ? fmtBrlPrefixed(pc.aPagar) : QStringLiteral("—"));
        pintar(valor, pc.aPagar > Dinheiro() ? c.success() : c.textSecondary());
    }
    m_linhasRows->end();
}

#include "moc_decimo_quarto_screen.cpp"
