/*
 * Reads and edits a permission record, a JSON object nested as module, screen and action down to a
 * boolean, where a module without screens is a single boolean. vista joins the catalogue with what
 * a record holds beyond it, giving modules and screens that the counting and setting functions
 * accept. The edits take the map by value and return the changed copy, so the caller's record
 * stays as it was. padrao builds a record from defaults, and comoLido writes out what the
 * permission check answers for a stored one.
 */
#include "features/ajustes/presentation/sections/permissoes_catalogo.h"

#include "core/permissions/app_permission.h"

#include <QHash>
#include <algorithm>

namespace {

QJsonObject mapaDe(const QJsonValue& v) {
    return v.isObject() ? v.toObject() : QJsonObject{};
}

} // namespace

namespace perm_catalogo {

QList<PermModulo> vista(const QJsonObject& mapa) {
    // The screens a module's stored object holds beyond `conhecidas`, each with the actions it holds.
    const auto alemDe = [](const QJsonObject& guardado, const QList<PermTela>& conhecidas) {
        QList<PermTela> out;
        for (auto t = guardado.begin(); t != guardado.end(); ++t) {
            const bool conhecida = std::any_of(conhecidas.begin(), conhecidas.end(),
                                               [&](const PermTela& c) { return c.key == t.key(); });
            if (!conhecida && t.value().isObject())
                out.append(PermTela{t.key(), t.key(), t.value().toObject().keys()});
        }
        return out;
    };
    QList<PermModulo> out = modulos();
    for (PermModulo& m : out) {
        // A missing module, or one stored as a boolean, gives an empty object here, so its
        // catalogue entry stays unchanged.
        const QJsonObject guardado = mapa.value(m.key).toObject();
        for (PermTela& t : m.telas)
            for (const QString& a : guardado.value(t.key).toObject().keys())
                if (!t.acoes.contains(a))
                    t.acoes.append(a);
        m.telas += alemDe(guardado, m.telas);
    }
    // Modules outside the catalogue use their keys as labels. For an unknown x, {"x": {"y":
    // {"ver": true}}} adds screen y with action ver, while {"x": true} adds x without screens,
    // which ativas and definirModulo treat as a flag.
    for (auto m = mapa.begin(); m != mapa.end(); ++m)
        if (!modulo(m.key()) && (m.value().isObject() || m.value().isBool()))
            out.append(PermModulo{m.key(), m.key(), alemDe(m.value().toObject(), {})});
    return out;
}

QString acaoLabel(const QString& acao) {
    static const QHash<QString, QString> labels{
        {"ver", "Ver"},
        {"criar", "Criar"},
        {"editar", "Editar"},
        {"excluir", "Excluir"},
        {"fechar", "Fechar"},
        {"acertar", "Acertar"},
        {"lancar", QStringLiteral("Lançar")},
        {"lancar_despesa", QStringLiteral("Lançar Despesa")},
        {"confirmar", "Confirmar"},
        {"aprovar", "Aprovar"},
        {"recusar", "Recusar"},
        {"aprovar_saida", QStringLiteral("Aprovar Saída")},
        {"baixar", "Baixar"},
        {"compensar_cheque", "Compensar Cheque"},
        {"montar_pacote", "Montar Pacote"},
        {"pagar", "Pagar"},
        {"reabrir", "Reabrir"},
        {"exportar", "Exportar PDF"},
        {"ver-financeiro", "Ver valores (R$)"},
    };
    // An action without a label is shown by its key.
    return labels.value(acao, acao);
}

// A missing level or one of another type counts as off: a module stored as true still gives false
// for its screens, and so does an action stored as 1 or "true".
bool acao(const QJsonObject& mapa, const QString& modulo, const QString& tela, const QString& acao) {
    const QJsonValue m = mapa.value(modulo);
    if (!m.isObject())
        return false;
    const QJsonValue t = m.toObject().value(tela);
    if (!t.isObject())
        return false;
    const QJsonValue a = t.toObject().value(acao);
    return a.isBool() && a.toBool();
}

int ativas(const QJsonObject& mapa, const PermModulo& modulo) {
    if (modulo.telas.isEmpty())
        return mapa.value(modulo.key).toBool() ? 1 : 0;
    int n = 0;
    for (const PermTela& t : modulo.telas)
        for (const QString& a : t.acoes)
            n += acao(mapa, modulo.key, t.key, a) ? 1 : 0;
    return n;
}

// A screen without actions counts as complete.
bool telaToda(const QJsonObject& mapa, const QString& modulo, const PermTela& tela) {
    for (const QString& a : tela.acoes)
        if (!acao(mapa, modulo, tela.key, a))
            return false;
    return true;
}

QJsonObject alternar(QJsonObject mapa, const QString& modulo, const QString& tela, const QString& a) {
    const bool atual = acao(mapa, modulo, tela, a);
    // These objects are values, not references, so the changed screen is put back into its module
    // and the module into the map. A level that is not an object is replaced by a new one.
    QJsonObject m = mapaDe(mapa.value(modulo));
    QJsonObject t = mapaDe(m.value(tela));
    t.insert(a, !atual);
    m.insert(tela, t);
    mapa.insert(modulo, m);
    return mapa;
}

QJsonObject definirTela(QJsonObject mapa, const QString& modulo, const PermTela& tela, bool valor) {
    QJsonObject m = mapaDe(mapa.value(modulo));
    // Starts empty, so stored actions absent from tela.acoes are dropped; screens from vista list
    // those too. The module's other screens are kept.
    QJsonObject t;
    for (const QString& a : tela.acoes)
        t.insert(a, valor);
    m.insert(tela.key, t);
    mapa.insert(modulo, m);
    return mapa;
}

QJsonObject definirModulo(QJsonObject mapa, const PermModulo& modulo, bool valor) {
    if (modulo.telas.isEmpty()) {
        mapa.insert(modulo.key, valor);
        return mapa;
    }
    // The module is rebuilt, not merged: screens missing from modulo.telas disappear from the
    // record.
    QJsonObject m;
    for (const PermTela& tela : modulo.telas) {
        QJsonObject t;
        for (const QString& a : tela.acoes)
            t.insert(a, valor);
        m.insert(tela.key, t);
    }
    mapa.insert(modulo.key, m);
    return mapa;
}

QJsonObject padrao(const QString& codigo) {
    QJsonObject mapa;
    for (const PermModulo& modulo : modulos()) {
        QJsonObject m;
        for (const PermTela& tela : modulo.telas) {
            QJsonObject t;
            for (const QString& a : tela.acoes)
                t.insert(a, defaultPermissionForPapel(codigo,
                                                      AppPermissionTarget{modulo.key, tela.key, a, false}));
            m.insert(tela.key, t);
        }
        mapa.insert(modulo.key, m);
    }
    return mapa;
}

QJsonObject comoLido(const QJsonObject& mapa, const QString& codigo) {
    QJsonObject out = mapa;
    for (const PermModulo& modulo : vista(mapa)) {
        if (modulo.telas.isEmpty())
            continue; // a flag outside the catalogue: read as stored
        QJsonObject m = mapaDe(mapa.value(modulo.key));
        for (const PermTela& tela : modulo.telas) {
            QJsonObject t = mapaDe(m.value(tela.key));
            // The check reads the untouched mapa while the answers gather in out, so one already
            // written cannot influence the next.
            for (const QString& a : tela.acoes)
                t.insert(a,
                         hasAppPermission(mapa, AppPermissionTarget{modulo.key, tela.key, a, false}, codigo));
            m.insert(tela.key, t);
        }
        out.insert(modulo.key, m);
    }
    return out;
}

} // namespace perm_catalogo
