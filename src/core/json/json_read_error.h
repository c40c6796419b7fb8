#pragma once

#include <QString>
#include <stdexcept>

// A service answer whose shape or field kinds do not match the record: a required key missing or of
// another kind, or a body that is not the JSON expected. It is not a transport failure: repositories
// let it through unchanged, so the user sees this text rather than an operation's fallback. The one
// type every JSON reader of the client throws.
class JsonReadError : public std::runtime_error {
public:
    explicit JsonReadError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};
