/*
 * Builds the section that holds a register's rows and paints the menu card that leads to one. The
 * section lays out its widgets once; later setters change text, rows and visibility, or slip a new
 * row in below the header. Whether the add button shows depends on two stored flags and on the
 * intro row having been created. The card paints itself from its item and hover state and answers
 * a mouse release or a key by emitting the item's key. Both read their colours from the theme
 * context and refresh through a watcher.
 */
#include "features/ajustes/presentation/ajustes_widgets.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/text_token.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

RegistroSecao::RegistroSecao(const QString& titulo, const QString& vazio, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("registroSecao"));
    auto* content = new QWidget;
    m_corpo = new QVBoxLayout(content);
    m_corpo->setContentsMargins(0, 0, 0, 0);
    m_corpo->setSpacing(10);
    auto* header = new QHBoxLayout;
    m_titulo = new QLabel(titulo.toUpper());
    m_titulo->setObjectName(QStringLiteral("cardTitle"));
    m_titulo->setFont(appFont(12, QFont::Bold, 0.8));
    header->addWidget(m_titulo, 1);
    m_add = new AppButton(QStringLiteral("+ Adicionar"), AppButton::Kind::Filled);
    m_add->setObjectName(QStringLiteral("adicionar"));
    // Hidden until setPodeCriar allows creation or setIntro moves the button, so a section that is
    // never configured offers no way to add.
    m_add->setVisible(false);
    connect(m_add, &QPushButton::clicked, this, &RegistroSecao::adicionar);
    header->addWidget(m_add);
    m_spinner = new AppSpinner(18);
    m_spinner->setObjectName(QStringLiteral("salvando"));
    m_spinner->setVisible(false);
    header->addWidget(m_spinner);
    m_corpo->addLayout(header);
    m_vazio = new QLabel(vazio);
    m_vazio->setObjectName(QStringLiteral("vazio"));
    m_vazio->setAlignment(Qt::AlignCenter);
    m_vazio->setFont(appFont(12.5));
    m_corpo->addWidget(m_vazio);
    m_lista = new RegistroList;
    m_corpo->addWidget(m_lista);
    m_card = AppCard::elevated(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    restyle();
    // The style sheets hold colours as fixed strings, so they have to be rebuilt through restyle
    // when the theme context changes.
    new TokenContextWatcher(this, [this] { restyle(); });
}

QString RegistroSecao::titulo() const {
    return m_titulo->text();
}

void RegistroSecao::setPodeCriar(bool pode) {
    // The flag is stored even while a save hides the button, so that setOcupado(false) can bring
    // it back. Once the intro row exists the button's visibility is no longer decided here.
    m_podeCriar = pode;
    if (!m_introRow)
        m_add->setVisible(pode && !m_ocupado);
}

void RegistroSecao::setOcupado(bool ocupado) {
    m_ocupado = ocupado;
    m_spinner->setVisible(ocupado);
    // Passing the stored flag back in recomputes the button from both conditions without changing
    // the permission itself.
    setPodeCriar(m_podeCriar);
}

void RegistroSecao::setAddText(const QString& texto) {
    m_add->setText(texto);
}

void RegistroSecao::setNota(const QString& nota) {
    if (!m_nota) {
        m_nota = new QLabel;
        m_nota->setObjectName(QStringLiteral("nota"));
        m_nota->setWordWrap(true);
        // Index 0 of the body is the header, so index 1 puts the note directly below it and above
        // the hint and the list.
        m_corpo->insertWidget(1, m_nota);
    }
    m_nota->setText(nota);
    // The label is created after the constructor's restyle has run, so it needs this call to get
    // its colours.
    restyle();
}

void RegistroSecao::setIntro(const QString& texto) {
    // The row is built once: a second call returns here and the first text stays.
    if (m_introRow)
        return;
    m_introRow = new QWidget;
    auto* row = new QHBoxLayout(m_introRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(texto);
    label->setObjectName(QStringLiteral("intro"));
    label->setWordWrap(true);
    setTextToken(label, &AppColorsOf::textSecondary);
    row->addWidget(label, 1);
    // Takes the button out of the header before it joins the new row. Reparenting a Qt widget
    // hides it, and it may have been hidden already, which is why setVisible(true) follows.
    m_add->setParent(nullptr);
    row->addWidget(m_add);
    m_add->setVisible(true);
    m_corpo->insertWidget(1, m_introRow);
}

void RegistroSecao::setLinhas(QList<RegistroLinha> linhas) {
    // Both emptiness checks come before the move below, which may leave linhas empty. The list
    // receives an empty set too, so rows from an earlier call do not linger behind the hint.
    m_vazio->setVisible(linhas.isEmpty());
    m_lista->setVisible(!linhas.isEmpty());
    m_lista->setLinhas(std::move(linhas));
}

void RegistroSecao::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_titulo->setStyleSheet(QStringLiteral("color: %1;").arg(c.textSecondary().name()));
    m_vazio->setStyleSheet(QStringLiteral("color: %1; padding: 12px;").arg(c.textSecondary().name()));
    // The note is null until setNota is first called, while the two labels above exist from the
    // constructor on.
    if (m_nota)
        m_nota->setStyleSheet(
            QStringLiteral("QLabel { background: %1; border: 1px solid %2; color: %3;"
                           " border-radius: 10px; padding: 10px; }")
                .arg(c.primarySoft().name(), c.primaryBorder().name(), c.primaryStrong().name()));
}

// --- Menu cards
// ----------------------------------------------------------------------------------------------

AjusteMenuCard::AjusteMenuCard(AjusteMenuItem item, bool desktop, std::optional<QString> contagem,
                               QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_desktop(desktop), m_contagem(std::move(contagem)) {
    setObjectName(QStringLiteral("menu_") + m_item.key);
    setAccessibleName(m_item.titulo);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The card is painted rather than styled, so a repaint is enough to pick up new colours.
    new TokenContextWatcher(this, [this] { update(); });
}

QSize AjusteMenuCard::sizeHint() const {
    if (!m_desktop)
        return {160, 84};
    // Matches the wide layout in paintEvent: the bullets start at 16 + 60 + 6 = 82, each takes 22,
    // and 16 of padding closes the card. Three tags give 98 + 66 = 164. Change the offsets in both
    // places together.
    return {300, 98 + 22 * int(m_item.tags.size())};
}

void AjusteMenuCard::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel border on whole pixels and keeps it inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Focus gets the same border as hover, so keyboard users can see which card Enter or Space
    // will open.
    p.setPen(QPen(m_hover || hasFocus() ? c.primaryBorder() : c.divider(), 1));
    p.setBrush(c.surfaceRaised());
    p.drawRoundedRect(box, 14, 14);
    if (!m_desktop) {
        p.setPen(c.textPrimary());
        p.setFont(appFont(14, QFont::Bold));
        p.drawText(rect().adjusted(14, 10, -14, -10), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   m_item.titulo);
        return;
    }
    const int pad = 16;
    // The icon: the title's initial in a soft disc.
    const QRectF icon(pad, pad, 32, 32);
    p.setPen(Qt::NoPen);
    p.setBrush(c.primarySoft());
    p.drawRoundedRect(icon, 10, 10);
    p.setPen(c.primary());
    p.setFont(appFont(15, QFont::Bold));
    p.drawText(icon, Qt::AlignCenter, m_item.titulo.left(1));
    p.setPen(c.textPrimary());
    p.setFont(appFont(15, QFont::Bold));
    // Measured while the title font is set. The pill below needs the title's width after the
    // painter has moved on to a smaller font.
    const QFontMetrics fm(p.font());
    const int tx = pad + 32 + 10;
    p.drawText(QRect(tx, pad, width() - tx - pad, 32), Qt::AlignLeft | Qt::AlignVCenter, m_item.titulo);
    if (m_contagem) {
        p.setFont(appFont(11.5, QFont::DemiBold));
        const QFontMetrics fmc(p.font());
        const int w = fmc.horizontalAdvance(*m_contagem) + 16;
        // The pill follows the title's end: a title 100 wide puts it at x = 58 + 100 + 8 = 166.
        // Its height of 20, starting 6 down, centres it on the icon's 32. The extra 16 in its
        // width leaves 8 on each side of the text.
        const QRectF pill(tx + fm.horizontalAdvance(m_item.titulo) + 8, pad + 6, w, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(c.primarySoft());
        p.drawRoundedRect(pill, 10, 10);
        p.setPen(c.primary());
        p.drawText(pill, Qt::AlignCenter, *m_contagem);
    }
    p.setFont(appFont(12));
    p.setPen(c.textSecondary());
    p.drawText(QRect(pad, pad + 36, width() - 2 * pad, 18), Qt::AlignLeft | Qt::AlignVCenter,
               m_item.descricao);
    if (m_item.tags.isEmpty())
        return;
    // The separator and the bullets are drawn only for items with tags. The start at 76 clears the
    // description, which ends at 16 + 36 + 18 = 70.
    int y = pad + 60;
    p.setPen(QPen(c.divider(), 1));
    p.drawLine(pad, y, width() - pad, y);
    y += 6;
    p.setFont(appFont(12));
    for (const QString& tag : m_item.tags) {
        p.setPen(c.textMuted());
        p.drawText(QRect(pad, y, 14, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("›"));
        p.setPen(c.textSecondary());
        p.drawText(QRect(pad + 14, y, width() - 2 * pad - 14, 20), Qt::AlignLeft | Qt::AlignVCenter, tag);
        y += 22;
    }
}

void AjusteMenuCard::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the card cancels the click, as with an ordinary button. The position is
    // in the card's own coordinates, like rect().
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked(m_item.key);
    QWidget::mouseReleaseEvent(event);
}

void AjusteMenuCard::keyPressEvent(QKeyEvent* event) {
    // Key_Enter is the keypad's key and Key_Return the main one. Handled keys stop here; others go
    // to the base class, which lets the parent widget have them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT clicked(m_item.key);
        return;
    }
    QWidget::keyPressEvent(event);
}

void AjusteMenuCard::enterEvent(QEnterEvent*) {
    // paintEvent reads this flag for the border, so each change has to ask for a repaint.
    m_hover = true;
    update();
}

void AjusteMenuCard::leaveEvent(QEvent*) {
    m_hover = false;
    update();
}

#include "moc_ajustes_widgets.cpp"
