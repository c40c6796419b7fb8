/*
 * Holds the fixed catalogue of modules, screens and actions that permissions are made of, and the
 * functions that read and change a permission map against it. A map is nested JSON: module key,
 * then screen key, then action key, ending in a boolean. Reading is strict, so whatever is absent
 * or malformed counts as not granted. The changing functions take the map by value and return a
 * new one, leaving the caller's copy untouched. The catalogue is built on first use and shared
 * from then on.
 */
#include "features/ajustes/presentation/permissoes_catalogo.h"

#include "core/permissions/app_permission.h"

#include <QHash>

namespace {

// Builds one screen entry. The texts are decoded as UTF-8 because labels carry accents, and the
// actions keep the order in which they are written.
PermTela t(const char* key, const char* label, std::initializer_list<const char*> acoes) {
    PermTela tela{QString::fromUtf8(key), QString::fromUtf8(label), {}};
    for (const char* a : acoes)
        tela.acoes.append(QString::fromUtf8(a));
    return tela;
}

// Long on purpose: the permission catalogue, one line per screen, read as one list.
QList<PermModulo> montar() {
    // The keys are what permission maps are indexed by, while the labels are only text. Renaming a
    // key would leave values stored under the old one unread, and acao would then report them as
    // off. A screen key need not be unique across modules: "consolidado" appears under both
    // "painel" and "relatorios", so a screen is identified only together with its module.
    QList<PermModulo> out;
    out.append({QStringLiteral("painel"),
                QStringLiteral("Painel"),
                {t("saldo-caixa", "Saldo Caixa Principal", {"ver"}),
                 t("kpi-receber", "A Receber", {"ver"}),
                 t("kpi-pagar", "A Pagar", {"ver"}),
                 t("kpi-viagens", "Viagens", {"ver"}),
                 t("aprov-contas-pagar", "Aprovação Contas a Pagar", {"ver", "aprovar", "recusar"}),
                 t("aprov-despesas", "Aprovação Despesas Avulsas", {"ver", "aprovar", "recusar"}),
                 t("caixa-cheque", "Caixa Cheque", {"ver", "montar_pacote", "compensar_cheque"}),
                 t("caixa-ferias", "Caixa Férias", {"ver"}),
                 t("caixa-13", "Caixa 13º", {"ver"}),
                 t("caixa-manut", "Caixa Manutenção", {"ver"}),
                 t("vencimentos", "Vencimentos", {"ver"}),
                 t("viagens-andamento", "Viagens em Andamento", {"ver"}),
                 t("consolidado", "Consolidado Final", {"ver"}),
                 t("acerto", "Acerto Tripulação", {"ver"}),
                 t("acerto-detalhe", "Acerto Tripulação Detalhe", {"ver", "fechar", "exportar"}),
                 t("acerto-dono", "Acerto Dono", {"ver"}),
                 t("acerto-dono-detalhe", "Acerto Dono Detalhe", {"ver", "fechar", "exportar"}),
                 t("acerto-receptor", "Acerto Dono Receptor", {"ver"}),
                 t("acerto-bonus", "Bônus do Mestre", {"ver"}),
                 t("acerto-bonus-detalhe", "Bônus do Mestre Detalhe", {"ver", "exportar"}),
                 t("decimo-quarto", "14º Salário", {"ver", "exportar"}),
                 t("manut-fechamento", "Fechamento Manutenção", {"ver"})}});
    out.append({QStringLiteral("ajustes"),
                QStringLiteral("Ajustes"),
                {t("administracao", "Administração", {"editar"}),
                 t("barcos", "Barcos", {"ver", "criar", "editar", "excluir"}),
                 t("perfil", "Perfil", {"editar"}),
                 t("usuarios", "Usuários", {"ver", "criar", "editar", "excluir"}),
                 t("permissoes", "Permissões", {"ver", "editar"}),
                 t("funcoes", "Funções", {"ver", "criar", "editar", "excluir"}),
                 t("pescadores", "Pescadores", {"ver", "criar", "editar", "excluir"}),
                 t("barcos-adm", "Barcos Adm", {"editar"}),
                 t("especies", "Espécies", {"ver", "criar", "editar", "excluir"}),
                 t("compradores", "Compradores", {"ver", "criar", "editar", "excluir"}),
                 t("fornecedores", "Fornecedores", {"ver", "criar", "editar", "excluir"}),
                 t("despesas-fixas", "Despesas Fixas", {"lancar", "editar", "excluir"}),
                 t("despesas-variaveis", "Despesas Variáveis", {"editar"}),
                 t("formas-pagamento", "Formas de Pagamento", {"ver", "criar", "editar", "excluir"}),
                 t("acerto-config", "Config Acertos", {"editar"}),
                 t("config-bonus", "Config Bônus", {"editar"}),
                 t("config-fechamento", "Config Fechamento", {"editar"}),
                 t("config-caixa-13", "Config Caixa 13º", {"editar"}),
                 t("config-caixa-ferias", "Config Caixa Férias", {"editar"}),
                 t("config-caixa-manut", "Config Caixa Manutenção", {"editar"}),
                 t("integracao", "Integração", {"ver"})}});
    // The key is "vendas" although the label reads "Viagens", and one of its screens is also keyed
    // "vendas". Look the module up by key, not by the label shown.
    out.append({QStringLiteral("vendas"),
                QStringLiteral("Viagens"),
                {t("viagens", "Lista de Viagens", {"ver", "criar"}),
                 t("viagem-detalhe", "Detalhe da Viagem", {"ver", "editar", "excluir"}),
                 t("producao", "Produção", {"ver", "lancar", "editar", "excluir", "ver-financeiro"}),
                 t("conferencia", "Conferência Descarga", {"ver", "confirmar", "editar", "excluir"}),
                 t("vendas", "Vendas", {"ver", "lancar"}),
                 t("vendas-consolidacao", "Consolidação Vendas", {"ver", "editar", "excluir"})}});
    // "despesas-fixas" is also a screen of "ajustes". The two are separate grants, since each sits
    // under its own module in the map.
    out.append(
        {QStringLiteral("financeiro"),
         QStringLiteral("Financeiro"),
         {t("financeiro", "Financeiro do Barco", {"ver", "lancar_despesa"}),
          t("despesa-avulsa", "Despesa Avulsa", {"lancar", "editar", "excluir"}),
          t("viagem-financeiro", "Financeiro da Viagem", {"ver", "lancar", "editar", "excluir", "fechar"}),
          t("dre", "DRE da Viagem", {"ver"}),
          t("caixa", "Caixa Principal", {"ver", "aprovar_saida", "lancar", "acertar"}),
          t("despesas-fixas", "Despesas Fixas Mensais", {"lancar", "editar", "excluir"}),
          t("receber", "Contas a Receber", {"ver", "lancar", "baixar", "excluir", "reabrir"}),
          t("pagar", "Contas a Pagar", {"ver", "lancar", "pagar", "aprovar", "reabrir", "excluir"})}});
    out.append(
        {QStringLiteral("relatorios"),
         QStringLiteral("Relatórios"),
         {t("relatorios", "Hub de Relatórios", {"ver"}), t("rel-viagem", "Por Viagem", {"ver", "exportar"}),
          t("rel-periodo", "Por Período", {"ver", "exportar"}),
          t("rel-barco", "Por Barco", {"ver", "exportar"}), t("rel-caixas", "Caixas", {"ver", "exportar"}),
          t("rel-pescador", "Por Pescador", {"ver", "exportar"}),
          t("rel-cliente", "Por Cliente", {"ver", "exportar"}),
          t("rel-fornecedor", "Por Fornecedor", {"ver", "exportar"}),
          t("rel-vales-retiradas", "Vales e Retiradas", {"ver", "exportar"}),
          t("rel-producao", "Produção", {"ver", "exportar"}),
          t("rel-fiscal", "Fiscal/Contábil", {"ver", "exportar"}),
          t("rel-anual", "Anual Acumulado", {"ver", "exportar"}),
          t("acerto-fechado", "Acerto Fechado", {"ver"}), t("consolidado", "Consolidado Final", {"ver"})}});
    return out;
}

// Gives the changing functions an object to build on: a missing, null or otherwise non-object
// value becomes an empty one, which is then written back in its place.
QJsonObject mapaDe(const QJsonValue& v) {
    return v.isObject() ? v.toObject() : QJsonObject{};
}

} // namespace

int PermModulo::totalAcoes() const {
    // Adds up the actions of the module's screens. For "vendas" that is 2 + 3 + 5 + 4 + 2 + 3 =
    // 19. It is the upper limit of what ativas can return for the same module.
    int n = 0;
    for (const PermTela& tela : telas)
        n += int(tela.acoes.size());
    return n;
}

namespace perm_catalogo {

const QList<PermModulo>& modulos() {
    // A function-local static is built once, on the first call, and lives until the program ends.
    // References and pointers into the list, such as those modulo returns, therefore stay valid.
    static const QList<PermModulo> lista = montar();
    return lista;
}

const PermModulo* modulo(const QString& key) {
    // The result points into the shared list, so the caller must not delete it. An unknown key
    // gives null, which has to be checked before use.
    for (const PermModulo& m : modulos())
        if (m.key == key)
            return &m;
    return nullptr;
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
    // An action without a label is shown by its raw key, so a new catalogue action still appears,
    // though it should get an entry above.
    return labels.value(acao, acao);
}

bool acao(const QJsonObject& mapa, const QString& modulo, const QString& tela, const QString& acao) {
    // Walks module, screen and action, giving up with false at the first level that is not an
    // object. value() on a missing key yields an undefined value, so absent keys take the same way
    // out.
    const QJsonValue m = mapa.value(modulo);
    if (!m.isObject())
        return false;
    const QJsonValue t = m.toObject().value(tela);
    if (!t.isObject())
        return false;
    const QJsonValue a = t.toObject().value(acao);
    // Only a real JSON true grants the action. The number 1 or the text "true" counts as off, so a
    // badly typed map never switches something on.
    return a.isBool() && a.toBool();
}

int ativas(const QJsonObject& mapa, const PermModulo& modulo) {
    int n = 0;
    // Counts by walking the catalogue, not the map, so entries stored under keys the catalogue
    // does not know are left out of the total.
    for (const PermTela& t : modulo.telas)
        for (const QString& a : t.acoes)
            n += acao(mapa, modulo.key, t.key, a) ? 1 : 0;
    return n;
}

bool telaToda(const QJsonObject& mapa, const QString& modulo, const PermTela& tela) {
    // One action that is off or missing is enough for false. A screen with no actions would give
    // true, but each screen in the catalogue has at least one.
    for (const QString& a : tela.acoes)
        if (!acao(mapa, modulo, tela.key, a))
            return false;
    return true;
}

QJsonObject alternar(QJsonObject mapa, const QString& modulo, const QString& tela, const QString& a) {
    // Reads the present state through acao, so a missing or malformed value counts as off and the
    // first toggle turns it on.
    const bool atual = acao(mapa, modulo, tela, a);
    // The nested objects come out as copies, so each changed level must be put back into its
    // parent, innermost first. With {"painel":{"acerto":{"ver":true}}}, toggling "ver" gives false
    // there and keeps any other screens and modules as they were.
    QJsonObject m = mapaDe(mapa.value(modulo));
    QJsonObject t = mapaDe(m.value(tela));
    t.insert(a, !atual);
    m.insert(tela, t);
    mapa.insert(modulo, m);
    return mapa;
}

QJsonObject definirTela(QJsonObject mapa, const QString& modulo, const PermTela& tela, bool valor) {
    QJsonObject m = mapaDe(mapa.value(modulo));
    // Starts from an empty object instead of the stored one, so actions under this screen that the
    // catalogue does not list are dropped. The module's other screens are kept.
    QJsonObject t;
    for (const QString& a : tela.acoes)
        t.insert(a, valor);
    m.insert(tela.key, t);
    mapa.insert(modulo, m);
    return mapa;
}

QJsonObject definirModulo(QJsonObject mapa, const PermModulo& modulo, bool valor) {
    // Rebuilds the whole module from the catalogue: screens stored under it that the catalogue
    // lacks disappear, while the map's other modules stay.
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
    // Makes a complete map with an entry for each catalogue action, asking
    // defaultPermissionForPapel about each one. Nothing is merged from a profile's present map, so
    // the result is meant to replace it whole. The role code is passed on as received;
    // restaurarPadroes trims it and turns blank ones away beforehand.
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

} // namespace perm_catalogo
