/*
 * Shows three figures side by side in a card, each under its caption, and colours the difference
 * by its tone. mostrar() writes the texts and keeps the difference as a number, then calls
 * restyle(); the TokenContextWatcher calls restyle() too, so the colour can be worked out again
 * with no new figures. The text getters read back what the labels show.
 */
#include "features/viagens/presentation/widgets/totais_conferencia_card.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/viagens/data/models/conferencia_item.h"
#include "features/viagens/presentation/widgets/conferencia_diferenca.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TotaisConferenciaCard::TotaisConferenciaCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("totais"));
    auto* inner = new QWidget;
    auto* h = new QHBoxLayout(inner);
    h->setContentsMargins(0, 0, 0, 0);
    // Builds one column and returns its value label for the caller to keep; the caption goes into
    // m_rotulos, which restyle() recolours. Stretch 1 on each gives the three columns equal
    // shares.
    const auto coluna = [&](const QString& rotulo, const char* nome) {
        auto* w = new QWidget;
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        auto* r = new QLabel(rotulo);
        r->setFont(appFont(12));
        r->setAlignment(Qt::AlignCenter);
        m_rotulos.append(r);
        auto* valor = new QLabel;
        valor->setObjectName(QString::fromLatin1(nome));
        valor->setFont(appFont(16, QFont::Bold));
        valor->setAlignment(Qt::AlignCenter);
        v->addWidget(r);
        v->addWidget(valor);
        h->addWidget(w, 1);
        return valor;
    };
    m_lancado = coluna(QStringLiteral("Lançado"), "totalLancado");
    m_conferido = coluna(QStringLiteral("Conferido"), "totalConferido");
    m_diferenca = coluna(QStringLiteral("Diferença"), "totalDiferenca");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(AppCard::elevated(inner, QMargins(14, 12, 14, 12)));
    // Must come after the three columns: restyle() uses their labels, which have no value before
    // that.
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

void TotaisConferenciaCard::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    for (QLabel* r : std::as_const(m_rotulos))
        setTextColor(r, c.textSecondary());
    setTextColor(m_lancado, c.textPrimary());
    setTextColor(m_conferido, c.textPrimary());
    setTextColor(m_diferenca, diferencaCor());
}

void TotaisConferenciaCard::mostrar(double lancado, double conferido, double diferenca) {
    m_lancado->setText(fmtQtd(lancado));
    m_conferido->setText(fmtQtd(conferido));
    m_diferenca->setText(fmtDiferenca(diferenca));
    m_valorDiferenca = diferenca;
    // The new difference may have another tone, so the colours follow it; the number must be
    // stored first.
    restyle();
}

QString TotaisConferenciaCard::lancado() const {
    return m_lancado->text();
}
QString TotaisConferenciaCard::conferido() const {
    return m_conferido->text();
}
QString TotaisConferenciaCard::diferenca() const {
    return m_diferenca->text();
}
QColor TotaisConferenciaCard::diferencaCor() const {
    return corDaDiferenca(AppColorsCtx::col(this), tomDaDiferenca(m_valorDiferenca));
}

#include "moc_totais_conferencia_card.cpp"
