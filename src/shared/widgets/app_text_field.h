#pragma once

#include "core/text_input/text_input_type.h"
#include "shared/utils/input_formatter_validator.h"

#include <QIcon>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

enum class TextCapitalization { None, Sentences, Words, Characters };

struct AppTextFieldOptions {
    std::optional<TextInputType> keyboardType;
    TextInputFormatterList formatters;
    int maxLines = 1; // the multi-line fields pass 2 or 3
    std::optional<int> maxLength;
    bool enabled = true;
    std::function<void(const QString&)> onChanged;
    TextCapitalization capitalization = TextCapitalization::None;
    bool autofocus = false;
    QAbstractButton* suffixButton = nullptr; // taken over by the field
    QIcon prefixIcon;
    // Drawn inside a single-line field before the typed text (a currency sign, say), in the muted text
    // colour; it is not part of text() and the caret never enters it.
    QString prefixText;
    Qt::Alignment textAlign = Qt::AlignLeft;
    // Shown under the field in place of the length counter; an empty text hides the counter.
    std::optional<QString> counterText;
};

// A labelled form field. Autocorrection and suggestions are on exactly when shouldUseTextSuggestions says
// so for the keyboard type (mapped to the input-method hints); the input locale is pt-BR; the text is never
// obscured and the field has no validation of its own beyond its formatters.
class AppTextField : public QWidget {
    Q_OBJECT
public:
    AppTextField(QString label, AppTextFieldOptions options = {}, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QString label() const;
    void setLabel(const QString& label);
    // The single-line editor, or nullptr when the field has several lines.
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textEdit() const { return m_multi; }
    QWidget* editor() const;
    Qt::InputMethodHints inputHints() const;
    QString counter() const;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMultiLineEditor();
    void buildLineEditor();
    void restyle();
    void updateCounter();
    void placePrefixText();

    AppTextFieldOptions m_options;
    QLabel* m_label;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    QLabel* m_prefix = nullptr;
    QLabel* m_prefixText = nullptr;
    QLabel* m_counter = nullptr;
    QWidget* m_frame;
    bool m_focusedOnce = false;
    bool m_settingText = false;
};
