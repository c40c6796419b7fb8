// Prints every settlement the engine computes for each boat of the signed-in organisation, with its figure
// set and its close body, as one JSON document. Reads the service through the application's own repositories
// and holders; the clock options make the output reproducible.
#include "core/auth/session_providers.h"
#include "core/config/app_settings.h"
#include "core/state/provider.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/secure_store.h"
#include "core/storage/storage_providers.h"
#include "features/acertos/data/acerto_fechar.h"
#include "features/acertos/data/acerto_leitor_holders.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/acertos/data/decimo_quarto.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/viagens/data/viagem_providers.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimeZone>
#include <QTimer>
#include <cstdio>

namespace {

using J = JsonOrdenado;

// These small wrappers keep the writers below to one vocabulary, so a change in how text or
// numbers are written is made here once.
J texto(const QString& s) {
    return J::texto(s);
}
J opcional(const std::optional<QString>& s) {
    // An absent value still gets its key, holding a default-constructed J, so every settlement
    // prints the same set of keys whether or not it was persisted.
    return s ? J::texto(*s) : J();
}
J numero(double d) {
    return J::numero(d);
}
// Overload for money: the amount is handed on as Dinheiro, without passing through a double here.
// The argument's type picks the overload, so percentages and amounts share one name in the
// writers.
J numero(Dinheiro d) {
    return J::numero(d);
}

J vale(const AcertoVale& v) {
    J o = J::objeto();
    o.add("data", texto(v.data)).add("descricao", texto(v.descricao)).add("valor", numero(v.valor));
    return o;
}

// Keeps the order of the given list and yields an empty list for no entries. It serves both the
// vales of a settlement and the retiradas of its figures.
J vales(const QList<AcertoVale>& l) {
    J out = J::lista();
    for (const AcertoVale& v : l)
        out.append(vale(v));
    return out;
}

J viagem(const AcertoViagem& v) {
    J crew = J::lista();
    // Crew rows are already JSON objects, so they are taken over whole; a field added to them
    // shows up in the output without a change here.
    for (const QJsonObject& r : v.tripulacao)
        crew.append(J::de(r));
    J o = J::objeto();
    o.add("id", texto(v.id))
        .add("num", J::inteiro(v.num))
        .add("status", texto(v.status.toJson()))
        .add("data", texto(v.data))
        .add("receitas", numero(v.receitas))
        .add("despesas", numero(v.despesas))
        .add("resultado", numero(v.resultado))
        .add("tripulacao", std::move(crew));
    return o;
}

// Used three times: for the rule the figures were computed with, for the one to display, and for
// the boat's configured rule, so the three can be compared key by key.
J regra(const AcertoRegraCalculada& r) {
    J o = J::objeto();
    o.add("viagensPorAcerto", J::inteiro(r.viagensPorAcerto))
        .add("pctDono", numero(r.pctDono))
        .add("pctTripulacao", numero(r.pctTripulacao))
        .add("descontarVales", J::booleano(r.descontarVales))
        .add("descontarValesIndividual", J::booleano(r.descontarValesIndividual))
        .add("pctReceptores", numero(r.pctReceptores));
    return o;
}

J receptores(const QList<AcertoReceptorCalculado>& l) {
    J out = J::lista();
    for (const AcertoReceptorCalculado& r : l) {
        J o = J::objeto();
        // The share of a single receiver is a whole number, unlike pctReceptores in the rule,
        // which goes through numero.
        o.add("usuario", texto(r.usuario)).add("perfil", texto(r.perfil)).add("pct", J::inteiro(r.pct));
        out.append(std::move(o));
    }
    return out;
}

// Only copies what figurasAcerto returned and derives nothing, so a difference between two outputs
// comes from the engine or its data, not from this writer.
J figuras(const AcertoFiguras& f) {
    // Only the trips the figures count as closed; the settlement's full trip list is written by
    // acerto, through the same trip writer.
    J viagens = J::lista();
    for (const AcertoViagem& v : f.viagensFechadas)
        viagens.append(viagem(v));
    J o = J::objeto();
    o.add("viagensFechadas", std::move(viagens))
        .add("totalReceitas", numero(f.totalReceitas))
        .add("totalDespesas", numero(f.totalDespesas))
        .add("lucro", numero(f.lucro))
        .add("regra", regra(f.regra))
        .add("usaSnapshotDono", J::booleano(f.usaSnapshotDono))
        .add("usaSnapshotTripulacao", J::booleano(f.usaSnapshotTripulacao))
        .add("pctDono", numero(f.pctDono))
        .add("valorDonoBruto", numero(f.valorDonoBruto))
        .add("pctTripulacao", numero(f.pctTripulacao))
        .add("valorTripulacao", numero(f.valorTripulacao))
        .add("totalVales", numero(f.totalVales))
        .add("saldoTripulacao", numero(f.saldoTripulacao))
        .add("receptores", receptores(f.receptores))
        .add("retiradas", vales(f.retiradas))
        .add("totalRetiradas", numero(f.totalRetiradas))
        .add("valorDonoLiquido", numero(f.valorDonoLiquido))
        .add("podeFechar", J::booleano(f.podeFechar))
        .add("faltam", J::inteiro(f.faltam))
        .add("regraExibida", regra(f.regraExibida));
    return o;
}

// Writes the settlement as the engine built it. The Snapshot fields are written as they stand,
// next to the figures nested later under "figuras", so stored and computed values can be held
// against each other.
J acerto(const Acerto& a) {
    J viagens = J::lista();
    for (const AcertoViagem& v : a.viagens)
        viagens.append(viagem(v));
    J o = J::objeto();
    o.add("id", texto(a.id))
        .add("periodo", texto(a.periodo))
        .add("status", texto(a.status.toJson()))
        .add("dataInicio", texto(a.dataInicio))
        .add("dataFim", texto(a.dataFim))
        .add("dataFechamento", opcional(a.dataFechamento))
        .add("mesesAcerto", J::inteiro(a.mesesAcerto))
        .add("viagens", std::move(viagens))
        .add("vales", vales(a.vales))
        .add("acertoPersistidoId", opcional(a.acertoPersistidoId))
        .add("acertoTripulacaoId", opcional(a.acertoTripulacaoId))
        .add("acertoDonoId", opcional(a.acertoDonoId))
        .add("saldoTripulacaoAnterior", numero(a.saldoTripulacaoAnterior))
        .add("saldoDonoAnterior", numero(a.saldoDonoAnterior))
        .add("lucroBrutoSnapshot", numero(a.lucroBrutoSnapshot))
        .add("pctTripulacaoSnapshot", numero(a.pctTripulacaoSnapshot))
        .add("pctDonoSnapshot", numero(a.pctDonoSnapshot))
        .add("valorDonoBrutoSnapshot", numero(a.valorDonoBrutoSnapshot))
        .add("totalRetiradasDonoSnapshot", numero(a.totalRetiradasDonoSnapshot))
        .add("valorDonoLiquidoSnapshot", numero(a.valorDonoLiquidoSnapshot))
        .add("valorTripulacaoSnapshot", numero(a.valorTripulacaoSnapshot))
        .add("totalValesSnapshot", numero(a.totalValesSnapshot))
        .add("saldoTripulacaoSnapshot", numero(a.saldoTripulacaoSnapshot))
        .add("bonusMestreValor", numero(a.bonusMestreValor))
        .add("bonusMestrePartes", numero(a.bonusMestrePartes))
        .add("bonusMestreSnapshot", J::de(a.bonusMestreSnapshot))
        .add("bonusDecimoValor", numero(a.bonusDecimoValor))
        .add("bonusDecimoSnapshot", J::de(a.bonusDecimoSnapshot));
    return o;
}

// The yearly bonus part, written once per boat rather than per settlement. The crew list is built
// first and moved in last, so it must not be used after that.
J decimoQuarto(const DecimoQuartoCalculo& d) {
    J pescadores = J::lista();
    for (const DecimoQuartoPescadorCalculo& p : d.pescadores) {
        J o = J::objeto();
        o.add("nome", texto(p.nome))
            .add("funcao", texto(p.funcao))
            .add("salario", numero(p.salario))
            .add("aPagar", numero(p.aPagar));
        pescadores.append(std::move(o));
    }
    J o = J::objeto();
    o.add("nomeBarco", texto(d.nomeBarco))
        .add("ano", J::inteiro(d.ano))
        .add("ativo", J::booleano(d.ativo))
        .add("metaAnual", numero(d.metaAnual))
        .add("pctDono", numero(d.pctDono))
        .add("mesesPassados", J::inteiro(d.mesesPassados))
        .add("metaProporcional", numero(d.metaProporcional))
        .add("acumulado", numero(d.acumulado))
        .add("dentroDaMeta", J::booleano(d.dentroDaMeta))
        .add("percentual", numero(d.percentual))
        .add("diferenca", numero(d.diferenca))
        .add("totalAPagar", numero(d.totalAPagar))
        .add("viagensConsideradas", J::inteiro(d.viagensConsideradas))
        .add("pescadores", std::move(pescadores));
    return o;
}

// One boat's part of the output, computed by a holder over the application's holders.
const ProviderFamily<QByteArray, QString> barcoFiguras{
    "acertoFigurasBarco",
    [](Ref ref, QString barcoId) {
        // Stays empty while the boats have no value or no id matches. main asks only for ids taken
        // from this same list, once it has loaded, so the name is found there.
        QString nome;
        const auto& barcos = ref.watch(barcosProvider);
        if (barcos.hasValue()) {
            for (const Barco& b : barcos.value()) {
                if (b.id == barcoId)
                    nome = b.nome;
            }
        }
        AcertoLeitorHolders leitor(ref);
        // User and time are read once, before the loop, so all settlements of the boat are
        // computed for the same user and their close bodies carry the same instant.
        const AcertoUsuario usuario = leitor.usuario();
        const QDateTime agora = leitor.agora();
        J lista = J::lista();
        for (const Acerto& a : acertosCalculadosPorBarco(leitor, barcoId, nome)) {
            // The figures depend on the settlement just computed, so both come from the same
            // reader and see the same holders.
            const AcertoFiguras f = figurasAcerto(leitor, a, barcoId, nome, usuario);
            J o = acerto(a);
            o.add("figuras", figuras(f));
            // A close body is built only for a settlement that may be closed. For the others the
            // key is still there with a default-constructed J, which tells "cannot close" apart
            // from a key left out.
            o.add("fecharPayload", f.podeFechar ? corpoFecharAcerto(a, barcoId, f, agora) : J());
            lista.append(std::move(o));
        }
        const auto& pescadores = ref.watch(pescadoresPorBarcoProvider(barcoId));
        // A holder can have a value and an error at once, so both are checked; either a missing
        // value or an error gives an empty crew. main has already stopped on an error in this
        // holder before it reads the boat.
        const QList<PescadorItem> listaPescadores =
            pescadores.hasValue() && !pescadores.hasError() ? pescadores.value() : QList<PescadorItem>{};
        // One configuration map serves both the rule and the receivers, which are looked up by the
        // boat's name, not its id. An empty name would therefore look up the wrong entry.
        const AcertoConfigMap configs = leitor.configuracoes();
        J b = J::objeto();
        b.add("barco_id", texto(barcoId))
            .add("barco_nome", texto(nome))
            .add("regra", regra(regraAcertoCalculada(configs, nome)))
            .add("receptores", receptores(receptoresAcertoCalculados(configs, nome)))
            .add("acertos", std::move(lista))
            .add("decimoQuarto", decimoQuarto(decimoQuartoCalculado(leitor, listaPescadores, barcoId, nome)));
        // Returned already serialised: main joins these bytes as they are, so each must be one
        // complete JSON object.
        return b.toJson();
    },
    KeepAlive::Yes};

// Settled, not necessarily successful: an error counts too, since waiting longer would not change
// it. Whoever uses this must look at the errors separately.
template <class V> bool pronto(const V& v) {
    return v.hasValue() || v.hasError();
}

} // namespace

// Runs in a fixed order: check the options, sign in, build the container, wait for the holders,
// print. Exit code 2 means bad options, 1 a failed sign-in, load or timeout, 0 a printed document.
// Messages go to stderr, so stdout holds JSON alone.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Settlement figures of every boat, as JSON."));
    parser.addHelpOption();
    parser.addOptions(
        {{QStringLiteral("api-base-url"), QStringLiteral("Service base URL."), QStringLiteral("URL")},
         {QStringLiteral("login"), QStringLiteral("User to sign in as."), QStringLiteral("USER")},
         {QStringLiteral("password"), QStringLiteral("Password (the demo one by default)."),
          QStringLiteral("P"), QStringLiteral("quillmar")},
         {QStringLiteral("now"), QStringLiteral("The clock: yyyy-mm-ddTHH:MM:SS."), QStringLiteral("TIME")},
         {QStringLiteral("utc-offset-minutes"), QStringLiteral("The clock's offset from UTC."),
          QStringLiteral("N"), QStringLiteral("0")},
         {QStringLiteral("timeout"), QStringLiteral("Seconds to wait for the service."), QStringLiteral("S"),
          QStringLiteral("60")}});
    // Ends the program by itself on --help or an unknown option, so the code below runs only with
    // options that parsed.
    parser.process(app);
    // The options without a default must be given; the clock is among them because a run on the
    // current time could not be repeated.
    for (const char* o : {"api-base-url", "login", "now"}) {
        if (!parser.isSet(QLatin1String(o))) {
            std::fprintf(stderr, "acerto_figures: --%s is required\n", o);
            return 2;
        }
    }
    bool ok = false;
    const int offset = parser.value(QStringLiteral("utc-offset-minutes")).toInt(&ok);
    const QDateTime local = QDateTime::fromString(parser.value(QStringLiteral("now")), Qt::ISODate);
    if (!ok || !local.isValid()) {
        std::fprintf(stderr, "acerto_figures: invalid --now or --utc-offset-minutes\n");
        return 2;
    }
    // Only the date and time of --now are taken; the zone comes from the offset, in seconds. For
    // example, 08:00:00 with -180 gives QTimeZone(-10800), which is 11:00:00 UTC, whatever the
    // zone of the machine.
    const QDateTime agora(local.date(), local.time(), QTimeZone(offset * 60));

    AppSettings settings;
    settings.apiBaseUrl = parser.value(QStringLiteral("api-base-url"));
    // Shared with the container below, so the session saved here is the one the application's
    // holders find.
    auto storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(settings.apiBaseUrl + QStringLiteral("/auth/login")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        const QJsonObject body{{QStringLiteral("usuario"), parser.value(QStringLiteral("login"))},
                               {QStringLiteral("senha"), parser.value(QStringLiteral("password"))},
                               {QStringLiteral("pin"), QJsonValue::Null}};
        QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        // Connected before the loop starts, and finished is emitted after a failure as well, so
        // the loop ends in both cases.
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // A body that is not a JSON object reads as an empty one, so parsing before the error
        // check does no more than leave answer empty.
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        if (reply->error() != QNetworkReply::NoError) {
            std::fprintf(stderr, "acerto_figures: sign-in failed: %s\n", qPrintable(reply->errorString()));
            return 1;
        }
        SecureStorageService::Auth auth;
        auth.token = answer.value(QStringLiteral("access_token")).toString();
        auth.refreshToken = answer.value(QStringLiteral("refresh_token")).toString();
        auth.papel = answer.value(QStringLiteral("papel")).toString();
        auth.isAccountOwner = answer.value(QStringLiteral("is_account_owner")).toBool();
        auth.nome = answer.value(QStringLiteral("nome")).toString();
        auth.contaId = answer.value(QStringLiteral("conta_id")).toString();
        auth.usuarioId = answer.value(QStringLiteral("usuario_id")).toString();
        auth.contaNome = answer.value(QStringLiteral("conta_nome")).toString();
        // Saved before the container exists, so no holder can look for the session and find none.
        storage->saveAuth(auth);
        reply->deleteLater();
    }

    // Swaps in the service address, the signed-in session and the fixed clock. The clock captures
    // its time by value and gives the same instant on every call.
    ProviderContainer c({appSettingsProvider.overrideWithValue(settings),
                         secureStorageProvider.overrideWithValue(storage),
                         acertoRelogioProvider.overrideWithValue([agora] { return agora; })});

    // Every holder the engine reads, loaded before the figures are taken: a holder still loading would read
    // as empty and give other figures.
    const QDeadlineTimer prazo(parser.value(QStringLiteral("timeout")).toInt() * 1000);
    // Keeps the first error only; later passes leave it, so the message names the holder that
    // failed first.
    QString falha;
    // One polling pass. Reading a holder starts its load, and the boats and trips must be in
    // before their own holders can be named, so early passes return false and later ones reach
    // further down.
    const auto carregado = [&]() -> bool {
        bool tudo = true;
        // The holder is read as the argument, before tudo is tested, so one still loading does not
        // keep the next from starting; the loads overlap instead of queueing.
        const auto olhar = [&](const auto& v, const char* nome) {
            if (v.hasError() && falha.isEmpty())
                falha = QStringLiteral("%1: %2").arg(QLatin1String(nome), v.error());
            tudo = tudo && pronto(v);
        };
        const auto& barcos = c.read(barcosProvider);
        olhar(barcos, "barcos");
        olhar(c.read(viagensAcertoProvider), "viagens");
        olhar(c.read(contasPagarProvider(std::nullopt)), "contas a pagar");
        olhar(c.read(acertoConfigProvider), "configuração de acerto");
        olhar(c.read(barcosAdmProvider), "alocações");
        olhar(c.read(currentPapelProvider), "papel");
        olhar(c.read(minhasPermissoesProvider), "permissões");
        // Also taken when the boats failed: the result is false, but falha is set by then and ends
        // the wait.
        if (!barcos.hasValue())
            return false;
        for (const Barco& b : barcos.value()) {
            olhar(c.read(acertosPorBarcoProvider(b.id)), "acertos");
            olhar(c.read(acertosTripulacaoPorBarcoProvider(b.id)), "acertos da tripulação");
            olhar(c.read(acertosDonoPorBarcoProvider(b.id)), "acertos do dono");
            olhar(c.read(pescadoresPorBarcoProvider(b.id)), "pescadores");
        }
        const auto& viagens = c.read(viagensAcertoProvider);
        if (!viagens.hasValue())
            return false;
        // Only trips that are open or financially closed have their DRE waited for; a trip in
        // another stage adds no load.
        for (const Viagem& v : viagens.value()) {
            if (v.status == EtapaViagem::Aberta || v.status.financeiroFechado())
                olhar(c.read(viagemDreProvider(v.id)), "DRE");
        }
        return tudo;
    };
    while (!carregado()) {
        // Checked before the deadline, so a known error is reported as itself and not as a
        // timeout.
        if (!falha.isEmpty()) {
            std::fprintf(stderr, "acerto_figures: %s\n", qPrintable(falha));
            return 1;
        }
        // Runs after a full pass, so holders that are ready at once succeed even with a timeout of
        // 0. The default of 60 gives 60000 ms, counted from after the sign-in.
        if (prazo.hasExpired()) {
            std::fprintf(stderr, "acerto_figures: the service did not answer in time\n");
            return 1;
        }
        // Replies arrive through this thread's event loop, so the 20 ms pause has to run one; a
        // plain sleep would hold back the very answers being waited for.
        QEventLoop espera;
        QTimer::singleShot(20, &espera, &QEventLoop::quit);
        espera.exec();
    }
    // Needed again after the loop: an error counts as settled, so a pass can return true with
    // falha set, and the check inside the loop is then never reached.
    if (!falha.isEmpty()) {
        std::fprintf(stderr, "acerto_figures: %s\n", qPrintable(falha));
        return 1;
    }

    // Joined by hand because each boat is already serialised. Two boats A and B give
    // {"barcos":[A,B]}, and none gives {"barcos":[]}.
    QByteArray out = "{\"barcos\":[";
    bool primeiro = true;
    for (const Barco& b : c.read(barcosProvider).value()) {
        if (!primeiro)
            out += ',';
        primeiro = false;
        // The figures are computed at this read, with the holders already settled, and come out in
        // the order of the boat list.
        out += c.read(barcoFiguras(b.id));
    }
    out += "]}\n";
    // Written in one go at the very end, so a run that fails earlier leaves stdout empty rather
    // than holding half a document.
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}
