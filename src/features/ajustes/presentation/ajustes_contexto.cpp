#include "features/ajustes/presentation/ajustes_contexto.h"

#include "core/state/domain_events.h"
#include "core/state/provider.h"
#include "features/ajustes/presentation/ajustes_menu.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_snackbar.h"

#include <QStringList>

using namespace ajustes_logica;

namespace {

// The reads each page rests on: when one failed, the page shows that failure instead of a form or a list
// that would claim to be what is stored.
QStringList leiturasDaPagina(const QString& key) {
    static const QHash<QString, QStringList> leituras{
        {QStringLiteral("administracao"), {QStringLiteral("conta")}},
        {QStringLiteral("barcos"), {QStringLiteral("barcos")}},
        {QStringLiteral("perfil"), {QStringLiteral("perfis")}},
        // A profile's map that could not be read is the editor's own: it takes no edit on it.
        {QStringLiteral("permissoes"), {QStringLiteral("perfis")}},
        {QStringLiteral("usuarios"), {QStringLiteral("usuarios"), QStringLiteral("perfis")}},
        {QStringLiteral("funcoes"), {QStringLiteral("funcoes")}},
        {QStringLiteral("pescadores"), {QStringLiteral("pescadores"), QStringLiteral("funcoes")}},
        {QStringLiteral("barcosAdm"),
         {QStringLiteral("alocacoes"), QStringLiteral("barcos"), QStringLiteral("pescadores"),
          QStringLiteral("funcoes")}},
        {QStringLiteral("peixes"), {QStringLiteral("peixes")}},
        {QStringLiteral("compradores"), {QStringLiteral("compradores")}},
        {QStringLiteral("fornecedores"), {QStringLiteral("fornecedores")}},
        {QStringLiteral("despesasFixas"),
         {QStringLiteral("fixas"), QStringLiteral("barcos"), QStringLiteral("fornecedores")}},
        {QStringLiteral("despesasVariaveis"), {QStringLiteral("categorias")}},
        {QStringLiteral("pagamentos"), {QStringLiteral("pagamentos")}},
        {QStringLiteral("acertos"), {QStringLiteral("acertoConfig"), QStringLiteral("barcos")}},
        {QStringLiteral("caixa"), {QStringLiteral("caixas"), QStringLiteral("barcos")}},
    };
    return leituras.value(key);
}

} // namespace

std::optional<AlvosRegistro> alvosDoRegistro(const QString& key) {
    using namespace AppPermissions;
    struct Linha {
        const char* key;
        AlvosRegistro alvos;
    };
    // A boat is never deleted: its "Excluir" deactivates it, which editing allows.
    static const Linha linhas[] = {
        {"funcoes", {&cadastrosFuncoesCriar, &cadastrosFuncoesEditar, &cadastrosFuncoesExcluir}},
        {"pescadores", {&cadastrosPescadoresCriar, &cadastrosPescadoresEditar, &cadastrosPescadoresExcluir}},
        {"peixes", {&cadastrosPeixesCriar, &cadastrosPeixesEditar, &cadastrosPeixesExcluir}},
        {"compradores",
         {&cadastrosCompradoresCriar, &cadastrosCompradoresEditar, &cadastrosCompradoresExcluir}},
        {"fornecedores",
         {&cadastrosFornecedoresCriar, &cadastrosFornecedoresEditar, &cadastrosFornecedoresExcluir}},
        {"pagamentos",
         {&cadastrosFormasPagamentoCriar, &cadastrosFormasPagamentoEditar, &cadastrosFormasPagamentoExcluir}},
        {"barcos", {&frotaBarcosCriar, &frotaBarcosEditar, &frotaBarcosEditar}},
        {"barcosAdm", {&ajustesBarcosAdmCriar, &ajustesBarcosAdmEditar, &ajustesBarcosAdmExcluir}},
        {"caixa", {&ajustesCaixaReservasCriar, &ajustesCaixaReservasEditar, &ajustesCaixaReservasExcluir}},
        {"despesasFixas",
         {&financeiroDespesasFixasLancar, &financeiroDespesasFixasEditar, &financeiroDespesasFixasExcluir}},
    };
    for (const Linha& l : linhas)
        if (key == QLatin1String(l.key))
            return l.alvos;
    return std::nullopt;
}

AjustesContexto::AjustesContexto(ProviderContainer& c, Router& r, QWidget* t)
    : container(c), router(r), tela(t), repo(c.read(cadastrosRepositoryProvider)),
      barcoRepo(c.read(barcoRepositoryProvider)) {}

namespace {

// What a lane's writes keep, as the user knows it: the menu's name for the page, and for the payment page
// what it lists (the menu calls it "Pagamentos"). A lane of one record ("partes:<id>") takes its page's.
QString nomeDaFaixa(const QString& chave) {
    const QString pagina = chave.section(QLatin1Char(':'), 0, 0);
    if (pagina == QLatin1String("pagamentos"))
        return QStringLiteral("Formas de pagamento");
    if (pagina == QLatin1String("partes"))
        return ajustes_menu::item(QStringLiteral("barcosAdm"))->titulo;
    const std::optional<AjusteMenuItem> item = ajustes_menu::item(pagina);
    return item ? item->titulo : QStringLiteral("Ajustes");
}

} // namespace

AppMutation* AjustesContexto::mutacao(const QString& chave) {
    QPointer<AppMutation>& m = m_mutacoes[chave];
    if (!m)
        m = new AppMutation(tela,
                            AppMutation::Messages{AppMutation::successStyle(), AppMutation::failureStyle(),
                                                  false, AppMutation::WhileBusy::Queue,
                                                  QStringLiteral("Não foi possível salvar. Tente novamente."),
                                                  nomeDaFaixa(chave)});
    return m;
}

const AppMutation* AjustesContexto::mutacaoExistente(const QString& chave) const {
    return m_mutacoes.value(chave).data();
}

void AjustesContexto::mostrarErro(const QString& texto) const {
    SnackbarOptions o;
    o.isError = true;
    AppSnackbar::show(tela, semPrefixo(texto), o);
}

void AjustesContexto::falhou(const QString& texto, const FimGravacao& fim) const {
    // An open sheet shows its own write's failure in place, beside what was typed.
    if (fim)
        fim(semPrefixo(texto));
    else
        mostrarErro(texto);
}

void AjustesContexto::invalidarCadastros(const QString& barcoId) const {
    container.raise(cadastrosAlterados, barcoId.isEmpty() ? std::nullopt : std::optional<QString>(barcoId));
}

std::optional<QString> AjustesContexto::falhaDaPagina(const QString& key) const {
    for (const QString& leitura : leiturasDaPagina(key))
        if (dados.falhas.contains(leitura))
            return dados.falhas.value(leitura);
    return std::nullopt;
}

QString AjustesContexto::barcoIdPorNome(const QString& nome) const {
    for (const Barco& b : dados.barcos)
        if (b.nome == nome)
            return b.id;
    return {};
}
