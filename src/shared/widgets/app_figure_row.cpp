/*
 * Lays out a label and a detail at the left and a value at the right, all driven by one Options
 * struct. apply() carries the options into texts, fonts, margins and the value's width, then calls
 * restyle() for the colours. A theme change needs restyle() alone, since no size depends on the
 * theme. The rule under the row is painted by hand, not a child widget.
 */
#include "shared/widgets/app_figure_row.h"

#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_fit_label.h"
#include "shared/widgets/app_wrapped_label.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// The detail's slate wherever the face does not take its own dark secondary text.
constexpr QRgb kDetalheClaro = AppFixed::kFigureDetail;
} // namespace

AppFigureRow::AppFigureRow(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_label(new AppWrappedLabel),
      m_detail(new AppWrappedLabel), m_value(new AppFitLabel), m_layout(new QHBoxLayout(this)) {
    m_layout->setSpacing(10);
    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(1);
    m_label->setFont(appFont(13, QFont::DemiBold));
    m_label->setWordWrap(true);
    esquerda->addWidget(m_label);
    QFont italico = appFont(11.5);
    italico.setItalic(true);
    m_detail->setFont(italico);
    m_detail->setWordWrap(true);
    esquerda->addWidget(m_detail);
    // Stretch 1 gives the left column all the spare width, so the values of stacked rows stay at
    // the right edge.
    m_layout->addLayout(esquerda, 1);
    m_value->setObjectName(QStringLiteral("dreValor"));
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_layout->addWidget(m_value);
    apply();
    new TokenContextWatcher(this, [this] { restyle(); });
}

void AppFigureRow::setOptions(Options options) {
    m_options = std::move(options);
    apply();
}

void AppFigureRow::apply() {
    // A row with a divider gets one more pixel at the bottom, 9 instead of 8, and paintEvent()
    // draws the rule in it. The content keeps the same room either way.
    m_layout->setContentsMargins(m_options.indent, 8, 12, m_options.divider ? 9 : 8);
    m_label->setText(m_options.label);
    m_detail->setText(m_options.detail);
    m_detail->setVisible(!m_options.detail.isEmpty());
    m_value->setText(m_options.value);
    m_value->setFont(appFont(13.5, m_options.bold ? QFont::Bold : QFont::DemiBold));
    // Measured with the font set just above, since bold text is wider. Setting the font later
    // would size the slot for the previous one.
    const int natural = QFontMetrics(m_value->font()).horizontalAdvance(m_options.value) + 2;
    // A text 60 wide gives 62 and gets the minimum of 88; one 100 wide gets 102; one 150 wide
    // gives 152 and is held to 136, where the label has to fit it.
    m_value->setFixedWidth(std::clamp(natural, kValorMinimo, kValorMaximo));
    restyle();
}

void AppFigureRow::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    // The colours are pointers to member functions of AppColorsOf; a row without a label colour
    // uses textPrimary.
    setTextColor(m_label, (c.*(m_options.labelColor.value_or(&AppColorsOf::textPrimary)))());
    // On a dark narrow screen the detail takes textSecondary's dark value; elsewhere a fixed slate.
    const bool escuroEstreito = c.isDark() && !c.isDesktopLight();
    setTextColor(m_detail, escuroEstreito ? c.textSecondary() : QColor::fromRgba(kDetalheClaro));
    setTextColor(m_value, (c.*(m_options.valueColor))());
    // The rule's colour is read in paintEvent(), so it needs a repaint to follow the theme.
    update();
}

void AppFigureRow::paintEvent(QPaintEvent*) {
    if (!m_options.divider)
        return;
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), AppColorsCtx::col(this).surfaceMuted());
}

#include "moc_app_figure_row.cpp"
