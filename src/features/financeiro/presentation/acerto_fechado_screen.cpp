/*
 * Shows the closed settlements of one boat, with a row of chips to change boat when there are
 * several. montar fills the page from the boat list, the selected boat and the calculated
 * settlements, all of them watched through the consumer. A chip calls escolher, which does not
 * touch the page: it writes the boat's id to selectedBarcoProvider, one of the values montar
 * watches. The amounts shown come from the snapshot fields of each settlement and are not worked
 * out again here.
 */
#include "features/financeiro/presentation/acerto_fechado_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_info_row.h"
#include "shared/widgets/app_status_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using namespace acerto_pecas;

AcertoFechadoScreen::AcertoFechadoScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AcertoTelaBase(
          container, router, QStringLiteral("AcertoFechadoScreen"), QStringLiteral("Meus Acertos"),
          [&router] {
              // With no page to go back to, the back action does nothing.
              if (router.canPop())
                  router.pop();
          },
          parent, true) {
    setTitulos(QStringLiteral("Meus Acertos"), QStringLiteral("Histórico de acertos fechados"));
    render();
}

// A chip passes a name, which is looked up in the boat list as it stands at the click. If the list
// has no value or the name is no longer in it, the selection stays as it was.
void AcertoFechadoScreen::escolher(const QString& nome) {
    const auto& barcos = m_container.read(barcosProvider);
    if (!barcos.hasValue())
        return;
    for (const Barco& b : barcos.value()) {
        if (b.nome == nome) {
            m_container.notifier(selectedBarcoProvider).select(b.id);
            return;
        }
    }
}

void AcertoFechadoScreen::montar(QVBoxLayout* corpo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const auto& barcos = consumer().watch(barcosProvider);
    // A list in error counts as empty here, even if it still holds an earlier value.
    const QList<Barco> lista = barcos.hasValue() && !barcos.hasError() ? barcos.value() : QList<Barco>{};
    // Only a load with no value yet stops at the spinner; a reload that still has the earlier list
    // goes on to draw the page.
    if (!barcos.hasValue() && barcos.isLoading()) {
        barcoDaTela(corpo, QString()); // the spinner
        return;
    }
    const std::optional<Barco> barco =
        resolverBarcoSelecionado(lista, consumer().watch(selectedBarcoProvider));

    // With a single boat there is nothing to choose, so the chips start at two.
    if (lista.size() >= 2) {
        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("barcos"));
        auto* h = new QHBoxLayout(chips);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        for (const Barco& b : lista) {
            auto* chip = new QPushButton(b.nome);
            chip->setObjectName(QStringLiteral("chip"));
            chip->setCheckable(true);
            // barco may be empty, so it is tested before its name is read; no chip is marked then.
            const bool escolhido = barco && b.nome == barco->nome;
            chip->setChecked(escolhido);
            chip->setCursor(Qt::PointingHandCursor);
            // The colours follow escolhido and not the button's own checked state, which a click
            // toggles by itself.
            chip->setStyleSheet(
                escolhido ? QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                           "border-radius: 14px; padding: 6px 14px; font-weight: 600; }")
                                .arg(navy().name())
                          : QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                                           "border-radius: 14px; padding: 6px 14px; }")
                                .arg(c.surfaceRaised().name(), c.textPrimary().name(), c.border().name()));
            // The lambda runs long after this loop, when b and lista are gone, so it keeps its own
            // copy of the name.
            const QString nome = b.nome;
            connect(chip, &QPushButton::clicked, this, [this, nome] { escolher(nome); });
            h->addWidget(chip);
        }
        // The stretch takes the spare width and keeps the chips together on the left.
        h->addStretch();
        corpo->addWidget(chips);
    }

    QList<Acerto> fechados;
    if (barco) {
        // A false from fontesProntas ends the page here, so the message about having no closed
        // settlement is not shown in that case.
        if (!fontesProntas(corpo, barco->id))
            return;
        for (const Acerto& a :
             consumer().watch(acertosCalculadosProvider(chaveAcertoBarco(barco->id, barco->nome))))
            if (a.status == QLatin1String("fechado"))
                fechados.append(a);
    }
    // This also covers the case of no boat, where fechados was never filled. Below this return
    // barco surely has a value, which the card's heading relies on when it reads barco->nome.
    if (fechados.isEmpty()) {
        QVBoxLayout* l = nullptr;
        QWidget* card = cartao(QString(), &l);
        card->setObjectName(QStringLiteral("vazio"));
        auto* t = texto(QStringLiteral("Nenhum acerto fechado ainda."), c.textSecondary(), 10);
        t->setObjectName(QStringLiteral("mensagem"));
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        corpo->addWidget(card);
        corpo->addSpacing(80);
        return;
    }
    QVBoxLayout* l = nullptr;
    QWidget* card = cartao(QString(), &l);
    card->setObjectName(QStringLiteral("fechados"));
    l->addWidget(texto(QStringLiteral("Acertos de ") + barco->nome, c.textPrimary(), 12, QFont::Bold));
    l->addWidget(new AppDivider);
    for (int i = 0; i < fechados.size(); ++i) {
        const Acerto& a = fechados[i];
        // The divider goes between settlements: three of them get two, besides the one under the
        // heading.
        if (i > 0)
            l->addWidget(new AppDivider);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("acertoFechado"));
        auto* v = new QVBoxLayout(row);
        v->setContentsMargins(0, 8, 0, 8);
        v->setSpacing(4);
        auto* topo = new QHBoxLayout;
        auto* titulo = texto(QStringLiteral("Acerto ") + a.periodo, c.textPrimary(), 11, QFont::Bold);
        titulo->setObjectName(QStringLiteral("titulo"));
        topo->addWidget(titulo, 1);
        topo->addWidget(new AppStatusBadge(QStringLiteral("Fechado"), AppBadgeVariant::Success, true));
        v->addLayout(topo);
        // Captures by reference, which holds because it is called only within this pass of the
        // loop, while v is in scope.
        const auto info = [&](const QString& rotulo, const QString& valor, AppColorToken cor) {
            auto* w = new AppInfoRow(rotulo, valor, cor);
            w->setObjectName(QStringLiteral("info"));
            v->addWidget(w);
        };
        info(QStringLiteral("Viagens"), QString::number(a.viagens.size()), nullptr);
        info(QStringLiteral("Lucro bruto"), fmtBrlPrefixed(a.lucroBrutoSnapshot), nullptr);
        // Rounded to a whole number before printing: 39.6 shows as 40%, where a plain conversion
        // would cut it to 39%.
        info(QStringLiteral("Parte tripulação (%1%)").arg(qint64(std::round(a.pctTripulacaoSnapshot))),
             fmtBrlPrefixed(a.valorTripulacaoSnapshot), nullptr);
        // The line is left out when there are no vouchers to take off. The total is above zero
        // here, so the minus sign is added as text.
        if (a.totalValesSnapshot > 0)
            info(QStringLiteral("Vales descontados"),
                 QStringLiteral("− ") + fmtBrlPrefixed(a.totalValesSnapshot), &AppColorsOf::danger);
        v->addWidget(new AppDivider);
        auto* saldo = new QHBoxLayout;
        // The stretch factor of 1 gives the label the spare width, which pushes the amount to the
        // right edge.
        saldo->addWidget(texto(QStringLiteral("Saldo tripulação"), c.textPrimary(), 10, QFont::Bold), 1);
        auto* valor = texto(fmtBrlPrefixed(a.saldoTripulacaoSnapshot), corValor(c, a.saldoTripulacaoSnapshot),
                            13, QFont::Bold);
        valor->setObjectName(QStringLiteral("saldo"));
        // Without word wrap the amount stays on one line when the row is narrow.
        valor->setWordWrap(false);
        saldo->addWidget(valor);
        v->addLayout(saldo);
        l->addWidget(row);
    }
    corpo->addWidget(card);
    corpo->addSpacing(80);
}
