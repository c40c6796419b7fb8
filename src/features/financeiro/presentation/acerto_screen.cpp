/*
 * Shows the settlements computed for the chosen boat in one card, collapsed to the first of the
 * list until the user expands it, above a note with the number of trips that closes a settlement.
 * The expanded state lives in the screen, and both the constructor and a toggle tap end in
 * render(), while montar fills the body from the watched values. A row tap goes the other way:
 * abrir writes the tapped id into the navigation providers and then changes the route, so the next
 * page finds its settlement there.
 */
#include "features/financeiro/presentation/acerto_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "features/ajustes/data/ajustes_registros_providers.h"
#include "features/financeiro/data/acerto_navegacao.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_status_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace acerto_pecas;

AcertoScreen::AcertoScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AcertoTelaBase(
          container, router, QStringLiteral("AcertoScreen"), QStringLiteral("Acertos"),
          [&router] { router.go(QStringLiteral("/home")); }, parent) {
    setTitulos(QStringLiteral("Acertos"), QStringLiteral("Fechamento por viagens"));
    // Called here because a virtual call made while the base constructor runs would not reach this
    // class's montar.
    render();
}

void AcertoScreen::alternar() {
    // The flag belongs to the screen and not to a widget, so it survives the rebuild that follows.
    m_expandido = !m_expandido;
    render();
}

void AcertoScreen::abrir(const QString& acertoId) {
    m_container.set(acertoOrigemProvider, QStringLiteral("acertos"));
    // The kind is read at the moment of the tap. Either branch fills one id and clears the other,
    // so an id left from an earlier visit cannot compete with the new one. Both are set before
    // go(), because the page that opens has no other argument to tell it what to show.
    if (m_container.read(acertoTipoProvider) == QLatin1String("bonusMestre")) {
        m_container.set(acertoSelecionadoIdProvider, QString());
        m_container.set(bonusAcertoIdProvider, acertoId);
        m_router.go(QStringLiteral("/acerto-bonus"));
    } else {
        m_container.set(acertoSelecionadoIdProvider, acertoId);
        m_container.set(bonusAcertoIdProvider, QString());
        m_router.go(QStringLiteral("/acerto-detalhe"));
    }
}

void AcertoScreen::montar(QVBoxLayout* corpo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const std::optional<Barco> barco = barcoDaTela(corpo, QStringLiteral("Cadastre um barco em Ajustes."));
    // Nothing of the card is built without a boat or before its sources are ready.
    if (!barco || !fontesProntas(corpo, barco->id))
        return;
    const QList<Acerto> acertos =
        consumer().watch(acertosCalculadosProvider(chaveAcertoBarco(barco->id, barco->nome)));
    const auto& configs = consumer().watch(acertoConfigProvider);
    // A configuration that is still loading or has failed counts as an empty map, so the list does
    // not have to wait for it.
    const AcertoRegraCalculada regra = regraAcertoCalculada(
        configs.hasValue() && !configs.hasError() ? configs.value() : AcertoConfigMap{}, barco->nome);

    QVBoxLayout* l = nullptr;
    QWidget* card = cartao(QString(), &l);
    card->setObjectName(QStringLiteral("acertosCard"));
    auto* cabecalho = texto(QStringLiteral("Acertos de ") + barco->nome, c.textPrimary(), 12, QFont::Bold);
    cabecalho->setObjectName(QStringLiteral("cabecalho"));
    l->addWidget(cabecalho);
    l->addWidget(new AppDivider);
    if (acertos.isEmpty()) {
        auto* vazio = new AppEmptyState(appIcon(AppGlyph::Sailboat), QStringLiteral("Nenhum acerto ainda"),
                                        QStringLiteral("Os acertos são criados automaticamente a partir das "
                                                       "viagens registradas"));
        vazio->setObjectName(QStringLiteral("vazio"));
        l->addWidget(vazio);
    } else {
        // The list is not empty here, so index 0 exists. With five settlements this gives 1
        // collapsed and 5 expanded.
        const int mostrar = m_expandido ? int(acertos.size()) : 1;
        for (int i = 0; i < mostrar; ++i) {
            const Acerto& a = acertos[i];
            if (i > 0)
                l->addWidget(new AppDivider);
            // Open trips count neither in the number nor in the profit. Results of 1000 and -200
            // plus an open trip of 500 read "2 viagens · Lucro R$ 800,00".
            int k = 0;
            double lucro = 0;
            for (const AcertoViagem& v : a.viagens) {
                if (v.status == QLatin1String("aberta"))
                    continue;
                ++k;
                lucro += v.resultado;
            }
            // Copied for the tap handler, which runs long after the local list and the reference
            // into it are gone.
            const QString id = a.id;
            auto* linha = new AcertoLinhaClicavel([this, id] { abrir(id); }, c.surfaceMuted());
            linha->setObjectName(QStringLiteral("acertoLinha"));
            auto* h = new QHBoxLayout(linha);
            h->setContentsMargins(4, 10, 4, 10);
            auto* textos = new QVBoxLayout;
            auto* titulo = texto(QStringLiteral("Acerto ") + a.periodo, c.textPrimary(), 11, QFont::DemiBold);
            titulo->setObjectName(QStringLiteral("titulo"));
            auto* linha2 =
                texto(QString::number(k) + QStringLiteral(" viagens · Lucro ") + fmtBrlPrefixed(lucro),
                      c.textSecondary(), 9);
            linha2->setObjectName(QStringLiteral("resumo"));
            textos->addWidget(titulo);
            textos->addWidget(linha2);
            h->addLayout(textos, 1);
            // Any status other than "aberto" shows the closed badge.
            const bool aberto = a.status == QLatin1String("aberto");
            auto* badge =
                new AppStatusBadge(aberto ? QStringLiteral("Em andamento") : QStringLiteral("Fechado"),
                                   aberto ? AppBadgeVariant::Warning : AppBadgeVariant::Success, true);
            badge->setObjectName(QStringLiteral("status"));
            h->addWidget(badge, 0, Qt::AlignVCenter);
            l->addWidget(linha);
        }
        // A single settlement is already in view, so it gets no toggle.
        if (acertos.size() >= 2) {
            l->addWidget(new AppDivider);
            auto* toggle = new AcertoLinhaClicavel([this] { alternar(); }, c.surfaceMuted());
            toggle->setObjectName(QStringLiteral("alternar"));
            auto* h = new QHBoxLayout(toggle);
            h->setContentsMargins(4, 8, 4, 8);
            auto* icone = new QLabel;
            icone->setPixmap(
                tintedPixmap(appIcon(AppGlyph::ChevronDown), 16, c.primary(), devicePixelRatioF()));
            if (m_expandido)
                icone->setPixmap(
                    tintedPixmap(appIcon(AppGlyph::ArrowUp), 16, c.primary(), devicePixelRatioF()));
            // The number is the total, not what is still hidden: five settlements read "(5)" while
            // one of them is shown.
            auto* t = texto(m_expandido ? QStringLiteral("Recolher")
                                        : QStringLiteral("Ver todos os acertos (%1)").arg(acertos.size()),
                            c.primary(), 10, QFont::DemiBold);
            t->setObjectName(QStringLiteral("texto"));
            h->addStretch();
            h->addWidget(icone);
            h->addWidget(t);
            h->addStretch();
            l->addWidget(toggle);
        }
    }
    corpo->addWidget(card);
    auto* nota = caixa(c, Caixa::Info,
                       QStringLiteral("Acerto fecha a cada %1 viagens (configurável em Ajustes).")
                           .arg(regra.viagensPorAcerto),
                       QStringLiteral("nota"));
    corpo->addWidget(nota);
}
