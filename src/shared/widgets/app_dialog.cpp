/*
 * Lays out a modal card as a title, a free body and a row of two buttons, and runs it as a
 * yes-or-no question when asked. The kind of action given at construction settles the action
 * button's look, which button is the default and where the focus starts. confirm() builds the
 * dialog through confirmation(), waits for ask() and turns the result into a bool. The widget is
 * larger than the card it paints: the constructor's margins, panelGeometry() and paintEvent()
 * share kShadowRoom and have to agree on it. Colours are set in restyle() and paintEvent(), not in
 * the layout code.
 */
#include "shared/widgets/app_dialog.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/box_shadow_painter.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

AppDialog::AppDialog(QWidget* context, const QString& title, const QString& actionText, Action action)
    : AppModalPanel(context), m_kind(action), m_root(new QVBoxLayout(this)), m_body(new QVBoxLayout),
      m_title(new QLabel(title)),
      m_cancel(new AppButton(QStringLiteral("Cancelar"), AppButton::Kind::Outlined)),
      m_action(new AppButton(actionText, action == Action::Destructive ? AppButton::Kind::Danger
                                                                       : AppButton::Kind::Filled)) {
    setObjectName(QStringLiteral("appDialog"));
    setWindowTitle(title);
    // The layout keeps its contents off the outer strip, where the shadow is painted. With another
    // margin here the contents would no longer line up with the card drawn in paintEvent().
    m_root->setContentsMargins(kShadowRoom, kShadowRoom, kShadowRoom, kShadowRoom);
    m_root->setSpacing(0);

    // The padded part is a widget of its own inside m_root, which itself adds no padding within
    // the card. That lets setHeader() put a band above it that runs from edge to edge.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kPadding, kPadding - 4, kPadding, kPadding - 4);
    column->setSpacing(16);
    m_title->setObjectName(QStringLiteral("titulo"));
    m_title->setFont(appFont(18, QFont::Bold));
    m_title->setWordWrap(true);
    column->addWidget(m_title);
    // Placed first: shown before it has a parent, it would open as a window of its own.
    m_title->setVisible(!title.isEmpty());
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    column->addLayout(m_body);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 4, 0, 0);
    actions->setSpacing(10);
    actions->addStretch();
    m_cancel->setObjectName(QStringLiteral("cancelar"));
    m_action->setObjectName(QStringLiteral("acao"));
    actions->addWidget(m_cancel);
    actions->addWidget(m_action);
    column->addLayout(actions);
    m_root->addWidget(content);

    // Enter runs the default button. A destructive action must never be it, nor take Enter when focused:
    // there Enter falls to "Cancelar".
    m_cancel->setAutoDefault(false);
    m_action->setAutoDefault(false);
    if (action == Action::Destructive)
        m_cancel->setDefault(true);
    else
        m_action->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The click goes through runAction(), which looks up the handler at that moment, so a handler
    // may be set after construction.
    connect(m_action, &QPushButton::clicked, this, &AppDialog::runAction);

    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

AppDialog* AppDialog::confirmation(QWidget* context, const AppConfirmOptions& options) {
    auto* dialog = new AppDialog(context, options.title, options.action,
                                 options.destructive ? Action::Destructive : Action::Primary);
    // An empty text adds no label, so the body holds no blank paragraph.
    if (!options.text.isEmpty())
        dialog->addText(options.text);
    return dialog;
}

QCoro::Task<bool> AppDialog::confirm(QWidget* context, AppConfirmOptions options) {
    // The dialog can be destroyed while the coroutine is suspended. QPointer then reads null, and
    // the check after the await skips deleteLater().
    QPointer<AppDialog> dialog = confirmation(context, options);
    const DialogResult result = co_await dialog->ask();
    if (dialog)
        dialog->deleteLater();
    // A result other than Confirmed, whatever ended the dialog, becomes false.
    co_return result == DialogResult::Confirmed;
}

AppConfirmOptions AppDialog::discardChanges() {
    AppConfirmOptions pergunta;
    pergunta.title = QStringLiteral("Descartar alterações?");
    pergunta.action = QStringLiteral("Descartar");
    pergunta.destructive = true;
    return pergunta;
}

QString AppDialog::title() const {
    return m_title->text();
}

QLabel* AppDialog::addText(const QString& text) {
    auto* label = new QLabel(text);
    // The count includes whatever was put in through bodyLayout(), so a paragraph added after a
    // field does not get this name.
    if (m_body->count() == 0)
        label->setObjectName(QStringLiteral("texto"));
    label->setWordWrap(true);
    label->setFont(appFont(14));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    setTextColor(label, AppColorsCtx::col(this).textSecondary());
    // Marks the label for restyle(), which recolours just the labels carrying this property.
    // Labels that a form adds by itself keep their own colours.
    label->setProperty("appDialogText", true);
    m_body->addWidget(label);
    return label;
}

void AppDialog::setHeader(QWidget* header) {
    // The old header lives until control returns to the event loop, so it may be replaced from one
    // of its own signals.
    if (m_header)
        m_header->deleteLater();
    m_header = header;
    m_root->insertWidget(0, header);
}

void AppDialog::setPreferredWidth(int width) {
    m_width = width;
    place();
}

void AppDialog::runAction() {
    // A handler takes the place of accept(): nothing here closes the dialog after it runs, so it
    // has to do that itself once its checks pass.
    if (m_handler)
        m_handler();
    else
        accept();
}

QWidget* AppDialog::initialFocus() const {
    if (m_kind == Action::Destructive)
        return m_cancel;
    // A form starts in its first field; a plain question on its action.
    QWidget* w = const_cast<AppDialog*>(this);
    // The focus chain is circular and spans the whole window, so the walk stops on coming back to
    // the dialog and skips widgets outside it.
    while ((w = w->nextInFocusChain()) && w != this) {
        if (!isAncestorOf(w) || w == m_cancel || w == m_action)
            continue;
        // isVisibleTo(this) asks whether the field would show along with the dialog, so it also
        // works before the dialog is on screen, when isVisible() is still false.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled() &&
            !qobject_cast<QAbstractButton*>(w) && !qobject_cast<AppAsyncActionButton*>(w))
            return w;
    }
    return m_action;
}

QRect AppDialog::panelGeometry(const QRect& area) const {
    // The widget may come within 16 - 12 = 4 pixels of the area's edge, which leaves the card
    // inside it 16 away.
    const int room = kWindowMargin - kShadowRoom;
    // At the default 440 the widget wants 440 + 24 = 464. An area 1000 wide grants it, at x offset
    // 268; one 360 wide gives 360 - 8 = 352, so the card is 328 wide.
    const int width = std::min(m_width + 2 * kShadowRoom, area.width() - 2 * room);
    // Wrapped labels grow taller as the card narrows, so the height is asked for at the width just
    // chosen.
    const int wanted = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->totalSizeHint().height();
    const int height = std::min(wanted, area.height() - 2 * room);
    return {area.x() + (area.width() - width) / 2, area.y() + std::max(room, (area.height() - height) / 2),
            width, height};
}

void AppDialog::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    setTextColor(m_title, c.textPrimary());
    for (auto* label : findChildren<QLabel*>())
        if (label->property("appDialogText").toBool())
            setTextColor(label, c.textSecondary());
    // The card's surface and shadow read their tokens while painting, so a repaint is enough to
    // refresh them.
    update();
}

void AppDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom);
    // The shadow goes first so that the card's fill covers the part beneath it.
    paintBoxShadows(p, box, kRadius, AppShadowsCtx::shadows(this).cardShadow());
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(path, modalSurfaceColor(this));
}

#include "moc_app_dialog.cpp"
