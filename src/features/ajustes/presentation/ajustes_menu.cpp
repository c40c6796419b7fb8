/*
 * Holds the fixed list of settings entries and decides which of them are shown and in how many
 * columns. An entry's key is the link to the rest of the screen, which picks the page, the count
 * and the failed reads by it, so a key changed here must change there too. The functions keep no
 * state besides the list, which is built once.
 */
#include "features/ajustes/presentation/ajustes_menu.h"

namespace ajustes_menu {

const QList<AjusteMenuItem>& itens() {
    const auto m = [](const char* key, const char* titulo, const char* descricao,
                      std::initializer_list<const char*> tags) {
        AjusteMenuItem i{QString::fromUtf8(key), QString::fromUtf8(titulo), QString::fromUtf8(descricao), {}};
        for (const char* t : tags)
            i.tags.append(QString::fromUtf8(t));
        return i;
    };
    // Static, so the reference handed out stays valid for later callers.
    static const QList<AjusteMenuItem> lista{
        m("administracao", "Administração", "Dados gerais da operação",
          {"Dados da empresa", "Licença de pesca"}),
        m("barcos", "Barcos Cadastro", "Embarcações da operação", {"Cadastro de embarcações"}),
        m("perfil", "Perfil", "Perfis de acesso", {"Gerenciar perfis de acesso"}),
        m("permissoes", "Permissões", "O que cada perfil pode fazer", {"Configurar permissões por perfil"}),
        m("usuarios", "Usuários", "Acessos da equipe", {"Gerenciar usuários", "Convites"}),
        m("funcoes", "Funções", "Funções da tripulação", {"Mestre, Motorista, Gelador..."}),
        m("pescadores", "Pescadores", "Tripulação cadastrada", {"Tripulação cadastrada"}),
        m("barcosAdm", "Barcos Adm", "Partes por barco", {"Partes e alocação por barco"}),
        m("peixes", "Peixes", "Espécies cadastradas", {"Espécies e categorias"}),
        m("compradores", "Compradores", "Clientes e compradores", {"Clientes cadastrados"}),
        m("fornecedores", "Fornecedores", "Fornecedores da operação", {"Fornecedores cadastrados"}),
        m("despesasFixas", "Despesas Fixas", "Despesas recorrentes", {"Despesas mensais recorrentes"}),
        m("despesasVariaveis", "Despesas Variáveis", "Categorias para lançamento em viagens",
          {"Categorias de despesa variável"}),
        m("pagamentos", "Pagamentos", "Formas de pagamento", {"Formas de pagamento cadastradas"}),
        m("acertos", "Acertos e Bônus", "Regras de cálculo", {"Regras de cálculo", "Bônus e faixas"}),
        m("caixa", "Caixa e reservas", "Reservas da operação", {"Reservas por embarcação"}),
        m("integracao", "Integração", "Importação DRE Histórico", {"Importar planilha DRE"}),
    };
    return lista;
}

// Returns a copy, or nothing for an unknown key, which the screen answers by going back to the
// menu.
std::optional<AjusteMenuItem> item(const QString& key) {
    for (const AjusteMenuItem& i : itens())
        if (i.key == key)
            return i;
    return std::nullopt;
}

QList<AjusteMenuItem> visiveis(const QString& busca, bool podeVer) {
    const QString q = busca.trimmed().toLower();
    QList<AjusteMenuItem> out;
    for (const AjusteMenuItem& i : itens()) {
        // Checked before the search, so typing the title does not bring the import up for other
        // roles.
        if (i.key == QLatin1String("integracao") && !podeVer)
            continue;
        // Accents count: "funcoes" does not find "Funções". "adm" finds both "Administração" and
        // "Barcos Adm".
        if (q.isEmpty() || i.titulo.toLower().contains(q))
            out.append(i);
    }
    return out;
}

int colunasEstreitas(int largura) {
    // 339 pixels give one column, 340 give two.
    return largura >= kDuasColunasEstreitas ? 2 : 1;
}

int colunasLargas(int largura) {
    // The wide grid has at least two columns, however little space it gets.
    return largura >= kTresColunasLargas ? 3 : 2;
}

bool podeVerIntegracao(const QString& papel) {
    // " Admin " passes as well, since blanks and case are ignored.
    return papel.trimmed().toLower() == QLatin1String("admin");
}

} // namespace ajustes_menu
