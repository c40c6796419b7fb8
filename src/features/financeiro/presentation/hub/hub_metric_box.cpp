/*
 * Lays out a caption over a bold figure in a rounded, bordered box. Construction, a new figure and
 * a token change all end in the same restyle pass, which looks the colours up again for this
 * widget.
 */
#include "features/financeiro/presentation/hub/hub_metric_box.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QVBoxLayout>

HubMetricBox::HubMetricBox(const QString& objectName, const QString& label, QWidget* parent)
    : QWidget(parent), m_label(new QLabel(label)), m_value(new QLabel) {
    // Set before restyle(), which builds its "#name" selector from it; that selector also keeps
    // the border off the two labels.
    setObjectName(objectName);
    // A plain QWidget subclass paints no style sheet background without this.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);
    m_label->setFont(appFont(12));
    m_label->setWordWrap(true);
    m_value->setObjectName(QStringLiteral("valor"));
    m_value->setFont(appFont(17, QFont::Bold));
    m_value->setWordWrap(true);
    layout->addWidget(m_label);
    layout->addWidget(m_value);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

void HubMetricBox::setValue(const QString& text, Cor cor) {
    m_value->setText(text);
    m_cor = cor;
    restyle();
}

QString HubMetricBox::valueText() const {
    return m_value->text();
}

void HubMetricBox::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                      .arg(objectName(), c.surfaceMuted().name(), c.divider().name()));
    setTextColor(m_label, c.textSecondary());
    // m_cor points to a colour getter, so the figure keeps its role across themes.
    setTextColor(m_value, (c.*m_cor)());
}

#include "moc_hub_metric_box.cpp"
