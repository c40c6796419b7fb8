#include "features/home/presentation/cards/home_bonus_cards.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider_container.h"
#include "design/tokens/app_typography.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/home/data/home_acerto_holders.h"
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

// A summary row: fill chosen by the card, 10 of inner space, one tap target with the hover tint.
// A bonus row: its fill, one control with the hover tint and the ring.
AppTapSurface* linhaBonus(QColor fundo) {
    return new AppTapSurface({.radius = 10, .fill = [fundo](const AppColorsOf&) { return fundo; }});
}

std::optional<Barco> barcoDoCartao(Consumer& consumer, const std::optional<QString>& id) {
    if (!id)
        return std::nullopt;
    const auto& barcos = consumer.watch(barcosProvider);
    if (barcos.hasValue())
        for (const Barco& b : barcos.value())
            if (b.id == *id)
                return b;
    return std::nullopt;
}

QWidget* divisor(const AppColorsOf& c) {
    auto* w = new QWidget;
    w->setFixedHeight(20);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto* linha = new QWidget;
    linha->setFixedHeight(1);
    linha->setAutoFillBackground(true);
    QPalette p = linha->palette();
    p.setColor(QPalette::Window, c.divider());
    linha->setPalette(p);
    v->addWidget(linha, 0, Qt::AlignVCenter);
    return w;
}

QWidget* nota(const AppColorsOf& c, const QString& t) {
    QLabel* l = texto(t, 11.5, QFont::Normal, c.textSecondary());
    l->setAlignment(Qt::AlignCenter);
    l->setObjectName(QStringLiteral("nota"));
    return l;
}

// The right column of a summary row: its caption and the amount, or "—" with nothing to pay.
QVBoxLayout* colunaValor(const AppColorsOf& c, const QString& legenda, double valor) {
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    QLabel* cap = texto(legenda, 11.5, QFont::Normal, c.textMuted(), false, true);
    cap->setAlignment(Qt::AlignRight);
    col->addWidget(cap);
    QLabel* v = texto(valor > 0 ? fmtBrlPrefixed(valor) : QStringLiteral("—"), 16, QFont::ExtraBold,
                      valor > 0 ? c.success() : c.textMuted(), false, true);
    v->setObjectName(QStringLiteral("valorAPagar"));
    v->setAlignment(Qt::AlignRight);
    col->addWidget(v);
    col->addStretch();
    return col;
}

QLabel* tituloLinha(const AppColorsOf& c, const QString& t) {
    QLabel* l = texto(t, 14, QFont::DemiBold, c.primaryStrong(), false, true);
    QFont f = l->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.14);
    l->setFont(f);
    l->setObjectName(QStringLiteral("linhaTitulo"));
    return l;
}

void abrirBonus(ProviderContainer& container, Router* router, const QString& acertoId) {
    container.set(acertoSelecionadoIdProvider, QString());
    container.set(bonusAcertoIdProvider, acertoId);
    container.set(acertoTipoProvider, QStringLiteral("bonusMestre"));
    if (router)
        router->go(QStringLiteral("/acerto-bonus"));
}

void abrirHistoricoBonus(ProviderContainer& container, Router* router) {
    container.set(acertoSelecionadoIdProvider, QString());
    container.set(bonusAcertoIdProvider, QString());
    container.set(acertoFocoProvider, std::optional<QString>(QStringLiteral("dono")));
    container.set(acertoOrigemProvider, QStringLiteral("acertos"));
    container.set(acertoTipoProvider, QStringLiteral("bonusMestre"));
    if (router)
        router->go(QStringLiteral("/acerto"));
}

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
    std::optional<DadosDocumentoHome> dados;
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

HomeBonusMestreCard::HomeBonusMestreCard(const HomeCardContexto& contexto, QWidget* parent)
    : HomeCartaoReativo(contexto, parent) {
    setObjectName(QStringLiteral("bonusMestreCard"));
    iniciar();
}

// Long on purpose: the card's states and rows in the order they show, a few lines of set-up each.
void HomeBonusMestreCard::montar(QVBoxLayout* corpo) {
    const AppColorsOf c = cores();
    m_pdfRow = nullptr;
    auto* conteudo = new QWidget;
    auto* v = new QVBoxLayout(conteudo);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    corpo->addWidget(homeCartao(conteudo));
    v->addWidget(homeTituloCartao(AppGlyph::TrendingUp, QStringLiteral("Bônus do Mestre")));

    const std::optional<Barco> barco = barcoDoCartao(consumer(), contexto().barcoId);
    std::optional<HomeBonusLeitura> l;
    bool carregando = false;
    if (!barco) {
        v->addWidget(homeMensagem(QStringLiteral("Selecione um barco cadastrado para calcular o bônus.")));
    } else {
        l = consumer().watch(homeBonusLeituraProvider(chaveBarcoHome(*barco)));
        carregando = consumer().watch(viagensAcertoProvider).isLoading() ||
                     consumer().watch(acertosPorBarcoProvider(barco->id)).isLoading();
        if (!l->falhas.isEmpty()) {
            v->addWidget(falha(contexto().container, l->falhas));
        } else if (!l->completo && !l->acerto) {
            v->addWidget(homeCarregando());
        } else if (!l->acerto) {
            v->addWidget(
                homeMensagem(QStringLiteral("Nenhum acerto em andamento neste barco.\nA prévia aparece a "
                                            "cada viagem fechada.")));
        } else {
            const BonusCardVista b = bonusCardVista(*l->acerto, l->calculo, l->regra);
            auto* linha = linhaBonus(b.bonus > 0 ? homeFundoBonus(c) : c.surfaceMuted());
            linha->setObjectName(QStringLiteral("linhaBonus"));
            auto* h = new QHBoxLayout(linha);
            h->setContentsMargins(10, 10, 10, 10);
            h->setSpacing(8);
            auto* esq = new QVBoxLayout;
            esq->setSpacing(2);
            esq->addWidget(tituloLinha(c, l->acerto->periodo + QStringLiteral(" →")));
            QLabel* prog = texto(
                QStringLiteral("%1/%2 viagens · ").arg(b.k).arg(b.n) +
                    (b.k < b.n ? QStringLiteral("Prévia parcial") : QStringLiteral("Pronto para fechar")),
                11.5, QFont::Normal, c.textSecondary());
            prog->setObjectName(QStringLiteral("progresso"));
            esq->addWidget(prog);
            QLabel* lm = texto(QStringLiteral("Lucro mensal médio: ") + fmtBrlPrefixed(b.lucroMensal), 11.5,
                               QFont::Normal, c.textSecondary());
            lm->setObjectName(QStringLiteral("lucroMensal"));
            esq->addWidget(lm);
            if (b.bonus > 0) {
                auto* faixa = new QHBoxLayout;
                faixa->setSpacing(4);
                auto* check = new QLabel;
                check->setPixmap(
                    tintedPixmap(appIcon(AppGlyph::Check), 13, c.successText(), devicePixelRatioF()));
                faixa->addWidget(check);
                QLabel* ft = texto(b.faixaLabel.isEmpty() ? QStringLiteral("Faixa atingida")
                                                          : QStringLiteral("Faixa ") + b.faixaLabel,
                                   11.5, QFont::DemiBold, c.successText());
                ft->setObjectName(QStringLiteral("faixa"));
                faixa->addWidget(ft, 1);
                esq->addLayout(faixa);
            } else {
                QLabel* sem =
                    texto(QStringLiteral("Sem bônus até agora"), 11.5, QFont::DemiBold, c.textMuted());
                sem->setObjectName(QStringLiteral("faixa"));
                esq->addWidget(sem);
            }
            h->addLayout(esq, 1);
            h->addLayout(colunaValor(c, QStringLiteral("Bônus a pagar"), b.bonus));
            ProviderContainer* container = contexto().container;
            Router* router = contexto().router;
            const QString id = l->acerto->id;
            connect(linha, &AppTapSurface::clicked, this,
                    [container, router, id] { abrirBonus(*container, router, id); });
            v->addWidget(linha);
        }
    }
    v->addWidget(divisor(c));
    v->addWidget(
        nota(c, QStringLiteral("Calculado por: lucro do acerto ÷ meses do acerto comparado com as faixas em "
                               "Ajustes › Acertos e Bônus.")));
    v->addSpacing(8);
    if (!barco)
        return;
    ProviderContainer* container = contexto().container;
    Router* router = contexto().router;
    const bool temAcerto = l && l->falhas.isEmpty() && l->acerto.has_value();
    if (temAcerto) {
        const QString id = l->acerto->id;
        auto* detalhes = new AppCardFooterButton(QStringLiteral("Detalhes →"));
        detalhes->setObjectName(QStringLiteral("detalhes"));
        connect(detalhes, &AppCardFooterButton::clicked, this,
                [container, router, id] { abrirBonus(*container, router, id); });
        v->addWidget(detalhes);
        v->addWidget(homeLinkHistorico([container, router] { abrirHistoricoBonus(*container, router); }));
        v->addSpacing(8);
    }
    AsyncAction onPdf;
    AsyncAction onExport;
    if (!carregando && temAcerto) {
        const QPointer<HomeDocumentos> guarda(contexto().documentos);
        const AcertoDocumentoBuilder builder = container->read(acertoDocumentoBuilderProvider);
        const DocumentServices io = container->read(documentServicesProvider);
        const BonusCardVista b = bonusCardVista(*l->acerto, l->calculo, l->regra);
        const AcertoPdfTipo t = AcertoPdfTipo::bonusMestre;
        const QString nomeBarco = barco->nome;
        const QString erroAbrir = QStringLiteral("Erro ao gerar PDF: ");
        const QString erroCompartilhar = QStringLiteral("Erro ao compartilhar PDF: ");
        if (!b.persistidoId) {
            const std::optional<DadosDocumentoHome> dados =
                l->previa ? std::optional<DadosDocumentoHome>(DadosDocumentoHome(*l->previa)) : std::nullopt;
            const QString nome = nomeArquivoAcertoPainel(t, true, nomeBarco);
            std::tie(onPdf, onExport) =
                acoesDocumento(dados, {AcaoDocumentoHome::Abrir, nome, QString(), erroAbrir},
                               {AcaoDocumentoHome::Compartilhar, nome,
                                assuntoAcertoPainel(t, true, nomeBarco), erroCompartilhar});
        } else {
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
    m_pdfRow = linhaDocumentos(v, onPdf, onExport);
}

HomeQuatorzeCard::HomeQuatorzeCard(const HomeCardContexto& contexto, QWidget* parent)
    : HomeCartaoReativo(contexto, parent) {
    setObjectName(QStringLiteral("quatorzeCard"));
    iniciar();
}

// Long on purpose: the card's states and rows in the order they show, a few lines of set-up each.
void HomeQuatorzeCard::montar(QVBoxLayout* corpo) {
    const AppColorsOf c = cores();
    m_pdfRow = nullptr;
    auto* conteudo = new QWidget;
    auto* v = new QVBoxLayout(conteudo);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    corpo->addWidget(homeCartao(conteudo));
    v->addWidget(homeTituloCartao(AppGlyph::Banknote, QStringLiteral("14º Salário")));

    const std::optional<Barco> barco = barcoDoCartao(consumer(), contexto().barcoId);
    ProviderContainer* container = contexto().container;
    Router* router = contexto().router;
    std::optional<HomeDecimoLeitura> l;
    bool carregando = false;
    if (!barco) {
        v->addWidget(homeMensagem(QStringLiteral("Cadastre um barco para acompanhar o 14º salário.")));
    } else {
        l = consumer().watch(homeDecimoLeituraProvider(chaveBarcoHome(*barco)));
        carregando = consumer().watch(viagensAcertoProvider).isLoading() ||
                     consumer().watch(acertosDonoPorBarcoProvider(barco->id)).isLoading();
        const DecimoQuartoCalculo& d = l->calculo;
        if (!l->falhas.isEmpty()) {
            v->addWidget(falha(container, l->falhas));
        } else if (!l->completo) {
            v->addWidget(homeCarregando());
        } else if (!d.ativo) {
            v->addWidget(
                homeMensagem(QStringLiteral("Nenhuma meta definida para este barco.\nConfigure em Ajustes > "
                                            "Acertos e Bônus > 14º Salário.")));
        } else {
            auto* linha = linhaBonus(d.totalAPagar > Dinheiro() ? homeFundoBonus(c) : c.surfaceMuted());
            linha->setObjectName(QStringLiteral("linhaDecimo"));
            auto* h = new QHBoxLayout(linha);
            h->setContentsMargins(10, 10, 10, 10);
            h->setSpacing(8);
            auto* esq = new QVBoxLayout;
            esq->setSpacing(2);
            esq->addWidget(tituloLinha(c, QString::number(d.ano) + QStringLiteral(" →")));
            esq->addWidget(
                texto(QStringLiteral("%1 viagens fechadas · fechamento anual").arg(d.viagensConsideradas),
                      11.5, QFont::Normal, c.textSecondary()));
            esq->addWidget(texto(QStringLiteral("Lucro do dono: ") + fmtBrlPrefixed(d.acumulado), 11.5,
                                 QFont::Normal, c.textSecondary()));
            QLabel* meta =
                texto((d.dentroDaMeta ? QStringLiteral("Dentro da meta") : QStringLiteral("Abaixo da meta")) +
                          QStringLiteral(" · ") + QString::number(d.percentual, 'f', 1) +
                          QStringLiteral("% da meta anual"),
                      11.5, QFont::DemiBold, d.dentroDaMeta ? c.success() : c.danger());
            meta->setObjectName(QStringLiteral("meta"));
            esq->addWidget(meta);
            h->addLayout(esq, 1);
            h->addLayout(colunaValor(c, QStringLiteral("14º a pagar"), d.totalAPagar.valor()));
            connect(linha, &AppTapSurface::clicked, this,
                    [container, router] { abrirDecimo(*container, router); });
            v->addWidget(linha);
        }
    }
    v->addWidget(divisor(c));
    v->addWidget(
        nota(c, QStringLiteral("Calculado pelo lucro do dono acumulado no ano, comparado com a meta anual da "
                               "parte do dono.")));
    v->addSpacing(8);
    if (!barco)
        return;
    const bool ativo = l && l->falhas.isEmpty() && l->completo && l->calculo.ativo;
    if (ativo) {
        auto* detalhes = new AppCardFooterButton(QStringLiteral("Detalhes →"));
        detalhes->setObjectName(QStringLiteral("detalhes"));
        connect(detalhes, &AppCardFooterButton::clicked, this,
                [container, router] { abrirDecimo(*container, router); });
        v->addWidget(detalhes);
        v->addSpacing(8);
    }
    AsyncAction onPdf;
    AsyncAction onExport;
    if (!carregando && ativo) {
        const QString nome = nomeArquivoDecimoAnual(barco->nome);
        // The yearly 14th's failures are shown as they describe themselves.
        std::tie(onPdf, onExport) = acoesDocumento(
            DadosDocumentoHome(buildDecimoPdfDataAnual(barco->nome, l->calculo, l->hoje)),
            {AcaoDocumentoHome::Abrir, nome, QString(), QString()},
            {AcaoDocumentoHome::Compartilhar, nome, assuntoDecimoAnual(barco->nome), QString()});
    }
    m_pdfRow = linhaDocumentos(v, onPdf, onExport);
}

#include "moc_home_bonus_cards.cpp"
