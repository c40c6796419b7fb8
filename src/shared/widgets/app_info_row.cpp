/*
 * Shows a label and a value on one line, coloured from tokens looked up on the row itself. The
 * constructor styles both once and the watcher reruns restyle; setValue swaps only the text, so
 * font and colour stay.
 */
#include "shared/widgets/app_info_row.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kFontSize = 14;
}

AppInfoRow::AppInfoRow(QString label, QString value, AppColorToken valueColor, QWidget* parent)
    : QWidget(parent), m_valueColor(valueColor), m_label(new QLabel(label, this)),
      m_value(new QLabel(value, this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);
    m_label->setFont(appFont(kFontSize));
    // Ignored drops the label's size hint and minimum, so a long label is cut short instead of
    // widening the row or squeezing the value.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_value->setFont(appFont(kFontSize, QFont::DemiBold));
    m_value->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_value, 0);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

void AppInfoRow::setValue(const QString& value) {
    m_value->setText(value);
}
QString AppInfoRow::value() const {
    return m_value->text();
}

QColor AppInfoRow::valueColor() const {
    const AppColorsOf c = AppColorsCtx::col(this);
    // The token is a member function pointer called on the current colours, so null must be tested
    // before the call.
    return m_valueColor ? (c.*m_valueColor)() : c.textPrimary();
}

void AppInfoRow::restyle() {
    setTextColor(m_label, AppColorsCtx::col(this).textSecondary());
    setTextColor(m_value, valueColor());
}

#include "moc_app_info_row.cpp"
