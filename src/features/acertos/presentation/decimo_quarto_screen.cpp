#include "features/acertos/presentation/decimo_quarto_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "features/cadastros/data/ajustes_registros_providers.h"
#include "features/acertos/data/acerto_leitor_holders.h"
#include "features/acertos/documents/acerto_documentos.h"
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

const ProviderFamily<DecimoQuartoCalculo, QString> decimoQuartoProvider{
    "decimoQuartoProvider", [](Ref ref, QString chave) {
        const QStringList p = chave.split(QChar(0x1f));
        const auto& pescadores = ref.watch(pescadoresPorBarcoProvider(p.value(0)));
        const QList<PescadorItem> lista =
            pescadores.hasValue() && !pescadores.hasError() ? pescadores.value() : QList<PescadorItem>{};
        AcertoLeitorHolders leitor(ref);
        return decimoQuartoCalculado(leitor, lista, p.value(0), p.value(1));
    }};

AcertoPdfData decimoQuartoPdfData(const QString& barcoNome, const DecimoQuartoCalculo& d) {
    AcertoPdfData p;
    p.tipo = AcertoPdfTipo::bonusDecimo;
    p.barcoNome = barcoNome;
    p.periodo = QString::number(d.ano);
    p.numero = 0;
    p.dataInicio = QString::number(d.ano) + QStringLiteral("-01-01");
    p.dataFim = QString::number(d.ano) + QStringLiteral("-12-31");
    p.qtdViagens = d.viagensConsideradas;
    p.mesesAcerto = d.mesesPassados;
    p.pctDono = d.pctDono;
    p.pctTripulacao = 100 - d.pctDono;
    p.bonusDecimoValor = d.totalAPagar;
    p.bonusDecimoSnapshot = decimoQuartoSnapshot(d);
    p.isPrevia = true;
    return p;
}

QJsonObject decimoQuartoSnapshot(const DecimoQuartoCalculo& d) {
    QJsonArray pescadores;
    for (const DecimoQuartoPescadorCalculo& p : d.pescadores)
        pescadores.append(QJsonObject{{QStringLiteral("nome"), p.nome},
                                      {QStringLiteral("funcao"), p.funcao},
                                      {QStringLiteral("salario"), p.salario},
                                      {QStringLiteral("valor"), p.aPagar}});
    return QJsonObject{{QStringLiteral("meta_anual"), d.metaAnual},
                       {QStringLiteral("pct_dono"), d.pctDono},
                       {QStringLiteral("meses_passados"), d.mesesPassados},
                       {QStringLiteral("meta_proporcional"), d.metaProporcional},
                       {QStringLiteral("parte_dono_acumulada"), d.acumulado},
                       {QStringLiteral("dentro_da_meta"), d.dentroDaMeta},
                       {QStringLiteral("diferenca_meta"), d.diferenca},
                       {QStringLiteral("pescadores"), pescadores}};
}

DecimoQuartoScreen::DecimoQuartoScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AcertoTelaBase(
          container, router, QStringLiteral("DecimoQuartoScreen"), QStringLiteral("14º Salário"),
          [&router] { router.go(QStringLiteral("/home")); }, parent) {
    render();
}

// Long on purpose: the screen's cards in the order they show; the figures come from the data layer.
void DecimoQuartoScreen::montar(QVBoxLayout* corpo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    setTitulos(QStringLiteral("14º Salário"), QStringLiteral("Sem barco selecionado"));
    const std::optional<Barco> barco =
        barcoDaTela(corpo, QStringLiteral("Cadastre um barco para acompanhar o 14º salário."));
    if (!barco || !fontesProntas(corpo, barco->id))
        return;
    const DecimoQuartoCalculo d =
        consumer().watch(decimoQuartoProvider(chaveAcertoBarco(barco->id, barco->nome)));
    setTitulos(QStringLiteral("14º Salário"), QStringLiteral("%1 · ").arg(d.ano) + d.nomeBarco);

    const QString status =
        d.ativo ? (d.dentroDaMeta ? QStringLiteral("Dentro da meta — 14º será pago")
                                  : QStringLiteral("Lucro do dono abaixo da meta proporcional"))
                : QStringLiteral("Nenhuma meta configurada para ") + d.nomeBarco;
    auto* resumo = navyCard(QStringLiteral("14º a pagar · %1").arg(d.ano),
                            d.ativo ? fmtBrlPrefixed(d.totalAPagar) : QStringLiteral("—"),
                            d.totalAPagar > 0 ? verdeClaro() : branco(65), status);
    resumo->setObjectName(QStringLiteral("resumo"));
    corpo->addWidget(resumo);

    QVBoxLayout* l = nullptr;
    QWidget* meta = cartao(QStringLiteral("Acompanhamento da meta"), &l);
    meta->setObjectName(QStringLiteral("meta"));
    l->addWidget(dataRow(c, QStringLiteral("Meta anual da parte do dono"), fmtBrlPrefixed(d.metaAnual),
                         c.textPrimary(), QStringLiteral("metaAnual")));
    l->addWidget(new AppDivider);
    l->addWidget(dataRow(
        c, QStringLiteral("Lucro do dono acumulado (") + fmtPctAcerto(d.pctDono) + QStringLiteral("%)"),
        fmtBrlPrefixed(d.acumulado), corValor(c, d.acumulado), QStringLiteral("acumulado")));
    l->addWidget(new AppDivider);
    l->addWidget(dataRow(c, QStringLiteral("Meta proporcional (%1 meses)").arg(d.mesesPassados),
                         fmtBrlPrefixed(d.metaProporcional), c.textPrimary(),
                         QStringLiteral("metaProporcional")));
    l->addWidget(new AppDivider);
    auto* situacao = new QWidget;
    situacao->setObjectName(QStringLiteral("situacao"));
    auto* sh = new QHBoxLayout(situacao);
    sh->setContentsMargins(0, 6, 0, 6);
    const QColor corSituacao = d.dentroDaMeta ? c.success() : c.warning();
    auto* icone = new QLabel;
    icone->setPixmap(tintedPixmap(appIcon(d.dentroDaMeta ? AppGlyph::Check : AppGlyph::Info), 16, corSituacao,
                                  devicePixelRatioF()));
    sh->addWidget(icone);
    auto* st = texto(d.dentroDaMeta ? QStringLiteral("Dentro da meta") : QStringLiteral("Abaixo da meta"),
                     corSituacao, 10, QFont::DemiBold);
    st->setObjectName(QStringLiteral("texto"));
    sh->addWidget(st, 1);
    l->addWidget(situacao);
    corpo->addWidget(meta);

    QVBoxLayout* p = nullptr;
    QWidget* pescadores = cartao(QString(), &p);
    pescadores->setObjectName(QStringLiteral("pescadores"));
    auto* cab = new QHBoxLayout;
    cab->addWidget(texto(QStringLiteral("Pescadores · ") + d.nomeBarco, c.textSecondary(), 9, QFont::Bold),
                   1);
    cab->addWidget(texto(QStringLiteral("14º"), c.textSecondary(), 9, QFont::Bold));
    p->addLayout(cab);
    if (d.pescadores.isEmpty()) {
        auto* vazio = texto(QStringLiteral("Nenhum pescador alocado."), c.textSecondary(), 10);
        vazio->setObjectName(QStringLiteral("semPescadores"));
        p->addWidget(vazio);
    }
    for (int i = 0; i < d.pescadores.size(); ++i) {
        const DecimoQuartoPescadorCalculo& pc = d.pescadores[i];
        if (i > 0)
            p->addWidget(new AppDivider);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("pescador"));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 6, 0, 6);
        auto* esq = new QVBoxLayout;
        esq->addWidget(texto(pc.nome, c.textPrimary(), 10, QFont::DemiBold));
        auto* sub = texto(pc.funcao + QStringLiteral(" · Salário ") + fmtBrlPrefixed(pc.salario),
                          c.textSecondary(), 9);
        sub->setObjectName(QStringLiteral("subtitulo"));
        esq->addWidget(sub);
        h->addLayout(esq, 1);
        auto* valor = texto(pc.aPagar > 0 ? fmtBrlPrefixed(pc.aPagar) : QStringLiteral("—"),
                            pc.aPagar > 0 ? c.success() : c.textSecondary(), 10, QFont::Bold);
        valor->setObjectName(QStringLiteral("valor"));
        h->addWidget(valor);
        p->addWidget(row);
    }
    corpo->addWidget(pescadores);

    if (d.ativo && !d.dentroDaMeta)
        corpo->addWidget(
            caixa(c, Caixa::Aviso,
                  QStringLiteral("Este é o acompanhamento anual. O lucro do dono acumulado ainda está "
                                 "abaixo da meta proporcional."),
                  QStringLiteral("notaAbaixo")));

    const AcertoPdfData doc = decimoQuartoPdfData(barco->nome, d);
    const QString nome = nomeArquivoDocumentoAcerto(AcertoDocumentoTipo::BonusDecimo, false, barco->nome);
    const QString assunto = QStringLiteral("14º Salário %1 - ").arg(d.ano) + barco->nome;
    const AcertoDocumentoBuilder builder = m_container.read(acertoDocumentoBuilderProvider);
    const DocumentServices io = m_container.read(documentServicesProvider);
    QPointer<QWidget> self(this);
    auto* pdf = botaoContorno(
        c, QStringLiteral("PDF"), QString(),
        [self, builder, io, doc, nome]() -> QCoro::Task<void> {
            co_await abrirDocumentoAcerto(self, builder, io, doc, nome,
                                          QStringLiteral("Erro ao gerar PDF: "));
        },
        true, QStringLiteral("pdf"));
    auto* compartilhar = botaoContorno(
        c, QStringLiteral("Compartilhar"), QString(),
        [self, builder, io, doc, nome, assunto]() -> QCoro::Task<void> {
            co_await compartilharDocumentoAcerto(self, builder, io, doc, nome, assunto,
                                                 QStringLiteral("Erro ao compartilhar: "));
        },
        true, QStringLiteral("compartilhar"));
    corpo->addWidget(lado(pdf, compartilhar));

    if (estreita()) {
        auto* voltar = new AppButton(QStringLiteral("Voltar ao Início"), AppButton::Kind::Outlined);
        voltar->setObjectName(QStringLiteral("voltarInicio"));
        Router* router = &m_router;
        connect(voltar, &QPushButton::clicked, this, [router] { router->go(QStringLiteral("/home")); });
        corpo->addWidget(voltar);
    }
}

#include "moc_decimo_quarto_screen.cpp"
