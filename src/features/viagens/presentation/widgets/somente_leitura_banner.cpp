/*
 * Draws a notice of an icon and a wrapping text on a rounded band, with colours taken from an
 * Options value. The options hold pointers to AppColorsOf methods, not colours, so restyle() and
 * paintEvent() look up the current tones when they run; a TokenContextWatcher calls restyle()
 * again later. Two factory methods fill in the ready-made variants.
 */
#include "features/viagens/presentation/widgets/somente_leitura_banner.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/viagens/presentation/widgets/pecas_viagem.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>

SomenteLeituraBanner::SomenteLeituraBanner(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(14, 12, 14, 12);
    h->setSpacing(10);
    m_icone = new QLabel;
    h->addWidget(m_icone);
    m_texto = new QLabel(m_options.texto);
    m_texto->setObjectName(QStringLiteral("texto"));
    m_texto->setFont(appFont(14, m_options.peso));
    m_texto->setWordWrap(true);
    // Stretch 1 gives the text the width the icon leaves, which is where it wraps.
    h->addWidget(m_texto, 1);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

SomenteLeituraBanner* SomenteLeituraBanner::conferenciaConfirmada() {
    Options o;
    o.texto = QStringLiteral("Conferência confirmada — somente visualização");
    o.icone = AppGlyph::CheckCircle;
    o.tamanhoIcone = 20;
    o.peso = QFont::DemiBold;
    o.cor = &AppColorsOf::successText;
    o.fundo = &AppColorsOf::successSoft;
    o.borda = &AppColorsOf::successBorder;
    auto* banner = new SomenteLeituraBanner(o);
    banner->setObjectName(QStringLiteral("conferenciaConfirmada"));
    return banner;
}

SomenteLeituraBanner* SomenteLeituraBanner::producaoEncerrada() {
    Options o;
    // Only the text is set; the lock, sizes and muted tones are the defaults of Options.
    o.texto = QStringLiteral("Produção encerrada — somente visualização");
    auto* banner = new SomenteLeituraBanner(o);
    banner->setObjectName(QStringLiteral("producaoEncerrada"));
    return banner;
}

void SomenteLeituraBanner::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    const QColor cor = (c.*m_options.cor)();
    m_icone->setPixmap(
        tintedPixmap(appIcon(m_options.icone), m_options.tamanhoIcone, cor, devicePixelRatioF()));
    setTextColor(m_texto, cor);
    // The band is painted in paintEvent(), not held by a child, so it needs a repaint of its own
    // to take new colours.
    update();
}

void SomenteLeituraBanner::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    pintarFaixa(this, (c.*m_options.fundo)(), (c.*m_options.borda)(), 12);
}

#include "moc_somente_leitura_banner.cpp"
