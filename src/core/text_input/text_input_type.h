#pragma once

#include <Qt>
#include <optional>

// The keyboard type a text field asks for; numbers may carry the signed and decimal flags.
struct TextInputType {
    enum class Kind {
        Text,
        Multiline,
        Number,
        Phone,
        Datetime,
        EmailAddress,
        Url,
        VisiblePassword,
        Name,
        StreetAddress,
        None,
        WebSearch,
        Twitter,
    };

    Kind kind = Kind::Text;
    bool isSigned = false;
    bool isDecimal = false;

    static constexpr TextInputType text() { return {Kind::Text}; }
    static constexpr TextInputType multiline() { return {Kind::Multiline}; }
    static constexpr TextInputType number(bool isSigned = false, bool isDecimal = false) {
        return {Kind::Number, isSigned, isDecimal};
    }
    static constexpr TextInputType phone() { return {Kind::Phone}; }
    static constexpr TextInputType datetime() { return {Kind::Datetime}; }
    static constexpr TextInputType emailAddress() { return {Kind::EmailAddress}; }
    static constexpr TextInputType url() { return {Kind::Url}; }
    static constexpr TextInputType visiblePassword() { return {Kind::VisiblePassword}; }
    static constexpr TextInputType name() { return {Kind::Name}; }
    static constexpr TextInputType streetAddress() { return {Kind::StreetAddress}; }

    bool operator==(const TextInputType&) const = default;
};

// Every text field turns autocorrection and suggestions on exactly when this answers true: free text
// (plain, multi-line, a person's name, a street address, or no type at all), never numbers, phones, e-mail,
// passwords and the like, nor a text type that carries the signed or decimal flag.
bool shouldUseTextSuggestions(std::optional<TextInputType> type);

// The input-method hints of a field of that type: the keyboard kind plus, when suggestions are off,
// no predictive text.
Qt::InputMethodHints inputMethodHintsFor(std::optional<TextInputType> type);
