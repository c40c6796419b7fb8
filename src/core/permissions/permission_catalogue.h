#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The permission editor's catalogue of modules, their screens and each screen's actions, in the order shown:
// the keys a profile's map is written with. The permission decision reads it too, so that a module opens
// exactly when the editor shows some action of it on.
struct PermTela {
    QString key;
    QString label;
    QStringList acoes;
};

struct PermModulo {
    QString key;
    QString label;
    QList<PermTela> telas;
    int totalAcoes() const;
};

namespace perm_catalogo {

const QList<PermModulo>& modulos();
const PermModulo* modulo(const QString& key);

} // namespace perm_catalogo
