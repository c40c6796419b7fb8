#pragma once

#include "features/cadastros/data/ordered_map.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct Barco;

// A receiver of the owner side of a settlement and its share, as typed.
struct AcertoReceptor {
    QString usuario;
    QString pct;

    static AcertoReceptor fromJson(const QJsonObject& o);
    QJsonObject toJson() const;
    bool operator==(const AcertoReceptor&) const = default;
};

// A band of the master's bonus: the trigger (money or percentage of the goal) and the extra shares.
struct AcertoFaixa {
    QString gatilho;
    QString bonus;

    static AcertoFaixa fromJson(const QJsonObject& o);
    QJsonObject toJson() const;
    bool operator==(const AcertoFaixa&) const = default;
};

struct AcertoConfigChanges;

// The settlement configuration of one boat. Values are held as typed and parsed where used; nothing is
// validated on reading, so a percentage above 100 is kept.
struct AcertoConfig {
    QString base = QStringLiteral("Receita líquida (lucro do barco)");
    QString viagens;
    QString pctDono;
    QString pctTrip;
    bool descontarVales = false;
    QList<AcertoReceptor> receptores;
    bool descontarValesIndividual = false;
    bool carregarSaldoNegativo = false;
    QString bonusMetrica = QStringLiteral("valor");
    QString bonusMeta;
    QList<AcertoFaixa> bonusFaixas;
    bool pagar14 = false;
    QString decimoMeta;
    QString decimoMes = QStringLiteral("Dezembro");
    QString manutPctNovoCaixa;
    QString manutPctDistribuicao;
    QString manutPctMestre;
    QString manutPctDono;

    static const AcertoConfig& padrao();
    static AcertoConfig fromJson(const QJsonObject& o);
    QJsonObject toJson() const;
    // Every field but `base` may change; `base` is always kept.
    AcertoConfig copyWith(const AcertoConfigChanges& c) const;
    bool operator==(const AcertoConfig&) const = default;
};

struct AcertoConfigChanges {
    std::optional<QString> viagens;
    std::optional<QString> pctDono;
    std::optional<QString> pctTrip;
    std::optional<bool> descontarVales;
    std::optional<QList<AcertoReceptor>> receptores;
    std::optional<bool> descontarValesIndividual;
    std::optional<bool> carregarSaldoNegativo;
    std::optional<QString> bonusMetrica;
    std::optional<QString> bonusMeta;
    std::optional<QList<AcertoFaixa>> bonusFaixas;
    std::optional<bool> pagar14;
    std::optional<QString> decimoMeta;
    std::optional<QString> decimoMes;
    std::optional<QString> manutPctNovoCaixa;
    std::optional<QString> manutPctDistribuicao;
    std::optional<QString> manutPctMestre;
    std::optional<QString> manutPctDono;
};

// The organization's configurations, keyed by boat name in memory (by boat id on the way to the service),
// in the order the service sent them.
using AcertoConfigMap = OrderedTextMap<AcertoConfig>;

// The answer body of the configuration read: a JSON object of objects, keys kept in their written order.
AcertoConfigMap acertoConfigMapFromJson(const QByteArray& body);
QJsonObject acertoConfigMapToJson(const AcertoConfigMap& map);

// The configuration of a boat by its name, or the default record.
AcertoConfig acertoConfigDoBarco(const AcertoConfigMap& map, const QString& nomeBarco);

// The id of the first boat with exactly this name, or none.
std::optional<QString> barcoIdPorNome(const QList<Barco>& barcos, const QString& nome);

// Re-keys a name-keyed map by boat id before a write; a name that matches no boat is sent as it is, and of
// two keys that turn into one id the later record wins.
AcertoConfigMap acertoConfigPayloadPorBarcoId(const AcertoConfigMap& porNome, const QList<Barco>& barcos);

// The first value of a boat's configuration that the service refuses, by its JSON key ("pctDono",
// "receptores", ...), the row of a list's item, and a message for the user; none when the configuration may
// be stored. An empty value is not checked: its readers take it as unset; nor is a value the rule does not
// use: the monthly goal under a metric other than "meta", the yearly goal while the 14th is not paid.
// Percentages are numbers from 0 to 100 with at most two decimals, and the owner side and the crew add to
// 100 when both are set; the goals and a band's trigger in money are held to the ledger's rule for amounts;
// a band's extra shares to a crew member's.
struct ProblemaConfigAcerto {
    QString campo;
    QString mensagem;
    int indice = -1; // the receiver's or the band's row; -1 for a field of its own
    bool operator==(const ProblemaConfigAcerto&) const = default;
};
std::optional<ProblemaConfigAcerto> problemaDaConfigAcerto(const AcertoConfig& c);

// The choices of the section's drop-downs, stored as these exact texts: the one basis of calculation, the
// bonus metrics, and the months of the 14th's payment.
QString baseDeCalculoAcerto();
const QStringList& metricasBonusAcerto();
const QStringList& mesesDecimoAcerto();
// The most trips a settlement may wait for.
constexpr int kViagensPorAcertoMaximo = 999;
// What is no value of its field at all, whatever a rule makes of it: a trip count that is not a whole number
// from 1 to kViagensPorAcertoMaximo ("abc", "1e308" and "0" would show in the settings while settlements
// count 3), a basis, metric or month outside the section's choices. An empty value is unset and passes. A
// value equal to the boat's stored one (`guardado`) is not judged, so a record kept from before stays
// editable in its other fields.
std::optional<ProblemaConfigAcerto> problemaDeFormaDaConfigAcerto(const AcertoConfig& c,
                                                                  const AcertoConfig* guardado = nullptr);
