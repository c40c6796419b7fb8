// The PDFs of the reports computed from the trips' income statements (one trip's statement, the boats
// compared, the yearly accumulation, the fishermen's shares, the yearly revenue). Each one is laid out from
// the same summaries "/relatorios/dre-viagens" answers and computed by the client's own report rules, so a
// document holds exactly the figures its screen shows.
#include "core/clock/clock_providers.h"
#include "domain/financeiro_despesas.h"
#include "domain/relatorios.h"
#include "features/cadastros/data/acerto_config.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "server/auth.h"
#include "server/domains.h"
#include "server/http.h"
#include "server/router.h"
#include "server/server.h"
#include "shared/pdf/pdf_theme.h"
#include "store/store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <mutex>

namespace standin::relatorios_dre {
namespace {

// Both overloads end in PdfTheme::fmtBrl, so an amount read from JSON as a double and one computed
// as Dinheiro are printed the same way in the documents.
QString brl(double v) {
    return PdfTheme::fmtBrl(v);
}
QString brl(Dinheiro v) {
    return brl(v.valor());
}

// The boats come by "ordem", with rowid settling ties, so the order stays stable between calls.
// Callers hold the store's mutex; like the other helpers here, this one does not take it.
QList<Barco> barcosDaConta(Store& store, const QString& contaId) {
    QList<Barco> out;
    for (const auto& b :
         store.query(QStringLiteral("SELECT id, nome FROM barcos WHERE conta_id = ? ORDER BY ordem, rowid"),
                     {contaId})) {
        // Only the id, the name and the organisation are filled in. A report rule that needs
        // another field of Barco needs it added to the query as well.
        Barco barco;
        barco.id = b.value(QStringLiteral("id")).toString();
        barco.nome = b.value(QStringLiteral("nome")).toString();
        barco.contaId = contaId;
        out.append(barco);
    }
    return out;
}

// The settlement settings by boat name, as "/ajustes/acerto-config" answers them.
AcertoConfigMap configuracoes(Store& store, const QString& contaId) {
    // The inner join leaves out settings whose boat row no longer exists, and a boat without
    // settings gets no entry. Text that does not parse as a JSON object reaches
    // AcertoConfig::fromJson as an empty object, because Qt answers a null document for it.
    AcertoConfigMap out;
    for (const auto& r : store.query(
             QStringLiteral("SELECT b.nome, c.config FROM acerto_config c JOIN barcos b ON b.id = c.barco_id "
                            "WHERE c.conta_id = ? ORDER BY b.ordem, b.rowid"),
             {contaId}))
        out.insert(
            r.value(QStringLiteral("nome")).toString(),
            AcertoConfig::fromJson(
                QJsonDocument::fromJson(r.value(QStringLiteral("config")).toString().toUtf8()).object()));
    return out;
}

// The crews by boat name, in the order "/ajustes/barcos-adm" lists them.
BarcosAdmMap alocacoes(Store& store, const QString& contaId) {
    BarcosAdmMap out;
    // One query runs per boat, and a boat without a crew still gets an entry, with an empty list.
    for (const Barco& b : barcosDaConta(store, contaId)) {
        QList<BarcoAlocacao> lista;
        // The left joins keep an allocation whose fisherman or role is missing; COALESCE then
        // gives an empty name instead of dropping the row. The shares stay text, as stored.
        for (const auto& r : store.query(
                 QStringLiteral(
                     "SELECT a.partes, COALESCE(p.nome, '') AS pescador, COALESCE(f.nome, '') AS funcao "
                     "FROM alocacoes a LEFT JOIN pescadores p ON p.id = a.pescador_id "
                     "LEFT JOIN funcoes f ON f.id = a.funcao_id WHERE a.conta_id = ? AND a.barco_id = ? "
                     "ORDER BY a.ordem, a.rowid"),
                 {contaId, b.id})) {
            BarcoAlocacao a;
            a.pescador = r.value(QStringLiteral("pescador")).toString();
            a.funcao = r.value(QStringLiteral("funcao")).toString();
            a.partes = r.value(QStringLiteral("partes")).toString();
            lista.append(a);
        }
        out.insert(b.nome, lista);
    }
    return out;
}

// Trips are read whatever their status, boat or date. The selection is left to relCalcularRanking,
// which pescador() hands the boats of the scope and the months along with this list.
QList<Viagem> viagensDaConta(Store& store, const QString& contaId) {
    QList<Viagem> out;
    // A NULL date becomes nullopt, so a trip without a departure or return stays distinct from one
    // that holds some text, even an empty one.
    auto opcional = [](const QVariant& v) {
        return v.isNull() || !v.isValid() ? std::nullopt : std::optional<QString>(v.toString());
    };
    for (const auto& r :
         store.query(QStringLiteral("SELECT id, barco_id, numero, status, data_saida, data_retorno, "
                                    "criado_em FROM viagens WHERE conta_id = ? ORDER BY seq"),
                     {contaId})) {
        Viagem v;
        v.id = r.value(QStringLiteral("id")).toString();
        v.barcoId = r.value(QStringLiteral("barco_id")).toString();
        v.numero = r.value(QStringLiteral("numero")).toInt();
        v.status = ViagemStatus::fromJson(r.value(QStringLiteral("status")).toString());
        v.dataSaida = opcional(r.value(QStringLiteral("data_saida")));
        v.dataRetorno = opcional(r.value(QStringLiteral("data_retorno")));
        v.criadoEm = r.value(QStringLiteral("criado_em")).toString();
        out.append(v);
    }
    return out;
}

// The JSON of the summaries is turned into the client's own type here, which is what lets the
// client's report rules run on it unchanged. The filter decides boats and dates, so each handler
// adjusts its copy before calling.
QList<RelatorioDreViagemResumo> resumos(Store& store, const QString& contaId, const relatorios::Filtro& f) {
    return resumosFromJson(relatorios::dreResumos(store, contaId, f));
}

// An empty string means that no boat of the list has this id; barco() relies on that to refuse
// unknown ids. Since the list holds one organisation's boats, another organisation's id is not
// found either.
QString nomeDe(const QList<Barco>& barcos, const QString& id) {
    for (const Barco& b : barcos)
        if (b.id == id)
            return b.nome;
    return {};
}

// The issue time is the request's own clock moved to the company's time zone, so the printed time
// does not depend on the zone of the machine that renders it.
Reply pdf(const relatorios::TabelaPdf& t, Request& req) {
    return bytesReply(relatorios::renderTabelaPdf(t, req.now().toTimeZone(companyTimeZone())),
                      "application/pdf");
}

// ---------------------------------------------------------------- one trip

Reply dreViagem(Request& req) {
    // This handler reads no filter, so it must check the format itself; the others get the check
    // from lerFiltro with its last argument true. Done first, it refuses a bad format before the
    // store is touched.
    relatorios::exigirFormatoA4(req);
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    // Held until the handler returns, so the trip row and its statement are read under one lock
    // and no other holder of the mutex can change the data between the queries.
    std::lock_guard lock(store.mutex());
    const QString id = req.param(QStringLiteral("id"));
    // Matching the organisation as well as the id makes a trip of another organisation answer 404,
    // exactly like one that does not exist.
    const auto viagem = store.queryOne(
        QStringLiteral("SELECT v.numero, v.status, b.nome FROM viagens v JOIN barcos b ON b.id = v.barco_id "
                       "WHERE v.id = ? AND v.conta_id = ?"),
        {id, user.contaId});
    if (!viagem)
        throw notFound(QStringLiteral("Viagem não encontrada."));
    const QString status = viagem->value(QStringLiteral("status")).toString();
    // Only a closed ("fechada") or settled ("acertada") trip has a statement to print; with
    // another status the request ends in 422 before anything is computed.
    if (status != QLatin1String("fechada") && status != QLatin1String("acertada"))
        throw httpError(422, QStringLiteral("A viagem ainda não foi fechada."));
    const QJsonObject dre = financeiro_despesas::dreDaViagem(store, user.contaId, id);
    relatorios::TabelaPdf t;
    t.titulo = QStringLiteral("DRE da Viagem");
    t.subtitulo = viagem->value(QStringLiteral("nome")).toString() + QStringLiteral(" · Viagem ") +
                  viagem->value(QStringLiteral("numero")).toString();
    // The three totals are taken from the statement and not added up from the rows below. A key
    // the statement lacks reads as 0.
    const double receitas = dre.value(QLatin1String("total_receitas")).toDouble();
    const double despesas = dre.value(QLatin1String("total_despesas")).toDouble();
    const double resultado = dre.value(QLatin1String("resultado")).toDouble();
    t.meta = {QStringLiteral("Receita Total: ") + brl(receitas),
              QStringLiteral("Despesa Total: ") + brl(despesas)};
    t.colunas = {QStringLiteral("Seção"), QStringLiteral("Item"), QStringLiteral("Valor")};
    // The three layout lists run parallel to the columns. Here the first and last columns are
    // fixed at 110 and 95 points, and the 0 lets "Item" take what is left.
    t.larguras = {110, 0, 95};
    t.aDireita = {false, false, true};
    // Each pair joins the printed section name to its key in the statement, and the order of the
    // pairs is the order of the sections in the table. The names carry accents, hence fromUtf8
    // below.
    const std::pair<const char*, const char*> secoes[] = {{"Despesas Variáveis", "despesas_variaveis"},
                                                          {"Despesas Fixas", "despesas_fixas"},
                                                          {"Receitas", "receitas"}};
    for (const auto& [titulo, chave] : secoes)
        for (const QJsonValue& l : dre.value(QLatin1String(chave)).toArray()) {
            const QJsonObject o = l.toObject();
            // Revenue lines are named by "descricao", expense lines by "categoria". Wrapping the
            // literal in a string_view compares the text; two bare char pointers would compare
            // addresses.
            const QString item = chave == std::string_view("receitas")
                                     ? o.value(QLatin1String("descricao")).toString()
                                     : o.value(QLatin1String("categoria")).toString();
            t.linhas.append(
                {QString::fromUtf8(titulo), item, brl(o.value(QLatin1String("valor")).toDouble())});
        }
    t.resumo = QStringLiteral("Receita líquida: ") + brl(resultado);
    t.tituloTabela = QStringLiteral("Demonstrativo");
    return pdf(t, req);
}

// ---------------------------------------------------------------- boats compared

Reply barco(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    // The period is kept for the summaries. A "barco_id" is checked here too, although this report
    // then chooses its boats by "barco_ids".
    relatorios::Filtro f = relatorios::lerFiltro(req, user, true);
    const QList<Barco> barcos = barcosDaConta(store, user.contaId);
    QStringList ids;
    // Blank parts and repeats are skipped, so "a,,b,a" gives a and b. An absent parameter becomes
    // an empty string, which splits into one blank part and leaves the list empty.
    for (const QString& id :
         req.query(QStringLiteral("barco_ids")).value_or(QString()).split(QLatin1Char(','))) {
        if (id.isEmpty() || ids.contains(id))
            continue;
        // One unknown id refuses the whole request, so a comparison is not printed with a boat
        // silently left out.
        if (nomeDe(barcos, id).isEmpty())
            throw httpError(422, QStringLiteral("Barco não encontrado."));
        ids << id;
    }
    if (ids.isEmpty())
        throw httpError(422, QStringLiteral("Informe os barcos em barco_ids."));
    // Without this a "barco_id" in the request would narrow the summaries to one boat, and the
    // other chosen boats would show no trips.
    f.barcoId.reset();
    // Summaries of boats that were not chosen are grouped too, but they are never read: the totals
    // and the rows below go through the chosen boats.
    QHash<QString, QList<RelatorioDreViagemResumo>> grupos;
    for (const RelatorioDreViagemResumo& r : resumos(store, user.contaId, f))
        grupos[r.barcoId].append(r);
    const QList<Barco> escolhidos = relBarcoEscolhidos(barcos, ids);
    QHash<QString, QMap<QString, Dinheiro>> agregados;
    Dinheiro receitas, despesas, resultado;
    // A chosen boat without trips in the period is aggregated from an empty list and stays in the
    // comparison. A figure missing from its map counts as a default Dinheiro, so the consolidated
    // totals still add up.
    for (const Barco& b : escolhidos) {
        agregados.insert(b.id, agregarDreResumos(grupos.value(b.id)));
        receitas += agregados[b.id].value(QStringLiteral("receitas"));
        despesas += agregados[b.id].value(QStringLiteral("despesas"));
        resultado += agregados[b.id].value(QStringLiteral("resultado"));
    }
    relatorios::TabelaPdf t;
    t.titulo = QStringLiteral("Relatório por Barco");
    t.subtitulo = QStringLiteral("Comparativo entre barcos");
    t.meta = {relatorios::periodoTexto(f), QString::number(escolhidos.size()) + QStringLiteral(" barco(s)"),
              QStringLiteral("Receita Total: ") + brl(receitas),
              QStringLiteral("Despesa Total: ") + brl(despesas)};
    t.colunas = {QStringLiteral("#"), QStringLiteral("Barco"), QStringLiteral("Receitas"),
                 QStringLiteral("Despesas"), QStringLiteral("Resultado")};
    t.larguras = {25, 0, 90, 90, 95};
    t.aDireita = {false, false, true, true, true};
    int pos = 0;
    // The position follows the order relBarcoRanking returns and is counted before printing, so
    // the first boat is 1.
    for (const Barco& b : relBarcoRanking(escolhidos, agregados)) {
        const QMap<QString, Dinheiro> a = agregados.value(b.id);
        t.linhas.append({QString::number(++pos), b.nome, brl(a.value(QStringLiteral("receitas"))),
                         brl(a.value(QStringLiteral("despesas"))),
                         brl(a.value(QStringLiteral("resultado")))});
    }
    t.resumo = QStringLiteral("Resultado consolidado: ") + brl(resultado);
    t.tituloTabela = QStringLiteral("Ranking por resultado");
    return pdf(t, req);
}

// ---------------------------------------------------------------- yearly accumulation

Reply anual(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    relatorios::Filtro f = relatorios::lerFiltro(req, user, true);
    // Every year of the scope: a period does not apply to this report.
    f.dataInicio.reset();
    // The dates are dropped only after lerFiltro has checked them, so a malformed date is still
    // refused with 422. The boat stays in the filter.
    f.dataFim.reset();
    // The scope, the settings and the summaries feed the same calculation, so they must come from
    // the same organisation and the same boat filter.
    const QList<Barco> escopo = relBarcosDoEscopo(barcosDaConta(store, user.contaId), f.barcoId);
    const AcertoConfigMap configs = configuracoes(store, user.contaId);
    const QList<RelatorioDreViagemResumo> lista = resumos(store, user.contaId, f);
    const QList<int> anos = relAnualAnos(lista, escopo);
    // The last argument is true when no boat was chosen, that is, for the consolidated report.
    const QList<AcertoReceptor> receptores = relAnualReceptores(escopo, configs, !f.barcoId.has_value());
    const QList<RelLinhaAnual> linhas = relAnualLinhas(anos, escopo, receptores, configs, lista);
    // The averages are worked out from this sum, so it has to come before them. The divisor is the
    // number of year rows, or twelve times that: with 3 years and 360.000 of revenue, the yearly
    // average is 120.000 and the monthly one 360.000 / 36 = 10.000. A year counts as twelve months
    // even if it has trips in only a few.
    const RelLinhaAnual acumulado = relAnualSomar(linhas);
    const int n = int(linhas.size());
    const QList<RelLinhaAnual> resumo{acumulado, relAnualDividir(acumulado, n, QStringLiteral("Média anual")),
                                      relAnualDividir(acumulado, n * 12, QStringLiteral("Média mensal"))};
    relatorios::TabelaPdf t;
    t.titulo = QStringLiteral("Relatório Anual Acumulado");
    t.subtitulo = relatorios::nomeDoEscopo(store, user.contaId, f.barcoId);
    t.meta = {QStringLiteral("Receita acumulada: ") + brl(acumulado.receitas),
              QStringLiteral("LL acumulado: ") + brl(acumulado.ll)};
    // Recipients and accumulated amounts are matched by position, so both must keep the order
    // relAnualReceptores gave. A recipient beyond the end of the amounts is shown with a default
    // Dinheiro.
    for (int i = 0; i < receptores.size(); ++i)
        t.meta.append(receptores[i].usuario + QStringLiteral(" (") + receptores[i].pct +
                      QStringLiteral("% do lado dono): ") +
                      brl(i < acumulado.receptores.size() ? acumulado.receptores[i] : Dinheiro()));
    t.colunas = {QStringLiteral("Ano"), QStringLiteral("Receitas"),   QStringLiteral("Despesas"),
                 QStringLiteral("TT"),  QStringLiteral("Tripulação"), QStringLiteral("LL")};
    // The first column also holds the labels of the closing rows, such as "Média mensal", so it
    // needs more room than a year.
    t.larguras = {78, 0, 80, 80, 80, 90};
    t.aDireita = {false, true, true, true, true, true};
    // The year rows come first, then the accumulated row and the two averages. These three are
    // added even when there are no years, so this table is never empty.
    for (const RelLinhaAnual& l : linhas + resumo)
        t.linhas.append({l.label, brl(l.receitas), brl(l.despesas), brl(l.tt), brl(l.tripulacao), brl(l.ll)});
    t.resumo = QStringLiteral("TT acumulado: ") + brl(acumulado.tt);
    t.tituloTabela = QStringLiteral("Resumo anual");
    return pdf(t, req);
}

// ---------------------------------------------------------------- fishermen

Reply pescador(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    const relatorios::Filtro f = relatorios::lerFiltro(req, user, true);
    // Unlike the other reports, this one needs both ends of the period, since the months to count
    // are derived from them. The check must stay ahead of the dereferences below.
    if (!f.dataInicio || !f.dataFim)
        throw httpError(422, QStringLiteral("Informe o período (aaaa-mm-dd)."));
    // The ranking counts whole months: the months of the two dates and those between them.
    const QDate inicio = QDate::fromString(*f.dataInicio, Qt::ISODate);
    const QDate fim = QDate::fromString(*f.dataFim, Qt::ISODate);
    // The summaries are read with the boat but without the dates. Filtering by day here would lose
    // trips of the first and last months that fall outside the exact days: for 2024-03-10 to
    // 2024-05-20, a trip dated 2024-03-05 still belongs to a counted month.
    relatorios::Filtro todas;
    todas.barcoId = f.barcoId;
    // Indexed by trip id, so that a trip from viagensDaConta can be matched to its own summary.
    QHash<QString, RelatorioDreViagemResumo> porViagem;
    for (const RelatorioDreViagemResumo& r : resumos(store, user.contaId, todas))
        porViagem.insert(r.viagemId, r);
    // The end month is passed before the start month, and both as the first day of their month:
    // 2024-03-10 to 2024-05-20 passes 2024-05-01 and then 2024-03-01. Both are QDate, so swapping
    // them would still compile.
    const QList<RelPescadorDado> ranking = relCalcularRanking(
        viagensDaConta(store, user.contaId), inicio.year(), alocacoes(store, user.contaId),
        relBarcosDoEscopo(barcosDaConta(store, user.contaId), f.barcoId), configuracoes(store, user.contaId),
        QDate(fim.year(), fim.month(), 1), QDate(inicio.year(), inicio.month(), 1), porViagem,
        QStringLiteral("personalizado"));
    // Summed in a pass of its own because each row's share is worked out against the complete
    // total.
    Dinheiro total;
    for (const RelPescadorDado& d : ranking)
        total += d.valor;
    relatorios::TabelaPdf t;
    t.titulo = QStringLiteral("Relatório por Pescador");
    t.subtitulo = relatorios::nomeDoEscopo(store, user.contaId, f.barcoId);
    t.meta = {relatorios::periodoTexto(f), QString::number(ranking.size()) + QStringLiteral(" pescador(es)")};
    t.colunas = {QStringLiteral("#"),       QStringLiteral("Pescador"),     QStringLiteral("Função"),
                 QStringLiteral("Viagens"), QStringLiteral("Participação"), QStringLiteral("Valor")};
    t.larguras = {25, 0, 80, 50, 70, 95};
    t.aDireita = {false, false, false, true, true, true};
    for (int i = 0; i < ranking.size(); ++i)
        t.linhas.append({QString::number(i + 1), ranking[i].nome, ranking[i].funcao,
                         QString::number(ranking[i].viagens),
                         relPescadorParticipacao(ranking[i].valor, total), brl(ranking[i].valor)});
    t.resumo = QStringLiteral("Total pago em acertos: ") + brl(total);
    t.tituloTabela = QStringLiteral("Ranking de pescadores");
    return pdf(t, req);
}

// ---------------------------------------------------------------- yearly revenue

Reply fiscal(Request& req) {
    const CurrentUser& user = currentUser(req);
    Store& store = req.store();
    std::lock_guard lock(store.mutex());
    relatorios::Filtro f = relatorios::lerFiltro(req, user, true);
    // As in the yearly accumulation, the dates are checked and then dropped, so the report covers
    // the years found for the scope.
    f.dataInicio.reset();
    f.dataFim.reset();
    const QList<Barco> escopo = relBarcosDoEscopo(barcosDaConta(store, user.contaId), f.barcoId);
    const QMap<int, QHash<QString, Dinheiro>> porAno =
        relFiscalDadosPorAno(resumos(store, user.contaId, f), escopo);
    relatorios::TabelaPdf t;
    t.titulo = QStringLiteral("Relatório Fiscal/Contábil");
    t.subtitulo = relatorios::nomeDoEscopo(store, user.contaId, f.barcoId);
    t.meta = {relFiscalResumoLabel(int(porAno.size()), int(escopo.size())),
              QStringLiteral("Faturamento bruto (receitas) por ano")};
    t.colunas = {QStringLiteral("Ano"), QStringLiteral("Barcos"), QStringLiteral("Faturamento")};
    t.larguras = {50, 0, 110};
    t.aDireita = {false, false, true};
    Dinheiro acumulado;
    // A QMap keeps its keys ascending, so walking them backwards prints the newest year first.
    const QList<int> anos = porAno.keys();
    for (auto it = anos.crbegin(); it != anos.crend(); ++it) {
        Dinheiro total;
        QStringList partes;
        for (const Barco& b : escopo) {
            // A boat without an entry for the year counts as a default Dinheiro.
            const Dinheiro v = porAno[*it].value(b.id);
            total += v;
            // The breakdown by boat appears only when the scope has two boats or more; for a
            // single one it would repeat the total beside it. Boats without revenue are left out
            // of the text: with 100, 0 and 50, the first and third are named and the total is 150.
            if (v > Dinheiro() && escopo.size() >= 2)
                partes << b.nome + QLatin1Char(' ') + brl(v);
        }
        acumulado += total;
        t.linhas.append({QString::number(*it), partes.join(QStringLiteral(" · ")), brl(total)});
    }
    t.resumo = QStringLiteral("Faturamento acumulado: ") + brl(acumulado);
    t.tituloTabela = QStringLiteral("Faturamento por ano");
    return pdf(t, req);
}

} // namespace

// Nothing to create: the reports read tables that belong to other domains and store nothing of
// their own.
void schema(Store&) {}

// The ":id" segment is what dreViagem reads with req.param; the other handlers take their input
// from the query string.
void routes(Router& router) {
    router.get("/relatorios/dre-viagem/:id/exportar", &dreViagem);
    router.get("/relatorios/barco/exportar", &barco);
    router.get("/relatorios/anual/exportar", &anual);
    router.get("/relatorios/pescador/exportar", &pescador);
    router.get("/relatorios/fiscal/exportar", &fiscal);
}

void seed(Store&, const SeedContext&) {}

} // namespace standin::relatorios_dre
