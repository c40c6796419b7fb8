/*
 * Builds small pieces for the sales entry screen: labels, rows and a field that picks one option
 * from a searchable sheet. A click or a key on PickerField opens the sheet, the typed text goes
 * through filtrarOpcoes to refill the list, and the chosen row is handed to the onEscolha
 * callback. The field does not change its own value after a choice: its owner has to call
 * preencher to show the new one.
 */
#include "features/viagens/presentation/vendas_lancar_pecas.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_choice_list.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/focus_ring.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

// The label comes back without a parent, so the caller must put it in a layout or own it.
QLabel* vendas_lancar::rotulo(const QString& texto, qreal tamanho, QFont::Weight peso) {
    auto* l = new QLabel(texto);
    l->setFont(appFont(tamanho, peso));
    l->setWordWrap(true);
    return l;
}

// Adding a and b to the layout makes the new row their parent, so they are destroyed with it. b
// may be null, which leaves a alone in the row.
QWidget* vendas_lancar::linhaH(QWidget* a, QWidget* b, int stretchA, int stretchB) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a, stretchA);
    if (b)
        l->addWidget(b, stretchB);
    return w;
}

// ------------------------------------------------------------------------------------------------ picker

QList<OpcaoPicker> filtrarOpcoes(const QList<OpcaoPicker>& opcoes, const QString& busca) {
    // Spaces at the ends and letter case do not count, so " TIL " finds "Tilápia". Accents do:
    // "tila" does not. A blank search returns the whole list, and matches keep their original
    // order.
    const QString q = busca.trimmed().toLower();
    if (q.isEmpty())
        return opcoes;
    QList<OpcaoPicker> out;
    for (const OpcaoPicker& o : opcoes)
        if (o.texto.toLower().contains(q))
            out.append(o);
    return out;
}

PickerField::PickerField(QString valor, QString dica, QList<OpcaoPicker> opcoes,
                         std::function<void(const OpcaoPicker&)> onEscolha, QWidget* parent)
    : QWidget(parent), m_valor(std::move(valor)), m_dica(std::move(dica)), m_opcoes(std::move(opcoes)),
      m_onEscolha(std::move(onEscolha)) {
    setCursor(Qt::PointingHandCursor);
    // StrongFocus lets both Tab and a click bring the keys here, which keyPressEvent needs to open
    // the sheet.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(42);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString PickerField::textoMostrado() const {
    return m_valor.isEmpty() ? m_dica : m_valor;
}

void PickerField::preencher(const QString& valor, const QList<OpcaoPicker>& opcoes) {
    // The options are replaced before the early return, so a new list is taken even when the value
    // is the same. They are not painted, so only a new value asks for a repaint. A sheet already
    // open keeps the options it copied.
    m_opcoes = opcoes;
    if (valor == m_valor)
        return;
    m_valor = valor;
    update();
}

void PickerField::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The keys are where the user clicked: the sheet gives them back here.
        setFocus(Qt::MouseFocusReason);
        abrir();
    }
}

void PickerField::keyPressEvent(QKeyEvent* event) {
    // The four modifiers are tested by name instead of asking for none at all: Enter on the
    // numeric keypad arrives with KeypadModifier and must still open the sheet.
    const bool semModificador = !(
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (semModificador &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        event->accept();
        abrir();
        return;
    }
    // Other keys go to the base class, which ignores them so that the parent widgets can handle
    // them.
    QWidget::keyPressEvent(event);
}

void PickerField::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus ring is drawn from hasFocus(), so the field must be repainted when focus comes and
    // when it goes.
    update();
}

void PickerField::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void PickerField::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the 1-pixel border on pixel centres and keeps it inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.border(), 1));
    p.setBrush(c.surface());
    p.drawRoundedRect(r, 10, 10);
    const bool vazio = m_valor.isEmpty();
    p.setFont(appFont(14, vazio ? QFont::Normal : QFont::Bold));
    p.setPen(vazio ? c.textMuted() : c.textPrimary());
    // Keeps the text clear of the icon: in a field 200 wide the text runs from 12 to 164 and the
    // icon from 170 to 188. Longer text is cut with an ellipsis.
    const QRect texto = rect().adjusted(12, 0, -36, 0);
    p.drawText(texto, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(textoMostrado(), Qt::ElideRight, texto.width()));
    p.drawPixmap(QRect(width() - 30, (height() - 18) / 2, 18, 18),
                 tintedPixmap(appIcon(AppGlyph::Search), 18, c.textSecondary(), devicePixelRatioF()));
    // Drawn last so that the ring stays above the background and border.
    if (hasFocus())
        paintFocusRing(p, this, r, 10);
}

void PickerField::abrir() {
    escolher(QPointer<PickerField>(this));
}

QCoro::Task<> PickerField::escolher(QPointer<PickerField> self) {
    if (!self)
        co_return;
    // Held by QPointer because the sheet can be destroyed during the wait further down.
    QPointer<AppSheet> sheet = new AppSheet(self, QStringLiteral("Selecionar"));
    sheet->setObjectName(QStringLiteral("pickerSheet"));
    AppTextFieldOptions o;
    o.capitalization = TextCapitalization::Words;
    o.autofocus = true;
    o.prefixIcon = appIcon(AppGlyph::Search);
    auto* busca = new AppTextField(QStringLiteral("Buscar..."), o);
    busca->setObjectName(QStringLiteral("busca"));
    excludeFromUnsavedChanges(busca); // a search to choose by, not something to keep
    sheet->bodyLayout()->addWidget(busca);
    auto* lista = new AppChoiceList;
    lista->setObjectName(QStringLiteral("opcoes"));
    lista->takeArrowsFrom(busca);
    lista->setMinimumHeight(320);
    lista->setFrameShape(QFrame::NoFrame);
    auto* vazio = new QLabel(QStringLiteral("Nenhum resultado"));
    vazio->setObjectName(QStringLiteral("nenhumResultado"));
    vazio->setAlignment(Qt::AlignCenter);
    sheet->bodyLayout()->addWidget(lista);
    sheet->bodyLayout()->addWidget(vazio);
    // The sheet works on copies, so a call to preencher on the field while it is open does not
    // change the rows under the user.
    const QList<OpcaoPicker> opcoes = self->m_opcoes;
    const QString atual = self->m_valor;
    // Runs once with an empty search to fill the list, then again at each change of the text.
    auto preencher = [lista, vazio, opcoes, atual](const QString& q) {
        lista->clear();
        const QList<OpcaoPicker> passam = filtrarOpcoes(opcoes, q);
        for (int i = 0; i < passam.size(); ++i) {
            auto* item = new QListWidgetItem(passam[i].texto);
            item->setData(Qt::UserRole, i);
            item->setData(Qt::UserRole + 1, passam[i].id ? QVariant(*passam[i].id) : QVariant());
            if (passam[i].texto == atual) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setText(passam[i].texto + QStringLiteral("  ✓"));
            }
            // The plain text is stored apart because the current option is displayed with a tick:
            // the row shows "Tilápia  ✓" but must give back "Tilápia".
            item->setData(Qt::UserRole + 2, passam[i].texto);
            lista->addItem(item);
        }
        // Either the list or the "no result" label is visible, never both.
        lista->setVisible(!passam.isEmpty());
        vazio->setVisible(passam.isEmpty());
    };
    preencher(QString());
    QObject::connect(busca, &AppTextField::textChanged, lista, preencher);
    // The choice travels as properties of the sheet, set before accept() so that they are there
    // when the wait ends. The row itself could not be kept: refilling the list deletes its items.
    QObject::connect(lista, &AppChoiceList::chosen, sheet, [sheet](QListWidgetItem* item) {
        sheet->setProperty("escolha", item->data(Qt::UserRole + 2));
        sheet->setProperty("escolhaId", item->data(Qt::UserRole + 1));
        sheet->accept();
    });
    sheet->open();
    Q_EMIT self->sheetAberta(sheet, busca, lista);
    const DialogResult r = co_await awaitDialog(sheet);
    if (!sheet)
        co_return;
    // Both values are read before the sheet is scheduled for deletion.
    const QVariant escolha = sheet->property("escolha");
    const QVariant escolhaId = sheet->property("escolhaId");
    sheet->deleteLater();
    // Closing the sheet without choosing a row leaves the callback uncalled, and so does losing
    // the field meanwhile.
    if (!self || r != DialogResult::Confirmed || !escolha.isValid())
        co_return;
    // An option without an id stored an empty QVariant, which becomes nullopt here and not an
    // empty string, so the callback can tell the two apart.
    OpcaoPicker o2{escolha.toString(), escolhaId.isNull() || !escolhaId.isValid()
                                           ? std::nullopt
                                           : std::optional<QString>(escolhaId.toString())};
    if (self->m_onEscolha)
        self->m_onEscolha(o2);
}

#include "moc_vendas_lancar_pecas.cpp"
