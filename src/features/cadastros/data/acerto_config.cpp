/*
 * Reads, writes, edits and checks the settlement settings kept for each boat. JSON becomes an
 * AcertoConfig per key, copyWith applies edits, and the map is re-keyed from boat names to boat
 * ids for sending. Numbers stay as typed text in the settings and are parsed just for checking.
 * Two separate checks return the first problem found, with the field's name and a message: one
 * judges amounts and percentages, the other the shape of newly entered values against the stored
 * record.
 */
#include "features/cadastros/data/acerto_config.h"

#include "core/json/json_fields.h"
#include "core/numeros/numero_texto.h"
#include "features/barcos/data/barco.h"
#include "features/cadastros/data/decimal_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>
#include <utility>

using namespace jsonfields;

AcertoReceptor AcertoReceptor::fromJson(const QJsonObject& o) {
    return {text(o, "usuario"), text(o, "pct")};
}

QJsonObject AcertoReceptor::toJson() const {
    return {{"usuario", usuario}, {"pct", pct}};
}

AcertoFaixa AcertoFaixa::fromJson(const QJsonObject& o) {
    return {text(o, "gatilho"), text(o, "bonus")};
}

QJsonObject AcertoFaixa::toJson() const {
    return {{"gatilho", gatilho}, {"bonus", bonus}};
}

namespace {

// A missing or null list reads as empty. Another value goes to readJsonList with the field's name
// for its error text.
template <typename R> QList<R> readItems(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return {};
    return readJsonList<R>(v, QStringLiteral("Campo \"%1\"").arg(key),
                           [](const QJsonObject& item) { return R::fromJson(item); });
}

template <typename R> QJsonArray writeItems(const QList<R>& items) {
    QJsonArray arr;
    for (const R& item : items)
        arr.append(item.toJson());
    return arr;
}

} // namespace

// Built on the first call and shared by reference. It supplies the fallback texts in fromJson, the
// settings of a boat without an entry and the accepted calculation base, so changing a default
// affects all three.
const AcertoConfig& AcertoConfig::padrao() {
    static const AcertoConfig kPadrao;
    return kPadrao;
}

AcertoConfig AcertoConfig::fromJson(const QJsonObject& o) {
    const AcertoConfig& d = padrao();
    AcertoConfig c;
    c.base = text(o, "base", d.base);
    c.viagens = text(o, "viagens");
    c.pctDono = text(o, "pctDono");
    c.pctTrip = text(o, "pctTrip");
    c.descontarVales = flag(o, "descontarVales", false);
    c.receptores = readItems<AcertoReceptor>(o, "receptores");
    c.descontarValesIndividual = flag(o, "descontarValesIndividual", false);
    c.carregarSaldoNegativo = flag(o, "carregarSaldoNegativo", false);
    c.bonusMetrica = text(o, "bonusMetrica", d.bonusMetrica);
    c.bonusMeta = text(o, "bonusMeta");
    c.bonusFaixas = readItems<AcertoFaixa>(o, "bonusFaixas");
    c.pagar14 = flag(o, "pagar14", false);
    c.decimoMeta = text(o, "decimoMeta");
    c.decimoMes = text(o, "decimoMes", d.decimoMes);
    c.manutPctNovoCaixa = text(o, "manutPctNovoCaixa");
    c.manutPctDistribuicao = text(o, "manutPctDistribuicao");
    c.manutPctMestre = text(o, "manutPctMestre");
    c.manutPctDono = text(o, "manutPctDono");
    return c;
}

QJsonObject AcertoConfig::toJson() const {
    return {{"base", base},
            {"viagens", viagens},
            {"pctDono", pctDono},
            {"pctTrip", pctTrip},
            {"descontarVales", descontarVales},
            {"receptores", writeItems(receptores)},
            {"descontarValesIndividual", descontarValesIndividual},
            {"carregarSaldoNegativo", carregarSaldoNegativo},
            {"bonusMetrica", bonusMetrica},
            {"bonusMeta", bonusMeta},
            {"bonusFaixas", writeItems(bonusFaixas)},
            {"pagar14", pagar14},
            {"decimoMeta", decimoMeta},
            {"decimoMes", decimoMes},
            {"manutPctNovoCaixa", manutPctNovoCaixa},
            {"manutPctDistribuicao", manutPctDistribuicao},
            {"manutPctMestre", manutPctMestre},
            {"manutPctDono", manutPctDono}};
}

// None keeps the present value, while a given empty text or empty list replaces it. `base` is not
// taken from the changes and stays as it was. A new field needs its line here, or its edits are
// dropped silently.
AcertoConfig AcertoConfig::copyWith(const AcertoConfigChanges& ch) const {
    AcertoConfig c = *this;
    c.viagens = ch.viagens.value_or(viagens);
    c.pctDono = ch.pctDono.value_or(pctDono);
    c.pctTrip = ch.pctTrip.value_or(pctTrip);
    c.descontarVales = ch.descontarVales.value_or(descontarVales);
    c.receptores = ch.receptores.value_or(receptores);
    c.descontarValesIndividual = ch.descontarValesIndividual.value_or(descontarValesIndividual);
    c.carregarSaldoNegativo = ch.carregarSaldoNegativo.value_or(carregarSaldoNegativo);
    c.bonusMetrica = ch.bonusMetrica.value_or(bonusMetrica);
    c.bonusMeta = ch.bonusMeta.value_or(bonusMeta);
    c.bonusFaixas = ch.bonusFaixas.value_or(bonusFaixas);
    c.pagar14 = ch.pagar14.value_or(pagar14);
    c.decimoMeta = ch.decimoMeta.value_or(decimoMeta);
    c.decimoMes = ch.decimoMes.value_or(decimoMes);
    c.manutPctNovoCaixa = ch.manutPctNovoCaixa.value_or(manutPctNovoCaixa);
    c.manutPctDistribuicao = ch.manutPctDistribuicao.value_or(manutPctDistribuicao);
    c.manutPctMestre = ch.manutPctMestre.value_or(manutPctMestre);
    c.manutPctDono = ch.manutPctDono.value_or(manutPctDono);
    return c;
}

AcertoConfigMap acertoConfigMapFromJson(const QByteArray& body) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    const QString what = QStringLiteral("Configuração de acerto");
    if (err.error != QJsonParseError::NoError)
        throw JsonReadError(QStringLiteral("%1: resposta não é JSON válido").arg(what));
    if (!doc.isObject())
        throw JsonReadError(QStringLiteral("%1: esperado objeto").arg(what));
    const QJsonObject obj = doc.object();
    AcertoConfigMap map;
    // QJsonObject hands out its keys sorted, so the order is taken from the raw body. For {"Zeta":
    // {}, "Alfa": {}} the object would list "Alfa" first, while the map is filled with "Zeta"
    // first. A key whose value is not an object fails the whole read.
    for (const QString& key : jsonObjectKeysInOrder(body))
        map.insert(key, AcertoConfig::fromJson(requireObject(obj.value(key), what)));
    return map;
}

QJsonObject acertoConfigMapToJson(const AcertoConfigMap& map) {
    QJsonObject out;
    // Keys and values are walked as parallel lists: index i names the same entry in both.
    for (qsizetype i = 0; i < map.size(); ++i)
        out.insert(map.keys().at(i), map.values().at(i).toJson());
    return out;
}

// The map must be keyed by boat name here, not by the ids that acertoConfigPayloadPorBarcoId
// produces. A boat without an entry gets the defaults.
AcertoConfig acertoConfigDoBarco(const AcertoConfigMap& map, const QString& nomeBarco) {
    return map.value(nomeBarco, AcertoConfig::padrao());
}

// The name must match exactly, case and spaces included. When two boats share a name, the first in
// the list gives the id.
std::optional<QString> barcoIdPorNome(const QList<Barco>& barcos, const QString& nome) {
    for (const Barco& b : barcos) {
        if (b.nome == nome)
            return b.id;
    }
    return std::nullopt;
}

AcertoConfigMap acertoConfigPayloadPorBarcoId(const AcertoConfigMap& porNome, const QList<Barco>& barcos) {
    AcertoConfigMap out;
    for (qsizetype i = 0; i < porNome.size(); ++i) {
        const QString& nome = porNome.keys().at(i);
        // A name with no boat in the list keeps its entry under the name, so no settings are lost.
        // With "Estrela" listed under id "b7", its entry moves to "b7"; an unlisted "Lua" stays
        // under "Lua".
        out.insert(barcoIdPorNome(barcos, nome).value_or(nome), porNome.values().at(i));
    }
    return out;
}

namespace {

// Spaces around the number are dropped and a decimal comma is accepted, so " 12,5 " reads as 12.5.
std::optional<double> lerPercentualConfig(const QString& texto) {
    using namespace numtexto;
    return finito(lerC(virgulaComoPonto(texto.trimmed())));
}

// `rotulo` leads the message, as the registers' amounts do.
QString problemaDoPercentual(const QString& texto, const QString& rotulo) {
    // A blank percentage counts as not filled in and is no problem.
    if (texto.trimmed().isEmpty())
        return {};
    const std::optional<double> v = lerPercentualConfig(texto);
    // The test for none comes first, as the comparisons read the value. Both ends are allowed: "0"
    // and "100" pass.
    if (!v || *v < 0 || *v > 100)
        return rotulo + QStringLiteral(" deve ser um número de 0 a 100.");
    // Exact comparison works because a whole number divided by 100 gives the same double as
    // parsing the two-decimal text. 12.34 becomes 1234 and returns to 12.34, so it passes; 12.345
    // rounds to 12.35 or 12.34, differs from itself and is refused.
    if (std::round(*v * 100.0) / 100.0 != *v)
        return rotulo + QStringLiteral(" deve ter no máximo duas casas decimais.");
    return {};
}

} // namespace

// Stops at the first problem, in this order: single percentages, the sum of the two sides,
// recipients, the bonus goal, bonus tiers, and the yearly goal. Later steps may therefore rely on
// earlier ones, as the sum does on both sides being within range.
std::optional<ProblemaConfigAcerto> problemaDaConfigAcerto(const AcertoConfig& c) {
    // Turns an empty message into none, so each check below can be written as one `if` that
    // returns what it finds.
    const auto achado = [](const char* campo,
                           const QString& mensagem) -> std::optional<ProblemaConfigAcerto> {
        if (mensagem.isEmpty())
            return std::nullopt;
        return ProblemaConfigAcerto{QLatin1String(campo), mensagem};
    };
    // The table points into `c`, so it must not outlive the call. Its order decides which field is
    // reported first, and the labels are plain UTF-8 literals, converted when a row is checked.
    const std::pair<const char*, std::pair<const QString*, const char*>> percentuais[] = {
        {"pctDono", {&c.pctDono, "O percentual do lado dono"}},
        {"pctTrip", {&c.pctTrip, "O percentual da tripulação"}},
        {"manutPctNovoCaixa", {&c.manutPctNovoCaixa, "O percentual para o próximo ano"}},
        {"manutPctDistribuicao", {&c.manutPctDistribuicao, "O percentual para distribuição"}},
        {"manutPctMestre", {&c.manutPctMestre, "O percentual do mestre"}},
        {"manutPctDono", {&c.manutPctDono, "O percentual do dono"}}};
    for (const auto& [campo, valor] : percentuais) {
        if (auto p = achado(campo, problemaDoPercentual(*valor.first, QString::fromUtf8(valor.second))))
            return p;
    }
    // The settlement splits the whole result between the two sides: what they leave or take beyond it
    // would be nobody's, or someone's twice.
    const auto dono = lerPercentualConfig(c.pctDono);
    const auto trip = lerPercentualConfig(c.pctTrip);
    // Compared only when both sides are filled in. The margin absorbs floating-point error yet is
    // smaller than one hundredth, the finest step allowed: 33,33 and 66,67 pass, while 60 and
    // 39,99 miss by 0.01 and are refused.
    if (dono && trip && std::fabs(*dono + *trip - 100) > 0.005)
        return ProblemaConfigAcerto{
            QStringLiteral("pctTrip"),
            QStringLiteral("Os percentuais do lado dono e da tripulação devem somar 100%.")};
    // Adds the zero-based row to a problem found in a list, so the message can be tied to its
    // line; none passes through unchanged.
    const auto naLinha = [](std::optional<ProblemaConfigAcerto> p, int i) {
        if (p)
            p->indice = i;
        return p;
    };
    // Each recipient's share is judged alone; the shares are not summed. The user name is trimmed
    // for the message only.
    for (int i = 0; i < c.receptores.size(); ++i) {
        const AcertoReceptor& r = c.receptores.at(i);
        if (auto p =
                naLinha(achado("receptores",
                               problemaDoPercentual(
                                   r.pct, QStringLiteral("O percentual de %1").arg(r.usuario.trimmed()))),
                        i))
            return p;
    }
    // The metric decides how the tiers are read, and the monthly goal is checked only under
    // "meta". Any other metric, an unknown one included, takes the amount branch;
    // problemaDeFormaDaConfigAcerto is what judges the metric itself.
    const bool porMeta = c.bonusMetrica == QLatin1String("meta");
    if (porMeta) {
        if (auto p = achado("bonusMeta", problemaDoValorAjuste(
                                             c.bonusMeta, QStringLiteral("A meta de receita líquida mensal"),
                                             RegraValorAjuste::Positivo)))
            return p;
    }
    for (int i = 0; i < c.bonusFaixas.size(); ++i) {
        const AcertoFaixa& f = c.bonusFaixas.at(i);
        // The same field holds a percentage under "meta" and an amount otherwise. "150" is refused
        // under "meta" for exceeding 100, but under "valor" it is judged by the amount rule, which
        // is asked to allow zero and refuse negatives.
        const QString gatilho = porMeta
                                    ? problemaDoPercentual(f.gatilho, QStringLiteral("O gatilho da faixa"))
                                    : problemaDoValorAjuste(f.gatilho, QStringLiteral("O gatilho da faixa"),
                                                            RegraValorAjuste::NaoNegativo);
        if (auto p = naLinha(achado("bonusFaixas", gatilho), i))
            return p;
        // A tier may have a blank bonus; problemaDasPartes sees only filled ones.
        if (!f.bonus.trimmed().isEmpty()) {
            if (auto p = naLinha(achado("bonusFaixas", problemaDasPartes(f.bonus)), i))
                return p;
        }
    }
    // The yearly goal matters only while `pagar14` is on, so an old value left behind does not
    // block saving. A check added below this return would be skipped whenever it is off.
    if (!c.pagar14)
        return std::nullopt;
    return achado("decimoMeta",
                  problemaDoValorAjuste(c.decimoMeta, QStringLiteral("A meta anual da parte do dono"),
                                        RegraValorAjuste::Positivo));
}

QString baseDeCalculoAcerto() {
    return AcertoConfig::padrao().base;
}

// The accepted spellings, compared exactly. problemaDaConfigAcerto tests for "meta" by its own
// literal, so a renamed metric must change there too.
const QStringList& metricasBonusAcerto() {
    static const QStringList k{QStringLiteral("valor"), QStringLiteral("meta")};
    return k;
}

const QStringList& mesesDecimoAcerto() {
    static const QStringList k{"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                               "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    return k;
}

// Without a stored record, each filled field checked here is judged. Blank fields pass, so this
// does not make a field required.
std::optional<ProblemaConfigAcerto> problemaDeFormaDaConfigAcerto(const AcertoConfig& c,
                                                                  const AcertoConfig* guardado) {
    // Judged when typed or chosen anew: a value kept as it was stored is the stored record's.
    const auto novo = [guardado](QString AcertoConfig::*campo, const AcertoConfig& config) {
        const QString& v = config.*campo;
        // The stored text is compared untrimmed, so "3 " over a stored "3" counts as newly typed
        // and is judged.
        return !v.trimmed().isEmpty() && (!guardado || guardado->*campo != v);
    };
    if (novo(&AcertoConfig::viagens, c)) {
        // As the settlement reads it: a sign and decimal digits, nothing else.
        static const QRegularExpression inteiro(QStringLiteral(R"(^[+-]?[0-9]+$)"));
        const QString t = c.viagens.trimmed();
        bool ok = false;
        // The pattern runs first, and `ok` stays false when it fails. "+3" reads as 3; "0" and
        // "-2" match but fall below 1; "99999999999" matches but overflows int, so toInt clears
        // `ok`.
        const int n = inteiro.match(t).hasMatch() ? t.toInt(&ok) : 0;
        if (!ok || n < 1 || n > kViagensPorAcertoMaximo)
            return ProblemaConfigAcerto{
                QStringLiteral("viagens"),
                QStringLiteral("O acerto a cada (viagens) deve ser um número inteiro de 1 a %1.")
                    .arg(kViagensPorAcertoMaximo)};
    }
    // From here on the text is compared as typed, without trimming: a base with a space at its end
    // differs from the default and is refused.
    if (novo(&AcertoConfig::base, c) && c.base != baseDeCalculoAcerto())
        return ProblemaConfigAcerto{
            QStringLiteral("base"),
            QStringLiteral("A base de cálculo deve ser \"%1\".").arg(baseDeCalculoAcerto())};
    if (novo(&AcertoConfig::bonusMetrica, c) && !metricasBonusAcerto().contains(c.bonusMetrica))
        return ProblemaConfigAcerto{QStringLiteral("bonusMetrica"),
                                    QStringLiteral("A métrica de gatilho deve ser \"valor\" ou \"meta\".")};
    // The month must match the list exactly, capital and accent included: "Março" passes, "março"
    // and "Marco" do not.
    if (novo(&AcertoConfig::decimoMes, c) && !mesesDecimoAcerto().contains(c.decimoMes))
        return ProblemaConfigAcerto{
            QStringLiteral("decimoMes"),
            QStringLiteral("O mês de pagamento do 14º deve ser um mês do ano, de Janeiro a Dezembro.")};
    return std::nullopt;
}
