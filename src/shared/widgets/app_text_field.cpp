/*
 * Builds a labelled form field: the label, a frame with the optional icon, the editor and the
 * optional button, and below it an optional counter. maxLines decides once, in the constructor,
 * whether the editor is a QLineEdit or a QPlainTextEdit; the other pointer stays null, and the
 * methods branch on m_line. Both editors feed the same counter, onChanged callback and textChanged
 * signal, but enforce the length limit differently: the single line through its formatters, the
 * multi-line one by cutting the text after the change. Colours are applied at the end of
 * construction and again when the token context changes.
 */
#include "shared/widgets/app_text_field.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/utils/text_cut.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_place_keeper.h"
#include "shared/widgets/widget_style.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace {

Qt::InputMethodHints capitalizationHints(TextCapitalization capitalization) {
    switch (capitalization) {
    case TextCapitalization::None:
        return Qt::ImhNoAutoUppercase;
    case TextCapitalization::Characters:
        return Qt::ImhPreferUppercase;
    // Sentences and Words add no hint, so the input method keeps its own default.
    default:
        return {};
    }
}

} // namespace

AppTextField::AppTextField(QString label, AppTextFieldOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_label(new QLabel(label, this)),
      m_frame(new QWidget(this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label->setFont(appFont(12, QFont::Medium));
    column->addWidget(m_label);

    m_frame->setObjectName(QStringLiteral("appTextFieldFrame"));
    auto* row = new QHBoxLayout(m_frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (!m_options.prefixIcon.isNull()) {
        m_prefix = new QLabel(m_frame);
        row->addWidget(m_prefix);
    }

    const Qt::InputMethodHints hints =
        inputMethodHintsFor(m_options.keyboardType) | capitalizationHints(m_options.capitalization);
    const QLocale ptBr(QLocale::Portuguese, QLocale::Brazil);
    QWidget* editor = nullptr;
    if (m_options.maxLines > 1) {
        buildMultiLineEditor();
        editor = m_multi;
    } else {
        buildLineEditor();
        editor = m_line;
    }
    editor->setFont(appFont(14));
    editor->setInputMethodHints(hints);
    editor->setLocale(ptBr);
    editor->setEnabled(m_options.enabled);
    row->addWidget(editor, 1);
    if (m_options.suffixButton) {
        m_options.suffixButton->setParent(m_frame);
        row->addWidget(m_options.suffixButton);
    }
    column->addWidget(m_frame);

    // A given counterText decides alone: with text it is shown, empty it leaves the counter out
    // even when there is a maxLength. Without one, the counter appears only if there is a limit to
    // count against.
    const bool showCounter =
        m_options.counterText ? !m_options.counterText->isEmpty() : m_options.maxLength.has_value();
    if (showCounter) {
        m_counter = new QLabel(this);
        m_counter->setFont(appFont(12));
        m_counter->setAlignment(Qt::AlignRight);
        column->addWidget(m_counter);
    }
    // Both calls come after the widgets are made: the counter reads the text from the editor, and
    // restyle() colours only the labels that exist by then.
    updateCounter();
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

void AppTextField::buildMultiLineEditor() {
    m_multi = new QPlainTextEdit(m_frame);
    m_multi->setTabChangesFocus(true);
    m_multi->document()->setDocumentMargin(2);
    const int lineHeight = QFontMetrics(appFont(14)).lineSpacing();
    // The lines plus the document margin of 2 and the style sheet's padding of 6, each above and
    // below, and 2 more, as thick as the underline while focused. With a line spacing of 17 and 3
    // lines: 51 + 4 + 12 + 2 = 69. A change of the padding in restyle() has to be made here too.
    m_multi->setFixedHeight(lineHeight * m_options.maxLines + 2 * 2 + 2 * 6 + 2);
    connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
        QString text = m_multi->toPlainText();
        if (m_options.maxLength && text.size() > *m_options.maxLength) {
            text = cutAtCharacterBoundary(text, *m_options.maxLength);
            // This emits textChanged again at once, and the nested run, now within the limit,
            // updates the counter and reports the text; the outer run then returns, so listeners
            // hear only the cut text. The cut must never be longer than the limit, or the handler
            // would call itself without end.
            m_multi->setPlainText(text);
            // setPlainText puts the caret at the start; typing goes on at the end.
            m_multi->moveCursor(QTextCursor::End);
            return;
        }
        updateCounter();
        // Like the single-line field: the change callback hears the user's edits, not setText.
        if (m_options.onChanged && !m_settingText)
            m_options.onChanged(text);
        Q_EMIT textChanged(text);
    });
}

void AppTextField::buildLineEditor() {
    m_line = new QLineEdit(m_frame);
    m_line->setAlignment(m_options.textAlign | Qt::AlignVCenter);
    // The limit is one more formatter, run first: Qt's own limit cuts inside a surrogate pair.
    TextInputFormatterList formatters = m_options.formatters;
    if (m_options.maxLength)
        formatters.insert(formatters.begin(), std::make_shared<LengthLimitFormatter>(*m_options.maxLength));
    if (!formatters.empty())
        InputFormatterValidator::install(m_line, formatters);
    // textEdited comes only for the user's edits, while textChanged below also comes for setText.
    // That is why the callback hangs on the first, and the counter and the signal on the second.
    connect(m_line, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_options.onChanged)
            m_options.onChanged(text);
    });
    connect(m_line, &QLineEdit::textChanged, this, [this](const QString& text) {
        updateCounter();
        Q_EMIT textChanged(text);
    });
    if (!m_options.prefixText.isEmpty()) {
        // A child of the editor, so it sits over the editor's underline and the text starts after it.
        m_prefixText = new QLabel(m_options.prefixText, m_line);
        m_prefixText->setObjectName(QStringLiteral("appTextFieldPrefix"));
        m_prefixText->setTextFormat(Qt::PlainText);
        m_prefixText->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_prefixText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_prefixText->setFont(appFont(14));
        m_line->installEventFilter(this);
        placePrefixText();
    }
}

QWidget* AppTextField::editor() const {
    return m_line ? static_cast<QWidget*>(m_line) : m_multi;
}

QString AppTextField::text() const {
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void AppTextField::setText(const QString& text) {
    if (m_line) {
        m_line->setText(text);
        return;
    }
    // QPlainTextEdit has one change signal for typing and for code alike, so the flag tells the
    // handler to skip onChanged. The counter and the textChanged signal still follow.
    m_settingText = true;
    m_multi->setPlainText(text);
    m_settingText = false;
}

QString AppTextField::label() const {
    return m_label->text();
}

void AppTextField::setLabel(const QString& label) {
    m_label->setText(label);
}

Qt::InputMethodHints AppTextField::inputHints() const {
    return editor()->inputMethodHints();
}

QString AppTextField::counter() const {
    return m_counter ? m_counter->text() : QString();
}

// A counter without counterText exists only when maxLength is set, so the limit can be read here.
// Three letters with a limit of 200 show "3/200"; the size counts UTF-16 units, so a character
// stored as a surrogate pair counts as 2.
void AppTextField::updateCounter() {
    if (!m_counter)
        return;
    if (m_options.counterText)
        m_counter->setText(*m_options.counterText);
    else
        m_counter->setText(QStringLiteral("%1/%2").arg(text().size()).arg(*m_options.maxLength));
}

void AppTextField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_options.autofocus && !m_focusedOnce) {
        // Set at the first show, so showing the field again later doesn't pull the focus back to
        // it.
        m_focusedOnce = true;
        // After the show completes, so the focus lands in the window that is now visible; not when the
        // field went away meanwhile (a chooser closed by keys typed ahead of the loop).
        QTimer::singleShot(0, editor(), [e = editor()] {
            if (isShownNow(e))
                e->setFocus(Qt::OtherFocusReason);
        });
    }
}

// Only listens: the event goes on to the editor, which still handles its own resize or font
// change.
bool AppTextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_line && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        placePrefixText();
    return QWidget::eventFilter(watched, event);
}

void AppTextField::placePrefixText() {
    if (!m_prefixText)
        return;
    // The trailing blank of "R$ " counts: it is the gap between the sign and the amount.
    const int width = QFontMetrics(m_prefixText->font()).horizontalAdvance(m_options.prefixText);
    // The margin moves the typed text clear of the prefix. With a prefix 20 wide in an editor 32
    // high, the text starts 20 further right and the label is 21 by 31; an editor of height 0
    // gives a label height of 0, not -1.
    m_line->setTextMargins(width, 0, 0, 0);
    // Clear of the underline, so the prefix is centred on the same line as the text.
    m_prefixText->setGeometry(0, 0, width + 1, qMax(0, m_line->height() - 1));
}

void AppTextField::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    setTextColor(m_label, c.textSecondary());
    if (m_counter)
        setTextColor(m_counter, c.textMuted());
    if (m_prefixText)
        setTextColor(m_prefixText, c.textMuted());
    // The tint is baked into the pixmap, so it has to be made anew for each change of colours.
    if (m_prefix)
        m_prefix->setPixmap(tintedPixmap(m_options.prefixIcon, 20, c.textSecondary(), devicePixelRatioF()));
    const QString editorClass = m_line ? QStringLiteral("QLineEdit") : QStringLiteral("QPlainTextEdit");
    // The sheet sits on the frame and reaches the editor by its class name, which must match the
    // kind of editor built.
    m_frame->setStyleSheet(
        QStringLiteral("%1 { background: transparent; border: none; border-bottom: 1px solid %2;"
                       " color: %3; padding: 6px 0px; selection-background-color: %4; }"
                       "%1:focus { border-bottom: 2px solid %4; }"
                       "%1:disabled { color: %5; }")
            .arg(editorClass, c.textSecondary().name(QColor::HexArgb), c.textPrimary().name(QColor::HexArgb),
                 c.primary().name(QColor::HexArgb), c.textMuted().name(QColor::HexArgb)));
}

#include "moc_app_text_field.cpp"
