#include "features/acertos/presentation/acerto_receptor_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_divider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace acerto_pecas;

AcertoReceptorScreen::AcertoReceptorScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AcertoTelaBase(
          container, router, QStringLiteral("AcertoReceptorScreen"), QStringLiteral("Acerto receptor"),
          [&router] { router.go(QStringLiteral("/acerto-detalhe")); }, parent) {
    render();
}

// Long on purpose: the receiver's account in the order it shows; the figures come from the data layer.
void AcertoReceptorScreen::montar(QVBoxLayout* corpo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    setTitulos(QStringLiteral("Acerto receptor"), QStringLiteral("Detalhe do acerto"));
    const std::optional<Barco> barco = barcoDaTela(corpo, QStringLiteral("Selecione um barco em Ajustes."));
    if (!barco || !fontesProntas(corpo, barco->id))
        return;
    const QString id = m_container.read(acertoSelecionadoIdProvider);
    const std::optional<AcertoDetalhe> d =
        consumer().watch(acertoDetalheProvider(chaveAcertoSelecionado(id, barco->id, barco->nome)));
    if (!d) {
        corpo->addWidget(mensagemCentral(c, QStringLiteral("Nenhum acerto encontrado para este barco.")));
        return;
    }
    const QString usuario = m_container.read(receptorSelecionadoProvider);
    const AcertoFiguras& f = d->figuras;
    std::optional<AcertoReceptorCalculado> receptor;
    for (const AcertoReceptorCalculado& r : f.receptores) {
        if (r.usuario == usuario) {
            receptor = r;
            break;
        }
    }
    if (!receptor) {
        corpo->addWidget(mensagemCentral(c, QStringLiteral("Receptor não encontrado neste acerto.")));
        return;
    }
    const Acerto& a = d->acerto;
    const AcertoReceptorConta conta = contaReceptorAcerto(a, f, barco->id, *receptor);
    const int n = int(f.viagensFechadas.size());
    const int p = receptor->pct;
    const bool aPagar = conta.saldo >= 0;
    setTitulos(usuario, receptor->perfil + QStringLiteral(" · %1% do lado Dono").arg(p));
    setChip(a.periodo);
    scaffold()->setTitle(QStringLiteral("Receptor do Acerto"));

    auto* saldo = navyCard((aPagar ? QStringLiteral("Saldo a pagar") : QStringLiteral("Saldo a descontar")) +
                               QStringLiteral(" · ") + a.periodo,
                           fmtBrlPrefixed(conta.saldo), aPagar ? verdeClaro() : vermelhoClaro(), QString());
    saldo->setObjectName(QStringLiteral("saldo"));
    corpo->addWidget(saldo);

    QVBoxLayout* l = nullptr;
    QWidget* calculo = cartao(QStringLiteral("Cálculo do acerto"), &l);
    calculo->setObjectName(QStringLiteral("calculo"));
    l->addWidget(dataRow(c, QStringLiteral("Lucro do acerto (%1%)").arg(p), fmtBrlPrefixed(conta.parte),
                         corValor(c, conta.parte), QStringLiteral("parte")));
    l->addWidget(new AppDivider);
    if (n >= 1) {
        const double mes = conta.parte / n;
        l->addWidget(dataRow(c, QStringLiteral("Lucro mês (÷ %1)").arg(n), fmtBrlPrefixed(mes),
                             mes >= 0 ? c.primary() : c.danger(), QStringLiteral("lucroMes")));
    } else {
        l->addWidget(dataRow(c, QStringLiteral("Lucro mês (÷ 0)"), QStringLiteral("—"), c.textSecondary(),
                             QStringLiteral("lucroMes")));
    }
    l->addWidget(new AppDivider);
    l->addWidget(conta.totalVales > 0
                     ? dataRow(c, QStringLiteral("Vales / retiradas"), fmtDeducaoAcerto(conta.totalVales),
                               c.danger(), QStringLiteral("vales"))
                     : dataRow(c, QStringLiteral("Vales / retiradas"), QStringLiteral("—"), c.textSecondary(),
                               QStringLiteral("vales")));
    l->addWidget(new AppDivider);
    const double ant = conta.saldoAnterior;
    l->addWidget(dataRow(c, QStringLiteral("Saldo do acerto anterior"),
                         ant > 0    ? fmtBrlPrefixed(ant)
                         : ant == 0 ? QStringLiteral("—")
                                    : fmtDeducaoAcerto(ant),
                         ant > 0    ? c.success()
                         : ant == 0 ? c.textSecondary()
                                    : c.danger(),
                         QStringLiteral("saldoAnterior")));
    corpo->addWidget(calculo);

    if (!conta.vales.isEmpty()) {
        QVBoxLayout* t = nullptr;
        QWidget* tabela = cartao(QString(), &t);
        tabela->setObjectName(QStringLiteral("valesTabela"));
        auto* cab = new QWidget;
        auto* ch = new QHBoxLayout(cab);
        ch->setContentsMargins(0, 0, 0, 4);
        ch->addWidget(texto(QStringLiteral("Vales / retiradas"), c.textSecondary(), 9, QFont::DemiBold), 1);
        ch->addWidget(texto(QStringLiteral("Valor"), c.textSecondary(), 9, QFont::DemiBold));
        t->addWidget(cab);
        for (int i = 0; i < conta.vales.size(); ++i) {
            const AcertoVale& v = conta.vales[i];
            t->addWidget(new AppDivider);
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("vale"));
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 4, 0, 4);
            auto* esq = new QVBoxLayout;
            esq->addWidget(texto(v.descricao, c.textPrimary(), 10));
            auto* data = texto(fmtDataValeAcerto(v.data), c.textSecondary(), 9);
            data->setObjectName(QStringLiteral("data"));
            esq->addWidget(data);
            h->addLayout(esq, 1);
            h->addWidget(texto(fmtBrlPrefixed(v.valor), c.danger(), 10, QFont::Bold));
            t->addWidget(row);
        }
        corpo->addWidget(tabela);
    }

    QVBoxLayout* r = nullptr;
    QWidget* resumo = navyBox(&r);
    resumo->setObjectName(QStringLiteral("resumo"));
    r->addWidget(navyDataRow(QStringLiteral("Parte do lucro (%1%)").arg(p), fmtBrlPrefixed(conta.parte),
                             conta.parte < 0 ? vermelhoClaro() : branco(70)));
    if (conta.totalVales > 0)
        r->addWidget(navyDataRow(QStringLiteral("Vales / retiradas"),
                                 QStringLiteral("- ") + fmtBrlPrefixed(conta.totalVales)));
    if (ant != 0)
        r->addWidget(navyDataRow(QStringLiteral("Saldo anterior"), fmtBrlPrefixed(ant)));
    auto* linha = new QWidget;
    linha->setFixedHeight(1);
    linha->setStyleSheet(QStringLiteral("background: rgba(255,255,255,40);"));
    r->addWidget(linha);
    auto* fim = new QWidget;
    fim->setObjectName(QStringLiteral("saldoFinal"));
    auto* h = new QHBoxLayout(fim);
    h->setContentsMargins(0, 4, 0, 0);
    auto* rotulo = texto(aPagar ? QStringLiteral("SALDO A PAGAR") : QStringLiteral("SALDO A DESCONTAR"),
                         Qt::white, 10, QFont::Bold);
    rotulo->setObjectName(QStringLiteral("rotulo"));
    auto* valor =
        texto(fmtBrlPrefixed(conta.saldo), aPagar ? verdeClaro() : vermelhoClaro(), 12, QFont::Bold);
    valor->setObjectName(QStringLiteral("valor"));
    valor->setWordWrap(false);
    h->addWidget(rotulo, 1);
    h->addWidget(valor);
    r->addWidget(fim);
    corpo->addWidget(resumo);

    if (estreita()) {
        auto* voltar = new AppButton(QStringLiteral("Voltar ao acerto"), AppButton::Kind::Outlined);
        voltar->setObjectName(QStringLiteral("voltarAcerto"));
        Router* router = &m_router;
        connect(voltar, &QPushButton::clicked, this,
                [router] { router->go(QStringLiteral("/acerto-detalhe")); });
        corpo->addWidget(voltar);
    }
}

#include "moc_acerto_receptor_screen.cpp"
