/*
 * Builds the panel that reports an exception on screen and repeats it in the debug output. The
 * constructor fills a scroll area with one selectable label and logs last, so creating a panel
 * does both. The screen gets a shortened stack, the log the full one.
 */
#include "app/error_panel.h"

#include "design/tokens/app_fixed_colors.h"
#include "shared/widgets/app_scroll_area.h"

#include <QDebug>
#include <QFontDatabase>
#include <QLabel>
#include <QVBoxLayout>

QString ErrorPanel::panelText(const QString& exceptionText, const QStringList& stack) {
    // Of 20 stack lines, mid(0, 12) keeps the first 12; a shorter list stays whole, and an empty
    // one leaves just the blank line after the exception.
    return QStringLiteral("❌ WIDGET ERROR\n") + exceptionText + QStringLiteral("\n\n") +
           stack.mid(0, kMaxStackLines).join(QLatin1Char('\n'));
}

void ErrorPanel::log(const QString& exceptionText, const QStringList& stack) {
    const QString rule(34, QChar(0x2550));
    // Without noquote, QDebug would quote the strings and escape the stack's line breaks.
    qDebug().noquote() << rule;
    qDebug().noquote() << exceptionText;
    qDebug().noquote() << (stack.isEmpty() ? QStringLiteral("(sem stack)") : stack.join(QLatin1Char('\n')));
    qDebug().noquote() << rule;
}

ErrorPanel::ErrorPanel(const QString& exceptionText, const QStringList& stack, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("errorPanel"));
    // Needed for a child widget to paint its palette's Window colour.
    setAutoFillBackground(true);
    auto pal = palette();
    pal.setColor(QPalette::Window, appFixed(AppFixed::kErrorPanel));
    setPalette(pal);
    auto* scroll = new AppScrollArea(this);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* label = new QLabel(panelText(exceptionText, stack));
    label->setObjectName(QStringLiteral("errorPanelText"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label->setMargin(12);
    auto font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(11);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(appCss(AppFixed::kWhite)));
    scroll->setWidget(label);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    log(exceptionText, stack);
}

#include "moc_error_panel.cpp"
