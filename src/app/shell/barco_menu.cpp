/*
 * Builds the boat popup from hand-painted ChromeButton rows and hands the chosen id back through a
 * callback. The constructor copies colours, names and ids into the rows and measures the widest
 * name; popupBelow() turns that width and the row count into a geometry, shows the popup and
 * focuses the first row. Clicks, keys on a focused row and choose() end in the same clicked
 * handler. WA_DeleteOnClose means it must be created with new.
 */
#include "app/shell/barco_menu.h"

#include "app/shell/shell_chrome.h"
#include "design/tokens/app_colors.h"

#include <QVBoxLayout>

using AppColorsCtx::col;

BarcoMenu::BarcoMenu(QWidget* tokensFrom, const QList<Barco>& barcos, const QString& markedId,
                     std::function<void(QString)> onChoose)
    : QWidget(tokensFrom, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    setObjectName(QStringLiteral("barcoMenu"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Keeps the corners outside the rounded rectangle of paintEvent() see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // The selector sits in the desktop frame: the menu takes that frame's tokens, not the window's.
    const auto colors = col(tokensFrom);
    m_fill = colors.surface();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kBarcoMenuPadding, 0, kBarcoMenuPadding);
    column->setSpacing(0);
    const QColor primary = colors.primary(), text = colors.textPrimary();
    // Feeds m_naturalWidth: a longest name of 120 gives 16 + 120 + 42 = 178, while one of 500 is
    // capped at 420.
    int widest = 0;
    for (const Barco& b : barcos) {
        const bool marked = b.id == markedId;
        widest = std::max(
            widest,
            QFontMetrics(chromeFont(14, marked ? QFont::Bold : QFont::Medium)).horizontalAdvance(b.nome));
        auto* row = new ChromeButton(this);
        row->setObjectName(QStringLiteral("barcoMenuRow:") + b.nome);
        row->setAccessibleName(b.nome);
        row->setFixedHeight(kBarcoMenuRowHeight);
        const QString nome = b.nome;
        row->painter = [nome, marked, primary, text](QPainter& p, const QRect& r, bool hovered) {
            if (hovered)
                p.fillRect(r, QColor(text.red(), text.green(), text.blue(), 20));
            p.setPen(marked ? primary : text);
            p.setFont(chromeFont(14, marked ? QFont::Bold : QFont::Medium));
            // A marked row gives up 42 at the right for its check: in a row 178 wide the label
            // ends at 135 and the check spans 145 to 163.
            const QRect label = r.adjusted(16, 0, marked ? -42 : -16, 0);
            p.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                       p.fontMetrics().elidedText(nome, Qt::ElideRight, label.width()));
            if (marked)
                drawIcon(p, ShellIcon::Check, QRectF(r.right() - 32, r.center().y() - 9, 18, 18), primary);
        };
        const QString id = b.id;
        // The deletion set off by close() waits for the event loop, so the captured id and
        // onChoose still exist for the call after it.
        connect(row, &QAbstractButton::clicked, this, [this, id, onChoose] {
            close(); // closes first, then selects
            onChoose(id);
        });
        m_rows.append(row);
        column->addWidget(row);
    }
    // Wide enough for the longest name and its check mark, within reason.
    m_naturalWidth = std::min(16 + widest + 42, 420);
}

QStringList BarcoMenu::rowLabels() const {
    QStringList out;
    for (auto* row : m_rows)
        out << row->accessibleName();
    return out;
}

// Goes through click(), so it closes the menu and reports the id as a tap would; an index outside
// the rows is ignored.
void BarcoMenu::choose(int index) {
    if (index >= 0 && index < m_rows.size())
        m_rows[index]->click();
}

void BarcoMenu::popupBelow(QWidget* anchor) {
    // Its left edge at the anchor's left edge, its top 4 below the anchor's bottom edge.
    const int w = std::max(anchor->width(), m_naturalWidth);
    // Three boats make 2 * 8 + 3 * 48 = 160.
    const int h = kBarcoMenuPadding * 2 + int(m_rows.size()) * kBarcoMenuRowHeight;
    setGeometry(QRect(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)), QSize(w, h)));
    show();
    if (!m_rows.isEmpty())
        m_rows.first()->setFocus(Qt::PopupFocusReason);
}

void BarcoMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

void BarcoMenu::keyPressEvent(QKeyEvent* event) {
    // Arrows walk the rows, as in any menu; Escape closes it without a choice.
    const int at = int(m_rows.indexOf(static_cast<ChromeButton*>(focusWidget())));
    if (event->key() == Qt::Key_Down && !m_rows.isEmpty()) {
        m_rows[std::min(at + 1, int(m_rows.size()) - 1)]->setFocus(Qt::TabFocusReason);
        return;
    }
    if (event->key() == Qt::Key_Up && !m_rows.isEmpty()) {
        m_rows[std::max(at - 1, 0)]->setFocus(Qt::BacktabFocusReason);
        return;
    }
    QWidget::keyPressEvent(event);
}

#include "moc_barco_menu.cpp"
