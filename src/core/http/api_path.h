#pragma once

#include <QString>

// Builds a request path from fixed parts and ids. Fixed parts are written as they are ("/perfis",
// "/permissoes"); every id becomes one percent-encoded segment, so an id holding "/", "?" or "#" can never
// reach another resource, and an id "." or ".." makes the HTTP client refuse the request.
//   ApiPath("/perfis").id(perfilId).then("/permissoes")  →  "/perfis/<id>/permissoes"
class ApiPath {
public:
    explicit ApiPath(QString fixed = {}) : m_path(std::move(fixed)) {}

    ApiPath& id(const QString& segment);
    ApiPath& then(const QString& fixed);

    const QString& toString() const { return m_path; }
    operator QString() const { return m_path; } // NOLINT(google-explicit-constructor)

private:
    QString m_path;
};
