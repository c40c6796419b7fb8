/*
 * Shows two bonus figures of the dashboard's boat, the master's bonus on its settlement and the
 * yearly 14th salary, each as one tappable row with a note, footer links and document actions. The
 * base class owns the layout and its two faces, a message or the row; each derived constructor
 * adds its labels to m_esquerda and then calls montar, which creates the section. The section runs
 * the derived preencher, which reads the boat and its figures and ends in mostrarMensagem or
 * mostrarLinha, or returns early while the data is not ready.
 */
#include "features/home/presentation/cards/home_bonus_cards.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider_container.h"
#include "design/tokens/app_typography.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/home/data/home_acerto_holders.h"
#include "features/home/presentation/cards/home_cartao_pecas.h"
#include "features/home/presentation/cards/home_documentos.h"
#include "features/home/presentation/widgets/home_pdf_export_row.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_card_footer_button.h"
#include "shared/widgets/app_figure_row.h"
#include "shared/widgets/app_figure_section_bar.h"
#include "shared/widgets/app_fit_label.h"
#include "shared/widgets/app_icon_heading.h"
#include "shared/widgets/app_tap_surface.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <tuple>

using namespace home_cartao;

namespace {

QLabel* rotuloNomeado(qreal tamanho, QFont::Weight peso, const QString& nome, bool umaLinha = false) {
    QLabel* l = rotulo(tamanho, peso, false, umaLinha);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

// The values go into the container before the route changes, so the screen that opens finds them
// set. The id of a selected settlement is cleared so that only the bonus one remains. Without a
// router the values are set and nothing opens.
void abrirBonus(ProviderContainer& container, Router* router, const QString& acertoId) {
    container.set(acertoSelecionadoIdProvider, QString());
    container.set(bonusAcertoIdProvider, acertoId);
    container.set(acertoTipoProvider, QStringLiteral("bonusMestre"));
    if (router)
        router->go(QStringLiteral("/acerto-bonus"));
}

// Like abrirBonus, but with both ids cleared, so no single settlement is pointed at, and with the
// focus on the owner's side and the origin set for the list.
void abrirHistoricoBonus(ProviderContainer& container, Router* router) {
    container.set(acertoSelecionadoIdProvider, QString());
    container.set(bonusAcertoIdProvider, QString());
    container.set(acertoFocoProvider, std::optional<QString>(QStringLiteral("dono")));
    container.set(acertoOrigemProvider, QStringLiteral("acertos"));
    container.set(acertoTipoProvider, QStringLiteral("bonusMestre"));
    if (router)
        router->go(QStringLiteral("/acerto"));
}

// Leaves acertoTipoProvider as it was: only the two ids are cleared before the route.
void abrirDecimo(ProviderContainer& container, Router* router) {
    container.set(acertoSelecionadoIdProvider, QString());
    container.set(bonusAcertoIdProvider, QString());
    if (router)
        router->go(QStringLiteral("/decimo-quarto"));
}

// Runs the stored bonus document: its record is looked up in the boat's stored settlements as held now.
QCoro::Task<void> documentoBonusGravado(QPointer<HomeDocumentos> guarda, QPointer<ProviderContainer> pc,
                                        AcertoDocumentoBuilder builder, DocumentServices io, QString barcoId,
                                        QString barcoNome, QString persistidoId, PedidoDocumentoHome pedido) {
    // The parameters are taken by value because a coroutine may go on after its caller has
    // returned, when references would dangle.
    std::optional<DadosDocumentoHome> dados;
    // The container can be gone by the time of the tap, hence the QPointer. Without it, or when no
    // data can be built from the list, dados stays empty and gerarDocumentoHome receives it so.
    if (pc) {
        const auto& lista = pc->read(acertosPorBarcoProvider(barcoId));
        const QList<AcertoPersistido> registros =
            lista.hasValue() ? lista.value() : QList<AcertoPersistido>{};
        if (auto d = buildAcertoPdfDataPersistido(registros, persistidoId, barcoNome))
            dados = DadosDocumentoHome(*d);
    }
    co_await gerarDocumentoHome(guarda, builder, io, dados, pedido);
}

} // namespace

// Makes the row but does not place it: it has no parent until montar puts it into the section, so
// a derived constructor has to call montar.
HomeCartaoBonusBase::HomeCartaoBonusBase(const HomeCardContexto& contexto, QWidget* parent)
    : HomeCartaoSecao(contexto, parent) {
    // The row: its fill, 10 of inner space, one control with the hover tint and the ring.
    m_linha = new AppTapSurface({.radius = 10});
    auto* h = new QHBoxLayout(m_linha);
    h->setContentsMargins(10, 10, 10, 10);
    h->setSpacing(8);
    m_esquerda = new QVBoxLayout;
    m_esquerda->setSpacing(2);
    m_titulo = tituloLinha();
    m_esquerda->addWidget(m_titulo);
    h->addLayout(m_esquerda, 1);
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    m_legendaValor = rotuloNomeado(11.5, QFont::Normal, QString(), true);
    m_legendaValor->setAlignment(Qt::AlignRight);
    col->addWidget(m_legendaValor);
    m_valor = rotuloNomeado(16, QFont::ExtraBold, QStringLiteral("valorAPagar"), true);
    m_valor->setAlignment(Qt::AlignRight);
    col->addWidget(m_valor);
    col->addStretch();
    h->addLayout(col);
}

QLabel* HomeCartaoBonusBase::tituloLinha() {
    QLabel* l = rotuloNomeado(14, QFont::DemiBold, QStringLiteral("linhaTitulo"), true);
    // font() gives a read-only reference, so a copy is changed and set back. AbsoluteSpacing
    // counts pixels, so -0.14 does not scale with the size.
    QFont f = l->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.14);
    l->setFont(f);
    return l;
}

// Long on purpose: builds the card's parts in the order they show, a few lines of set-up each.
void HomeCartaoBonusBase::montar(AppGlyph icone, const QString& titulo, const QString& nota,
                                 QList<QWidget*> rodape) {
    auto* conteudo = new QWidget;
    auto* v = new QVBoxLayout(conteudo);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(homeTituloCartao(icone, titulo));

    // Only the message and the row go into the section; title, rule, note, footer and documents
    // lie outside it, so the methods below show and hide the footer and the documents by hand.
    auto* estado = new QWidget;
    auto* ev = new QVBoxLayout(estado);
    ev->setContentsMargins(0, 0, 0, 0);
    ev->setSpacing(0);
    m_mensagem = homeMensagem(QString());
    ev->addWidget(m_mensagem);
    ev->addWidget(m_linha);
    // The first fill runs inside this call and reaches the derived preencher, which is why montar
    // is called from the derived constructors and not from the base one, where the derived part
    // does not exist yet.
    v->addWidget(criarSecao(
        estado, [this](AppAsyncSources& s) { preencher(s); }, [this] { semDados(); }));

    m_divisor = new QWidget;
    m_divisor->setFixedHeight(20);
    auto* dv = new QVBoxLayout(m_divisor);
    dv->setContentsMargins(0, 0, 0, 0);
    m_regra = new QWidget;
    m_regra->setFixedHeight(1);
    m_regra->setAutoFillBackground(true);
    dv->addWidget(m_regra, 0, Qt::AlignVCenter);
    v->addWidget(m_divisor);
    m_nota = rotuloNomeado(11.5, QFont::Normal, QStringLiteral("nota"));
    m_nota->setText(nota);
    m_nota->setAlignment(Qt::AlignCenter);
    v->addWidget(m_nota);
    v->addWidget(espaco(8));
    m_rodape = std::move(rodape);
    for (QWidget* w : std::as_const(m_rodape))
        v->addWidget(w);
    m_pdfRow = linhaDocumentos();
    v->addWidget(m_pdfRow);
    layout()->addWidget(homeCartao(conteudo));
    // The section's first fill ran before the rule and the note were there.
    secao()->refresh();
}

void HomeCartaoBonusBase::preencherFixos() {
    // During the first fill montar has not made the rule and the note yet; the same holds for
    // m_pdfRow in the methods below and for the footer list, still empty then.
    if (!m_regra)
        return;
    const AppColorsOf c = cores();
    QPalette p = m_regra->palette();
    p.setColor(QPalette::Window, c.divider());
    m_regra->setPalette(p);
    pintar(m_nota, c.textSecondary());
}

void HomeCartaoBonusBase::mostrarMensagem(const QString& texto, bool documentos) {
    preencherFixos();
    m_linha->hide();
    m_mensagem->setFullText(texto);
    m_mensagem->show();
    for (QWidget* w : std::as_const(m_rodape))
        w->hide();
    if (m_pdfRow) {
        // Empty actions take away those of an earlier fill, which would still make the document of
        // that reading. With documentos false, the no-boat case, the row goes too.
        m_pdfRow->setActions({}, {});
        m_pdfRow->setVisible(documentos);
    }
}

void HomeCartaoBonusBase::mostrarLinha(const QColor& fundo, AsyncAction onPdf, AsyncAction onExport) {
    preencherFixos();
    m_mensagem->hide();
    // The colour is fixed at fill time and ignores the palette passed in, so it changes only with
    // the next fill.
    m_linha->setFill([fundo](const AppColorsOf&) { return fundo; });
    m_linha->show();
    for (QWidget* w : std::as_const(m_rodape))
        w->show();
    if (m_pdfRow) {
        m_pdfRow->setActions(std::move(onPdf), std::move(onExport));
        m_pdfRow->show();
    }
}

// The message and the row are inside the section, which shows its own state in their place; only
// the parts outside it are handled here, with the footer hidden and no actions on the document
// row.
void HomeCartaoBonusBase::semDados() {
    preencherFixos();
    for (QWidget* w : std::as_const(m_rodape))
        w->hide();
    if (m_pdfRow) {
        m_pdfRow->setActions({}, {});
        m_pdfRow->show();
    }
}

void HomeCartaoBonusBase::preencherValor(const QString& legenda, Dinheiro valor) {
    const AppColorsOf c = cores();
    m_legendaValor->setText(legenda);
    pintar(m_legendaValor, c.textMuted());
    // Zero and negative amounts both show a muted dash; only an amount above zero is written out
    // and painted as a success.
    m_valor->setText(valor > Dinheiro() ? fmtBrlPrefixed(valor) : QStringLiteral("—"));
    pintar(m_valor, valor > Dinheiro() ? c.success() : c.textMuted());
    pintar(m_titulo, c.primaryStrong());
}

// Long on purpose: builds the row's texts and the footer in the order they show.
HomeBonusMestreCard::HomeBonusMestreCard(const HomeCardContexto& contexto, QWidget* parent)
    : HomeCartaoBonusBase(contexto, parent) {
    setObjectName(QStringLiteral("bonusMestreCard"));
    m_linha->setObjectName(QStringLiteral("linhaBonus"));
    m_progresso = rotuloNomeado(11.5, QFont::Normal, QStringLiteral("progresso"));
    m_esquerda->addWidget(m_progresso);
    m_lucroMensal = rotuloNomeado(11.5, QFont::Normal, QStringLiteral("lucroMensal"));
    m_esquerda->addWidget(m_lucroMensal);
    m_faixa = new QWidget;
    auto* faixa = new QHBoxLayout(m_faixa);
    faixa->setContentsMargins(0, 0, 0, 0);
    faixa->setSpacing(4);
    m_check = new QLabel;
    faixa->addWidget(m_check);
    m_faixaTexto = rotuloNomeado(11.5, QFont::DemiBold, QStringLiteral("faixa"));
    faixa->addWidget(m_faixaTexto, 1);
    m_esquerda->addWidget(m_faixa);
    m_semBonus = rotuloNomeado(11.5, QFont::DemiBold, QStringLiteral("semBonus"));
    m_semBonus->setText(QStringLiteral("Sem bônus até agora"));
    m_esquerda->addWidget(m_semBonus);

    ProviderContainer* container = contexto.container;
    Router* router = contexto.router;
    // The id is read at the tap, not now: each fill replaces m_acertoId, and while it is empty the
    // tap does nothing.
    const auto abrir = [this, container, router] {
        if (!m_acertoId.isEmpty())
            abrirBonus(*container, router, m_acertoId);
    };
    connect(m_linha, &AppTapSurface::clicked, this, abrir);
    auto* detalhes = new AppCardFooterButton(QStringLiteral("Detalhes →"));
    detalhes->setObjectName(QStringLiteral("detalhes"));
    connect(detalhes, &AppCardFooterButton::clicked, this, abrir);
    // Has to come after the labels above, since the first fill writes to them within this call.
    montar(AppGlyph::TrendingUp, QStringLiteral("Bônus do Mestre"),
           QStringLiteral("Calculado por: lucro do acerto ÷ meses do acerto comparado com as faixas em "
                          "Ajustes › Acertos e Bônus."),
           {detalhes, homeLinkHistorico([container, router] { abrirHistoricoBonus(*container, router); }),
            espaco(8)});
}

// Long on purpose: the card's states, then the row's figures and its document, a few lines each.
void HomeBonusMestreCard::preencher(AppAsyncSources& s) {
    const std::optional<Barco> barco = barcoDoCartao(s);
    // Cleared before the early returns, so that with a message or unready data a tap cannot open
    // the settlement of an earlier fill.
    m_acertoId.clear();
    if (!barco) {
        mostrarMensagem(QStringLiteral("Selecione um barco cadastrado para calcular o bônus."), false);
        return;
    }
    const HomeBonusLeitura& l = s.consumer().watch(homeBonusLeituraProvider(chaveBarcoHome(*barco)));
    // Only decides whether the documents can be made; the row itself does not wait for these
    // lists.
    const bool carregando = s.consumer().watch(viagensAcertoProvider).isLoading() ||
                            s.consumer().watch(acertosPorBarcoProvider(barco->id)).isLoading();
    // A settlement already known shows while the other inputs still load.
    contarLeitura(s, l.completo || l.acerto.has_value(), l.falhas);
    if (!s.ready())
        return;
    if (!l.acerto) {
        mostrarMensagem(QStringLiteral("Nenhum acerto em andamento neste barco.\nA prévia aparece a "
                                       "cada viagem fechada."),
                        true);
        return;
    }
    const AppColorsOf c = cores();
    const BonusCardVista b = bonusCardVista(*l.acerto, l.calculo, l.regra);
    m_acertoId = l.acerto->id;
    m_titulo->setText(l.acerto->periodo + QStringLiteral(" →"));
    // With 2 of 5 trips the text is "2/5 viagens · Prévia parcial"; from 5 of 5 on it ends in
    // "Pronto para fechar".
    m_progresso->setText(
        QStringLiteral("%1/%2 viagens · ").arg(b.k).arg(b.n) +
        (b.k < b.n ? QStringLiteral("Prévia parcial") : QStringLiteral("Pronto para fechar")));
    pintar(m_progresso, c.textSecondary());
    m_lucroMensal->setText(QStringLiteral("Lucro mensal médio: ") + fmtBrlPrefixed(b.lucroMensal));
    pintar(m_lucroMensal, c.textSecondary());
    // The two tests are opposites, so exactly one of the band and the "Sem bônus" text shows; a
    // bonus of zero counts as none.
    m_faixa->setVisible(b.bonus > Dinheiro());
    m_semBonus->setVisible(b.bonus <= Dinheiro());
    if (b.bonus > Dinheiro()) {
        // The colour is painted into the pixmap, so a theme change needs a new one; it is made at
        // the screen's pixel ratio to stay sharp.
        m_check->setPixmap(tintedPixmap(appIcon(AppGlyph::Check), 13, c.successText(), devicePixelRatioF()));
        // A bonus whose band label is empty gets the general text, which avoids a bare "Faixa ".
        m_faixaTexto->setText(b.faixaLabel.isEmpty() ? QStringLiteral("Faixa atingida")
                                                     : QStringLiteral("Faixa ") + b.faixaLabel);
        pintar(m_faixaTexto, c.successText());
    } else {
        pintar(m_semBonus, c.textMuted());
    }
    preencherValor(QStringLiteral("Bônus a pagar"), b.bonus);

    AsyncAction onPdf;
    AsyncAction onExport;
    // While either list loads both actions stay empty, so no document is made from data about to
    // change.
    if (!carregando) {
        ProviderContainer* container = contexto().container;
        const QPointer<HomeDocumentos> guarda(contexto().documentos);
        const AcertoDocumentoBuilder builder = container->read(acertoDocumentoBuilderProvider);
        const DocumentServices io = container->read(documentServicesProvider);
        const AcertoPdfTipo t = AcertoPdfTipo::bonusMestre;
        const QString nomeBarco = barco->nome;
        const QString erroAbrir = QStringLiteral("Erro ao gerar PDF: ");
        const QString erroCompartilhar = QStringLiteral("Erro ao compartilhar PDF: ");
        // A bonus not stored yet prints the preview held now, with no data if there is none; a
        // stored one prints its record.
        if (!b.persistidoId) {
            const std::optional<DadosDocumentoHome> dados =
                l.previa ? std::optional<DadosDocumentoHome>(DadosDocumentoHome(*l.previa)) : std::nullopt;
            const QString nome = nomeArquivoAcertoPainel(t, true, nomeBarco);
            std::tie(onPdf, onExport) =
                acoesDocumento(dados, {AcaoDocumentoHome::Abrir, nome, QString(), erroAbrir},
                               {AcaoDocumentoHome::Compartilhar, nome,
                                assuntoAcertoPainel(t, true, nomeBarco), erroCompartilhar});
        } else {
            // The actions carry the record's id instead of its data, and copies of what they need,
            // as this method's locals are gone by the tap. The two differ only in the request,
            // open or share.
            const QPointer<ProviderContainer> pc(container);
            const QString barcoId = barco->id;
            const QString pid = *b.persistidoId;
            const QString nome = nomeArquivoAcertoPainel(t, false, nomeBarco);
            const PedidoDocumentoHome abrir{AcaoDocumentoHome::Abrir, nome, QString(), erroAbrir};
            const PedidoDocumentoHome comp{AcaoDocumentoHome::Compartilhar, nome,
                                           assuntoAcertoPainel(t, false, nomeBarco), erroCompartilhar};
            onPdf = [guarda, pc, builder, io, barcoId, nomeBarco, pid, abrir] {
                return documentoBonusGravado(guarda, pc, builder, io, barcoId, nomeBarco, pid, abrir);
            };
            onExport = [guarda, pc, builder, io, barcoId, nomeBarco, pid, comp] {
                return documentoBonusGravado(guarda, pc, builder, io, barcoId, nomeBarco, pid, comp);
            };
        }
    }
    mostrarLinha(b.bonus > Dinheiro() ? homeFundoBonus(c) : c.surfaceMuted(), onPdf, onExport);
}

HomeQuatorzeCard::HomeQuatorzeCard(const HomeCardContexto& contexto, QWidget* parent)
    : HomeCartaoBonusBase(contexto, parent) {
    setObjectName(QStringLiteral("quatorzeCard"));
    m_linha->setObjectName(QStringLiteral("linhaDecimo"));
    m_viagens = rotuloNomeado(11.5, QFont::Normal, QString());
    m_esquerda->addWidget(m_viagens);
    m_lucro = rotuloNomeado(11.5, QFont::Normal, QString());
    m_esquerda->addWidget(m_lucro);
    m_meta = rotuloNomeado(11.5, QFont::DemiBold, QStringLiteral("meta"));
    m_esquerda->addWidget(m_meta);
    ProviderContainer* container = contexto.container;
    Router* router = contexto.router;
    connect(m_linha, &AppTapSurface::clicked, this, [container, router] { abrirDecimo(*container, router); });
    auto* detalhes = new AppCardFooterButton(QStringLiteral("Detalhes →"));
    detalhes->setObjectName(QStringLiteral("detalhes"));
    connect(detalhes, &AppCardFooterButton::clicked, this,
            [container, router] { abrirDecimo(*container, router); });
    // Called last for the same reason as in the master's card. The footer has no history link
    // here.
    montar(AppGlyph::Banknote, QStringLiteral("14º Salário"),
           QStringLiteral("Calculado pelo lucro do dono acumulado no ano, comparado com a meta anual da "
                          "parte do dono."),
           {detalhes, espaco(8)});
}

void HomeQuatorzeCard::preencher(AppAsyncSources& s) {
    const std::optional<Barco> barco = barcoDoCartao(s);
    if (!barco) {
        mostrarMensagem(QStringLiteral("Cadastre um barco para acompanhar o 14º salário."), false);
        return;
    }
    const HomeDecimoLeitura& l = s.consumer().watch(homeDecimoLeituraProvider(chaveBarcoHome(*barco)));
    const bool carregando = s.consumer().watch(viagensAcertoProvider).isLoading() ||
                            s.consumer().watch(acertosDonoPorBarcoProvider(barco->id)).isLoading();
    // Only a complete reading counts here, whereas the master's card goes ahead once it knows a
    // settlement.
    contarLeitura(s, l.completo, l.falhas);
    if (!s.ready())
        return;
    const DecimoQuartoCalculo& d = l.calculo;
    // Without a target there is nothing to compare with; the document row stays visible but has no
    // actions.
    if (!d.ativo) {
        mostrarMensagem(QStringLiteral("Nenhuma meta definida para este barco.\nConfigure em Ajustes > "
                                       "Acertos e Bônus > 14º Salário."),
                        true);
        return;
    }
    const AppColorsOf c = cores();
    m_titulo->setText(QString::number(d.ano) + QStringLiteral(" →"));
    m_viagens->setText(QStringLiteral("%1 viagens fechadas · fechamento anual").arg(d.viagensConsideradas));
    pintar(m_viagens, c.textSecondary());
    m_lucro->setText(QStringLiteral("Lucro do dono: ") + fmtBrlPrefixed(d.acumulado));
    pintar(m_lucro, c.textSecondary());
    // A percentual of 83.46 below the target reads "Abaixo da meta · 83.5% da meta anual". The
    // flag, not the rounded number, picks the words and the colour.
    m_meta->setText((d.dentroDaMeta ? QStringLiteral("Dentro da meta") : QStringLiteral("Abaixo da meta")) +
                    QStringLiteral(" · ") + QString::number(d.percentual, 'f', 1) +
                    QStringLiteral("% da meta anual"));
    pintar(m_meta, d.dentroDaMeta ? c.success() : c.danger());
    preencherValor(QStringLiteral("14º a pagar"), d.totalAPagar);
    AsyncAction onPdf;
    AsyncAction onExport;
    if (!carregando) {
        // The data is built now and travels with the actions, so the document matches the figures
        // on the card.
        const QString nome = nomeArquivoDecimoAnual(barco->nome);
        // The yearly 14th's failures are shown as they describe themselves.
        std::tie(onPdf, onExport) = acoesDocumento(
            DadosDocumentoHome(buildDecimoPdfDataAnual(barco->nome, d, l.hoje)),
            {AcaoDocumentoHome::Abrir, nome, QString(), QString()},
            {AcaoDocumentoHome::Compartilhar, nome, assuntoDecimoAnual(barco->nome), QString()});
    }
    mostrarLinha(d.totalAPagar > Dinheiro() ? homeFundoBonus(c) : c.surfaceMuted(), onPdf, onExport);
}

#include "moc_home_bonus_cards.cpp"
