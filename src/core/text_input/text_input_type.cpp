/*
 * Maps an optional text input type to the settings of a field: whether suggestions run and which
 * Qt input-method hints apply. The hints are built from the kind first, then from the suggestions
 * answer, so the two cannot disagree.
 */
#include "core/text_input/text_input_type.h"

bool shouldUseTextSuggestions(std::optional<TextInputType> type) {
    if (!type)
        return true;
    // Tested before the kind, so a Text kind with isSigned set still answers false.
    if (type->isSigned || type->isDecimal)
        return false;
    switch (type->kind) {
    case TextInputType::Kind::Text:
    case TextInputType::Kind::Multiline:
    case TextInputType::Kind::Name:
    case TextInputType::Kind::StreetAddress:
        return true;
    default:
        return false;
    }
}

Qt::InputMethodHints inputMethodHintsFor(std::optional<TextInputType> type) {
    Qt::InputMethodHints hints;
    if (type) {
        switch (type->kind) {
        case TextInputType::Kind::Number:
            hints |= type->isDecimal ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly;
            break;
        case TextInputType::Kind::Phone:
            hints |= Qt::ImhDialableCharactersOnly;
            break;
        case TextInputType::Kind::Datetime:
            hints |= Qt::ImhDate | Qt::ImhTime;
            break;
        case TextInputType::Kind::EmailAddress:
            hints |= Qt::ImhEmailCharactersOnly;
            break;
        case TextInputType::Kind::Url:
            hints |= Qt::ImhUrlCharactersOnly;
            break;
        case TextInputType::Kind::VisiblePassword:
            hints |= Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase;
            break;
        case TextInputType::Kind::Multiline:
            hints |= Qt::ImhMultiLine;
            break;
        // Text, Name, StreetAddress, None, WebSearch and Twitter add no hint of their own here.
        default:
            break;
        }
    }
    // Outside the type check on purpose: an empty type answers true and returns no hints, while
    // None or WebSearch ends with ImhNoPredictiveText alone.
    if (!shouldUseTextSuggestions(type))
        hints |= Qt::ImhNoPredictiveText;
    return hints;
}
