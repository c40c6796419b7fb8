#pragma once

#include "core/permissions/permission_catalogue.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The permission editor's vocabulary is the catalogue (core/permissions/permission_catalogue.h); these are
// its readings and edits of a profile's map.
namespace perm_catalogo {

// What the editor shows of a map: the catalogue's modules, screens and actions, each screen followed by the
// actions the map holds for it beyond the catalogue's, each module by the screens it holds beyond it, then
// the modules the catalogue does not list (labelled by their keys). A module outside the catalogue stored as
// one flag has no screens: the flag is the whole of it.
QList<PermModulo> vista(const QJsonObject& mapa);
// The action's label; a key without one shows as itself.
QString acaoLabel(const QString& acao);

// True only when map[modulo][tela][acao] is the boolean true; any other shape reads false.
bool acao(const QJsonObject& mapa, const QString& modulo, const QString& tela, const QString& acao);
int ativas(const QJsonObject& mapa, const PermModulo& modulo);
bool telaToda(const QJsonObject& mapa, const QString& modulo, const PermTela& tela);

// The edits. Keys the catalogue does not know are kept where the edit does not replace their parent; a
// module or screen stored as something other than a map (a boolean module) becomes a map holding the edit.
QJsonObject alternar(QJsonObject mapa, const QString& modulo, const QString& tela, const QString& acao);
// The screen becomes exactly the actions shown for it (vista) set to the value: an action the catalogue does
// not list is set with the others, never dropped, as a dropped one would fall back to the role's default.
QJsonObject definirTela(QJsonObject mapa, const QString& modulo, const PermTela& tela, bool valor);
// The module becomes exactly the screens and actions shown for it set to the value; one without screens (a
// flag outside the catalogue) becomes that flag.
QJsonObject definirModulo(QJsonObject mapa, const PermModulo& modulo, bool valor);
// Every catalogue action as the role's defaults decide it for the code.
QJsonObject padrao(const QString& codigo);
// A stored map as the navigation guard and the service read it for a user of the profile's code: every action
// the editor shows (vista) made explicit with the answer they give (the map's own value, a module stored as a
// single flag included, else the code's defaults). So a module shows some action on exactly when they open it
// as a whole.
QJsonObject comoLido(const QJsonObject& mapa, const QString& codigo);

} // namespace perm_catalogo
