#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The permission editor's vocabulary: modules, their screens and each screen's actions, in the order shown.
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
// The action's label; a key without one shows as itself.
QString acaoLabel(const QString& acao);

// True only when map[modulo][tela][acao] is the boolean true; any other shape reads false.
bool acao(const QJsonObject& mapa, const QString& modulo, const QString& tela, const QString& acao);
int ativas(const QJsonObject& mapa, const PermModulo& modulo);
bool telaToda(const QJsonObject& mapa, const QString& modulo, const PermTela& tela);

// The edits. Keys the catalogue does not know are kept where the edit does not replace their parent; a
// module or screen stored as something other than a map (a boolean module) becomes a map holding the edit.
QJsonObject alternar(QJsonObject mapa, const QString& modulo, const QString& tela, const QString& acao);
// The screen becomes exactly its catalogue actions set to the value.
QJsonObject definirTela(QJsonObject mapa, const QString& modulo, const PermTela& tela, bool valor);
// The module becomes exactly its catalogue screens and actions set to the value.
QJsonObject definirModulo(QJsonObject mapa, const PermModulo& modulo, bool valor);
// Every catalogue action as the role's defaults decide it for the code.
QJsonObject padrao(const QString& codigo);
// A stored map as the navigation guard and the service read it for a user of the profile's code: every
// catalogue action made explicit with the answer they give (the map's own value, a module stored as a
// single flag included, else the code's defaults). Keys the catalogue does not know are kept.
QJsonObject comoLido(const QJsonObject& mapa, const QString& codigo);

} // namespace perm_catalogo
