#pragma once

#include "shared/utils/formatters.h"

#include <QPointer>
#include <QValidator>
#include <memory>
#include <vector>

class QLineEdit;

using TextInputFormatterList = std::vector<std::shared_ptr<const TextInputFormatter>>;

// Runs text-input formatters on every edit of a QLineEdit. QLineEdit hands each new text to its validator
// and shows what the validator writes back, so the formatters see (previous value, new value) like the
// field's own keystroke, paste or setText. The validator never answers Invalid: a refused edit is written
// back as the previous value, which also covers setText, where Qt would keep an Invalid text.
class InputFormatterValidator final : public QValidator {
    Q_OBJECT
public:
    // Installs the formatters on the field (the validator is owned by it).
    static InputFormatterValidator* install(QLineEdit* field, TextInputFormatterList formatters);

    State validate(QString& input, int& pos) const override;

private:
    InputFormatterValidator(QLineEdit* field, TextInputFormatterList formatters);

    QPointer<QLineEdit> m_field;
    TextInputFormatterList m_formatters;
    TextEditingValue m_last;
};
