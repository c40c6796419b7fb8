/*
 * Shows the settlements of one boat whose state is Fechado, with a row of chips to change boat
 * when there are two or more. The constructor sets the titles and calls render(); construir lays
 * out the widgets and leaves them hidden, and preencher decides from the watched providers which
 * of them appear. A chip tap goes through escolher, which only writes the boat's id to
 * selectedBarcoProvider; preencher watches that provider and derives the checked chip, the title
 * and the list from it. Each list row is turned into text by vistaDoFechado.
 */
#include "features/acertos/presentation/acerto_fechado_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "design/tokens/app_fixed_colors.h"
#include "features/acertos/presentation/acerto_lista.h"
#include "features/acertos/presentation/acerto_pecas.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_status_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using namespace acerto_pecas;

AcertoFechadoScreen::AcertoFechadoScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AcertoScreenBase(
          container, router, QStringLiteral("AcertoFechadoScreen"), QStringLiteral("Meus Acertos"),
          [&router] {
              // With nothing beneath this screen, going back does nothing. The lambda holds router
              // by reference, so the router must outlive it.
              if (router.canPop())
                  router.pop();
          },
          parent, true) {
    setTitulos(QStringLiteral("Meus Acertos"), QStringLiteral("Histórico de acertos fechados"));
    // Virtual calls made from here reach this class's construir and preencher; from the base
    // constructor they could not.
    render();
}

// Looks the name up in the boats as they stand at the click; if they have no value, or none has
// that name, the selection stays as it is.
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

// A closed settlement as the crew side saw it when it closed.
AcertoLinhaVista AcertoFechadoScreen::vistaDoFechado(const Acerto& a) {
    AcertoLinhaVista l;
    l.titulo = QStringLiteral("Acerto ") + a.periodo;
    l.tituloNegrito = true;
    l.badge = QStringLiteral("Fechado");
    l.variante = AppBadgeVariant::Success;
    l.infos.append({QStringLiteral("Viagens"), QString::number(a.viagens.size())});
    l.infos.append({QStringLiteral("Lucro bruto"), fmtBrlPrefixed(a.lucroBrutoSnapshot)});
    // Only the label is rounded, halves away from zero: 37.5 reads "38%", while the amount beside
    // it is the stored one.
    l.infos.append({QStringLiteral("Parte tripulação (%1%)").arg(qint64(std::round(a.pctTripulacaoSnapshot))),
                    fmtBrlPrefixed(a.valorTripulacaoSnapshot)});
    // Shown only above zero; the minus sign is text placed before the positive amount.
    if (a.totalValesSnapshot > Dinheiro())
        l.infos.append({QStringLiteral("Vales descontados"),
                        QStringLiteral("− ") + fmtBrlPrefixed(a.totalValesSnapshot), &AppColorsOf::danger});
    l.saldoRotulo = QStringLiteral("Saldo tripulação");
    l.saldoValor = fmtBrlPrefixed(a.saldoTripulacaoSnapshot);
    // A balance of exactly zero takes the success colour.
    l.saldoCor = a.saldoTripulacaoSnapshot >= Dinheiro() ? &AppColorsOf::success : &AppColorsOf::danger;
    return l;
}

void AcertoFechadoScreen::construir(QVBoxLayout* corpo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_chips = new QWidget;
    m_chips->setObjectName(QStringLiteral("barcos"));
    auto* h = new QHBoxLayout(m_chips);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addStretch();
    corpo->addWidget(m_chips);

    QVBoxLayout* l = nullptr;
    m_vazio = cartao(QString(), &l);
    m_vazio->setObjectName(QStringLiteral("vazio"));
    m_vazioTexto = texto(QStringLiteral("Nenhum acerto fechado ainda."), c.textSecondary(), 10);
    m_vazioTexto->setObjectName(QStringLiteral("mensagem"));
    m_vazioTexto->setAlignment(Qt::AlignCenter);
    l->addWidget(m_vazioTexto);
    corpo->addWidget(m_vazio);

    // This second call points l at the new card's layout, so the widgets added below land here and
    // not in the empty-message card.
    m_fechados = cartao(QString(), &l);
    m_fechados->setObjectName(QStringLiteral("fechados"));
    m_titulo = texto(QString(), c.textPrimary(), 12, QFont::Bold);
    l->addWidget(m_titulo);
    l->addWidget(new AppDivider);
    m_lista = new AcertoLista(new AcertoListaModelo([](const Acerto& a) { return vistaDoFechado(a); }));
    m_lista->setObjectName(QStringLiteral("acertosFechados"));
    l->addWidget(m_lista);
    corpo->addWidget(m_fechados);
    corpo->addSpacing(80);
    // Hidden until preencher has data, so an early return there on the first fill does not claim
    // that there are no closed settlements.
    for (QWidget* w : {m_chips, m_vazio, m_fechados})
        w->hide();
}

void AcertoFechadoScreen::preencherChips(const AppColorsOf& c, const QList<Barco>& barcos,
                                         const std::optional<Barco>& barco) {
    // The chips are the boats, ahead of the row's closing stretch; a boat renamed is a new chip.
    if (!m_chipsRows)
        m_chipsRows = std::make_unique<AppKeyedRows>(static_cast<QBoxLayout*>(m_chips->layout()));
    m_chipsRows->begin();
    for (const Barco& b : barcos) {
        const QString nome = b.nome;
        // Renaming boat "7" from "Mar" to "Sol" changes the key from "7/Mar" to "7/Sol". The
        // button's text and click handler are fixed when it is built, so an unchanged key would
        // keep the old name in both.
        auto* chip = m_chipsRows->row<QPushButton>(b.id + QLatin1Char('/') + nome, [this, &nome] {
            auto* w = new QPushButton(nome);
            w->setObjectName(QStringLiteral("chip"));
            w->setCheckable(true);
            w->setCursor(Qt::PointingHandCursor);
            // nome is copied here because the click comes long after this loop pass, when the
            // local that the builder refers to is gone.
            connect(w, &QPushButton::clicked, this, [this, nome] { escolher(nome); });
            return w;
        });
        const bool escolhido = barco && b.nome == barco->nome;
        // A click toggles a checkable button by itself, so the state is set again from the
        // selection. setChecked does not emit clicked, so this cannot call escolher.
        chip->setChecked(escolhido);
        const QString estilo =
            escolhido ? QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                                       "border-radius: 14px; padding: 6px 14px; font-weight: 600; }")
                            .arg(navy().name(), appCss(AppFixed::kWhite))
                      : QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                                       "border-radius: 14px; padding: 6px 14px; }")
                            .arg(c.surfaceRaised().name(), c.textPrimary().name(), c.border().name());
        // Setting the same sheet again would polish the chip anew for nothing.
        if (chip->styleSheet() != estilo)
            chip->setStyleSheet(estilo);
    }
    m_chipsRows->end();
}

void AcertoFechadoScreen::preencher() {
    const AppColorsOf c = AppColorsCtx::col(this);
    // The boats are one of the section's reads: a failure is said, never shown as no closed settlement.
    const auto& barcos = fontes().watch(barcosProvider);
    if (!fontes().ready())
        return;
    const QList<Barco> lista = barcos.value();
    const std::optional<Barco> barco =
        resolverBarcoSelecionado(lista, consumer().watch(selectedBarcoProvider));
    m_chips->setVisible(lista.size() >= 2);
    if (lista.size() >= 2)
        preencherChips(c, lista, barco);

    QList<Acerto> fechados;
    if (barco) {
        // Returns before either card is touched, so they keep what the last fill gave them; the
        // chips above are already up to date.
        if (!fontesProntas(nullptr, barco->id))
            return;
        for (const Acerto& a :
             consumer().watch(acertosCalculadosProvider(chaveAcertoBarco(barco->id, barco->nome))))
            if (a.status == EstadoAcerto::Fechado)
                fechados.append(a);
    }
    // Exactly one of the two cards is visible after a fill; having no boat counts as empty. Both
    // tests must come before the list is moved into the model below.
    m_vazio->setVisible(fechados.isEmpty());
    pintar(m_vazioTexto, c.textSecondary());
    m_fechados->setVisible(!fechados.isEmpty());
    m_lista->modelo()->setAcertos(std::move(fechados));
    // Without a boat the title keeps its old text, which is not seen because its card is hidden.
    if (barco) {
        m_titulo->setText(QStringLiteral("Acertos de ") + barco->nome);
        pintar(m_titulo, c.textPrimary());
    }
}

#include "moc_acerto_fechado_screen.cpp"
