/*
 * Paints a button that shows a date beside a calendar icon. setData() stores the date and its
 * formatted text, and both the size hint and the painting work from that text. A token change only
 * asks for a repaint, since the colours are read at each paint.
 */
#include "features/relatorios/presentation/rel_data_botao.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_icons.h"

#include <QPainter>

RelDataBotao::RelDataBotao(QWidget* parent) : QAbstractButton(parent) {
    setFont(appFont(13));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    new TokenContextWatcher(this, [this] { update(); });
}

void RelDataBotao::setData(const QDate& data) {
    m_data = data;
    setText(fmtDate(data));
    update();
}

QSize RelDataBotao::sizeHint() const {
    const QFontMetrics fm(font());
    // The 60 covers the fixed parts of the painting, 12 + 16 + 8 before the text and 12 after it,
    // 48 in all, with 12 to spare.
    return {fm.horizontalAdvance(text()) + 60, fm.height() + 18};
}

void RelDataBotao::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(hasFocus() ? c.primary() : c.divider(), 1));
    p.setBrush(c.surface());
    // Half a pixel in, the 1-wide pen falls whole within the widget instead of being cut at its
    // edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    const int icone = 16;
    p.drawPixmap(12, (height() - icone) / 2,
                 tintedPixmap(appIcon(AppGlyph::Calendar), icone, c.textSecondary(), devicePixelRatioF()));
    p.setPen(c.textPrimary());
    p.setFont(font());
    p.drawText(rect().adjusted(12 + icone + 8, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

#include "moc_rel_data_botao.cpp"
