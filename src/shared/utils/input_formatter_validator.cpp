/*
 * Rewrites each edit of a line edit through a chain of formatters. validate folds the proposed
 * text through them in list order, every formatter comparing against the same previous value, and
 * the textChanged connection then records what the field ended up showing as the previous value of
 * the next edit.
 */
#include "shared/utils/input_formatter_validator.h"

#include <QLineEdit>

InputFormatterValidator* InputFormatterValidator::install(QLineEdit* field,
                                                          TextInputFormatterList formatters) {
    auto* validator = new InputFormatterValidator(field, std::move(formatters));
    // setValidator takes no ownership; the field given as QObject parent does.
    field->setValidator(validator);
    return validator;
}

InputFormatterValidator::InputFormatterValidator(QLineEdit* field, TextInputFormatterList formatters)
    : QValidator(field), m_field(field), m_formatters(std::move(formatters)),
      m_last(TextEditingValue::collapsed(field->text(), field->cursorPosition())) {
    // The previous value of the next edit is what the field shows after this one.
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_last = TextEditingValue::collapsed(text, m_field ? m_field->cursorPosition() : int(text.size()));
    });
}

QValidator::State InputFormatterValidator::validate(QString& input, int& pos) const {
    TextEditingValue value = TextEditingValue::collapsed(input, pos);
    for (const auto& formatter : m_formatters)
        value = formatter->formatEditUpdate(m_last, value);
    input = value.text;
    // A formatter may shorten the text, so the cursor is held within it.
    pos = std::clamp(value.cursor(), 0, int(input.size()));
    return Acceptable;
}

#include "moc_input_formatter_validator.cpp"
