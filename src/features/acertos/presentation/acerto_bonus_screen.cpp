#include "features/acertos/presentation/acerto_bonus_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "features/acertos/data/acerto_bonus.h"
#include "features/acertos/data/acerto_bonus_snapshot.h"
#include "features/acertos/data/acerto_leitor_holders.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "features/acertos/data/acerto_pdf_data.h"
#include "features/acertos/documents/acerto_documentos.h"
#include "shared/utils/formatters.h"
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

struct BonusTela {
    Acerto acerto;
    BonusMestreCalculo calculo;
    QDateTime agora;
    // A closed settlement's stored bonus, when it kept one: its figures take the place of the computed ones.
    std::optional<BonusMestreSnapshot> snapshot;
};

const ProviderFamily<std::optional<BonusTela>, QString> bonusTelaProvider{
    "bonusTelaProvider", [](Ref ref, QString chave) -> std::optional<BonusTela> {
        const QStringList p = chave.split(QChar(0x1f));
        AcertoLeitorHolders leitor(ref);
        const std::optional<Acerto> a =
            acertoSelecionadoCalculado(leitor, p.value(0), p.value(1), p.value(2));
        if (!a)
            return std::nullopt;
        std::optional<BonusMestreSnapshot> snapshot;
        if (a->status == EstadoAcerto::Fechado && !a->bonusMestreSnapshot.isEmpty())
            snapshot = lerBonusMestreSnapshot(a->bonusMestreSnapshot);
        return BonusTela{*a, bonusMestreCalculado(leitor, *a, p.value(2)), leitor.agora(), snapshot};
    }};

// What the bonus is measured on: the settlement's profit over its months.
QWidget* cartaoBase(const AppColorsOf& c, Dinheiro lucro, int meses, Dinheiro lucroMensal) {
    QVBoxLayout* l = nullptr;
    QWidget* base = cartao(QStringLiteral("Cálculo base"), &l);
    base->setObjectName(QStringLiteral("base"));
    l->addWidget(dataRow(c, QStringLiteral("Lucro do acerto"), fmtBrlPrefixed(lucro), corValor(c, lucro),
                         QStringLiteral("lucro")));
    l->addWidget(new AppDivider);
    l->addWidget(dataRow(c, QStringLiteral("Meses do acerto"),
                         meses == 1 ? QStringLiteral("1 mês") : QStringLiteral("%1 meses").arg(meses),
                         c.textPrimary(), QStringLiteral("meses")));
    l->addWidget(new AppDivider);
    l->addWidget(dataRow(c, QStringLiteral("Lucro mensal médio"), fmtBrlPrefixed(lucroMensal),
                         lucroMensal >= Dinheiro() ? c.primary() : c.danger(),
                         QStringLiteral("lucroMensal")));
    return base;
}

// The configured bands, the reached one marked.
QWidget* cartaoFaixas(const AppColorsOf& c, const QList<QPair<QString, bool>>& linhas, qreal dpr) {
    QVBoxLayout* f = nullptr;
    QWidget* faixas = cartao(QStringLiteral("Faixas configuradas"), &f);
    faixas->setObjectName(QStringLiteral("faixas"));
    for (int i = 0; i < linhas.size(); ++i) {
        if (i > 0)
            f->addWidget(new AppDivider);
        const bool atingida = linhas[i].second;
        auto* row = new QWidget;
        row->setObjectName(atingida ? QStringLiteral("faixaAtingida") : QStringLiteral("faixa"));
        row->setAttribute(Qt::WA_StyledBackground);
        if (atingida)
            row->setStyleSheet(QStringLiteral("#faixaAtingida { background: %1; border-radius: 8px; }")
                                   .arg(c.successSurface().name()));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(8, 6, 8, 6);
        if (atingida) {
            auto* icone = new QLabel;
            icone->setPixmap(tintedPixmap(appIcon(AppGlyph::Check), 14, c.success(), dpr));
            h->addWidget(icone);
        }
        auto* rotulo = texto(linhas[i].first, atingida ? c.success() : c.textPrimary(), 10,
                             atingida ? int(QFont::Bold) : int(QFont::Normal));
        rotulo->setObjectName(QStringLiteral("rotulo"));
        h->addWidget(rotulo, 1);
        f->addWidget(row);
    }
    return faixas;
}

// How the bonus comes out: the shares with the bonus ones and the value of a share.
QWidget* cartaoCalculo(const AppColorsOf& c, double partesBase, double partesBonus, double partesTotal,
                       Dinheiro valorParte, Dinheiro valor) {
    QVBoxLayout* b = nullptr;
    QWidget* bonus = cartao(QStringLiteral("Cálculo do bônus"), &b);
    bonus->setObjectName(QStringLiteral("calculoBonus"));
    b->addWidget(dataRow(c, QStringLiteral("Partes base (tripulação)"), fmtPartesAcerto(partesBase),
                         c.textPrimary(), QStringLiteral("partesBase")));
    b->addWidget(new AppDivider);
    b->addWidget(dataRow(c, QStringLiteral("Partes bônus"),
                         QStringLiteral("+") + fmtPartesAcerto(partesBonus), c.success(),
                         QStringLiteral("partesBonus")));
    b->addWidget(new AppDivider);
    b->addWidget(dataRow(c, QStringLiteral("Total partes c/ bônus"), fmtPartesAcerto(partesTotal),
                         c.textPrimary(), QStringLiteral("partesTotal")));
    b->addWidget(new AppDivider);
    b->addWidget(dataRow(c, QStringLiteral("Valor por parte"), fmtBrlPrefixed(valorParte),
                         valorParte >= Dinheiro() ? c.primary() : c.danger(), QStringLiteral("valorParte")));
    QVBoxLayout* n = nullptr;
    QWidget* barra = navyBox(&n);
    barra->setObjectName(QStringLiteral("bonusAPagar"));
    auto* h = new QHBoxLayout;
    h->addWidget(texto(QStringLiteral("BONUS A PAGAR"), Qt::white, 10, QFont::Bold), 1);
    auto* v = texto(fmtBrlPrefixed(valor), verdeClaro(), 11, QFont::Bold);
    v->setObjectName(QStringLiteral("valor"));
    h->addWidget(v);
    n->addLayout(h);
    b->addWidget(barra);
    return bonus;
}

} // namespace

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
        p.bonusMestreSnapshot = bonusMestreSnapshot(calc);
        p.lucro = calc.lucroAcerto;
    }
    p.isPrevia = !fechado;
    return p;
}

AcertoBonusScreen::AcertoBonusScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AcertoTelaBase(
          container, router, QStringLiteral("AcertoBonusScreen"), QStringLiteral("Bônus do Mestre"),
          [&router] { router.go(QStringLiteral("/home")); }, parent) {
    refazCorpo();
    render();
}

namespace {

// The bonus document: opened or shared as the settlement's other documents are.
QWidget* documentos(QWidget* tela, ProviderContainer& container, const AppColorsOf& c, const BonusTela& t,
                    const QString& barcoNome) {
    const AcertoPdfData doc = bonusMestrePdfData(t.acerto, t.calculo, barcoNome, t.agora);
    const QString nome = nomeArquivoDocumentoAcerto(AcertoDocumentoTipo::BonusMestre, false, barcoNome);
    const QString assunto =
        QStringLiteral("Bônus do Mestre ") + t.acerto.periodo + QStringLiteral(" - ") + barcoNome;
    const AcertoDocumentoBuilder builder = container.read(acertoDocumentoBuilderProvider);
    const DocumentServices io = container.read(documentServicesProvider);
    QPointer<QWidget> self(tela);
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
    return lado(pdf, compartilhar);
}

} // namespace

void AcertoBonusScreen::montar(QVBoxLayout* corpo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    setTitulos(QStringLiteral("Bônus do Mestre"), QStringLiteral("Detalhe do bônus"));
    const std::optional<Barco> barco = barcoDaTela(corpo, QStringLiteral("Selecione um barco cadastrado."));
    if (!barco || !fontesProntas(corpo, barco->id))
        return;
    const QString id = m_container.read(bonusAcertoIdProvider);
    const std::optional<BonusTela> t =
        consumer().watch(bonusTelaProvider(chaveAcertoSelecionado(id, barco->id, barco->nome)));
    if (!t) {
        corpo->addWidget(mensagemCentral(c, QStringLiteral("Nenhum acerto encontrado para este barco.")));
        return;
    }
    const Acerto& a = t->acerto;
    const BonusMestreCalculo& calc = t->calculo;
    setTitulos(QStringLiteral("Bônus do Mestre"), a.periodo + QStringLiteral(" · ") + barco->nome);

    const bool fechado = a.status == EstadoAcerto::Fechado;
    // Without a stored bonus every figure is the computed one.
    const BonusMestreSnapshot snap = t->snapshot.value_or(BonusMestreSnapshot{});
    const Dinheiro valor = fechado ? a.bonusMestreValor : calc.valorBonus;
    const bool temBonus = valor > Dinheiro();
    const Dinheiro lucro = snap.lucroAcerto.value_or(calc.lucroAcerto);
    const int meses = snap.meses.value_or(calc.mesesAcerto);
    const Dinheiro lucroMensal = snap.lucroMensal.value_or(calc.lucroMensal);
    const double partesBase = snap.partesBase.value_or(calc.partesBase);
    const double partesBonus = snap.partesBonus.value_or(calc.partesBonus);
    const double partesTotal = snap.partesTotal.value_or(calc.partesTotal);
    const Dinheiro valorParte = snap.valorParte.value_or(calc.valorParte);
    const QString faixaNome =
        snap.faixaLabel.value_or(calc.faixaAtingida ? calc.faixaAtingida->label() : QString());

    auto* resumo =
        navyCard(QStringLiteral("Bônus a pagar · ") + a.periodo,
                 temBonus ? fmtBrlPrefixed(valor) : QStringLiteral("—"), temBonus ? verdeClaro() : branco(65),
                 temBonus ? QStringLiteral("Meta atingida: ") + faixaNome
                          : QStringLiteral("Lucro mensal abaixo da menor faixa de bônus"));
    resumo->setObjectName(QStringLiteral("resumo"));
    corpo->addWidget(resumo);

    corpo->addWidget(cartaoBase(c, lucro, meses, lucroMensal));

    QList<QPair<QString, bool>> linhas;
    if (!snap.faixas.isEmpty()) {
        for (const BonusMestreSnapshot::Faixa& o : snap.faixas)
            linhas.append({o.rotulo, o.atingida});
    } else {
        for (int i = 0; i < calc.faixas.size(); ++i)
            linhas.append({calc.faixas[i].label(), calc.faixaAtingida && calc.indiceFaixaAtingida == i});
    }
    corpo->addWidget(cartaoFaixas(c, linhas, devicePixelRatioF()));

    if (temBonus) {
        corpo->addWidget(cartaoCalculo(c, partesBase, partesBonus, partesTotal, valorParte, valor));
    } else {
        corpo->addWidget(caixa(c, Caixa::Info,
                               QStringLiteral("O lucro mensal médio de ") + fmtBrlPrefixed(lucroMensal) +
                                   QStringLiteral(" não atingiu nenhuma faixa de bônus."),
                               QStringLiteral("semBonus")));
    }

    corpo->addWidget(documentos(this, m_container, c, *t, barco->nome));

    if (estreita()) {
        auto* voltar = new AppButton(QStringLiteral("Voltar ao Início"), AppButton::Kind::Outlined);
        voltar->setObjectName(QStringLiteral("voltarInicio"));
        Router* router = &m_router;
        connect(voltar, &QPushButton::clicked, this, [router] { router->go(QStringLiteral("/home")); });
        corpo->addWidget(voltar);
    }
}

#include "moc_acerto_bonus_screen.cpp"
