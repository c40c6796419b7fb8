/*
 * Builds the three readings behind the home settlement cards, each keyed by a string that carries
 * the boat's id, name and active flag. A provider decodes the key, computes its figures through
 * one AcertoLeitorHolders, and then asks that reader whether the inputs answered and which failed.
 * The fishermen come from a separate provider, so pescadoresDe() reports their state on its own
 * and the bonus and 14th readings merge it into theirs.
 */
#include "features/home/data/home_acerto_holders.h"

#include "core/clock/clock_providers.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/cadastros/data/cadastros_providers.h"

namespace {

// Joins the key's parts. Ids and names must not contain this character, or barcoDaChave() would
// split them in the wrong place.
constexpr QChar kSep(0x1f);

// Reverses chaveBarcoHome(), so the order of the parts must match. Missing parts read as empty
// text, which leaves the boat inactive, and the other Barco fields keep their defaults.
Barco barcoDaChave(const QString& chave) {
    const QStringList p = chave.split(kSep);
    Barco b;
    b.id = p.value(0);
    b.nome = p.value(1);
    b.ativo = p.value(2) == QLatin1String("1");
    return b;
}

QStringList idsViagens(const std::optional<Acerto>& a) {
    QStringList ids;
    if (a)
        for (const AcertoViagem& v : a->viagens)
            ids.append(v.id);
    return ids;
}

// Reports through its last two arguments: it can only lower completo and add to falhas, so the
// caller must start completo as true.
QList<PescadorItem> pescadoresDe(Ref& ref, const QString& barcoId, bool& completo,
                                 QList<AcertoEntradaFalha>& falhas) {
    const auto& p = ref.watch(pescadoresPorBarcoProvider(barcoId));
    if (p.isLoading())
        completo = false;
    // An error whose read is running again counts as loading, not as a failure. The stored action
    // takes the id by value because it runs later, when it invalidates the provider so that the
    // list is read again.
    if (p.hasError() && !p.isLoading()) {
        completo = false;
        falhas.append({p.error(), [barcoId](ProviderContainer& c) {
                           c.invalidate(pescadoresPorBarcoProvider(barcoId));
                       }});
    }
    // A value left beside an error is not used; the caller gets an empty list and learns why from
    // the flag.
    return p.hasValue() && !p.hasError() ? p.value() : QList<PescadorItem>{};
}

} // namespace

// With the name and flag in the key, a renamed or deactivated boat gets a new key and therefore a
// new reading.
QString chaveBarcoHome(const Barco& barco) {
    return barco.id + kSep + barco.nome + kSep + (barco.ativo ? QStringLiteral("1") : QStringLiteral("0"));
}

const ProviderFamily<HomeAcertoLeitura, QString> homeAcertoLeituraProvider{
    "homeAcertoLeituraProvider", [](Ref ref, QString chave) {
        const Barco barco = barcoDaChave(chave);
        AcertoLeitorHolders leitor(ref);
        HomeAcertoLeitura l;
        l.agora = leitor.agora();
        l.painel = buildAcertoPainelData(leitor, barco);
        const QList<Viagem> viagens = leitor.viagens();
        const AcertoConfigMap configs = leitor.configuracoes();
        l.donoItens = acertosDonoEmAndamento(barco, viagens, configs);
        // Computed here only to decide whether the stored crew records are needed.
        // acertosTripulacaoEmAndamento() uses them just for an active boat with an empty window,
        // so in other cases they are not requested.
        const QList<Viagem> janela =
            janelaEmAndamento(viagens, barco.id, regraAcertoTripulacao(barco.nome, configs).nViagens);
        l.tripulacaoItens = acertosTripulacaoEmAndamento(barco, viagens, configs,
                                                         janela.isEmpty() && barco.ativo
                                                             ? leitor.acertosTripulacao(barco.id)
                                                             : QList<AcertoTripulacaoPersistido>{},
                                                         l.agora);
        const QStringList ids = idsViagens(l.painel ? std::optional<Acerto>(l.painel->acerto) : std::nullopt);
        l.completo = leitor.completo(ids);
        l.falhas = leitor.falhas(ids);
        return l;
    }};

const ProviderFamily<HomeBonusLeitura, QString> homeBonusLeituraProvider{
    "homeBonusLeituraProvider", [](Ref ref, QString chave) {
        const Barco barco = barcoDaChave(chave);
        AcertoLeitorHolders leitor(ref);
        HomeBonusLeitura l;
        // The true argument leaves out settlements whose trips are all still open.
        l.acerto = selecionarAcertoAtual(acertosCalculadosPorBarco(leitor, barco.id, barco.nome), true);
        l.regra = regraAcertoCalculada(leitor.configuracoes(), barco.nome);
        bool pescadoresOk = true;
        QList<AcertoEntradaFalha> extra;
        if (l.acerto) {
            l.calculo = bonusMestreCalculado(leitor, *l.acerto, barco.nome);
            const bool fechado = l.acerto->status == EstadoAcerto::Fechado;
            // A closed settlement with a stored id needs no preview. In that case the fishermen
            // are not read either, and pescadoresOk stays true so they cannot hold the card back.
            if (!(fechado && l.acerto->acertoPersistidoId)) {
                const QList<PescadorItem> pescadores = pescadoresDe(ref, barco.id, pescadoresOk, extra);
                l.previa = buildAcertoPdfDataPrevia(leitor, pescadores, barco.id, barco.nome, l.acerto->id);
            }
        }
        // The stored records decide which settlement is the bonus card's: they must have answered.
        (void)leitor.acertos(barco.id);
        const QStringList ids = idsViagens(l.acerto);
        l.completo = leitor.completo(ids) && pescadoresOk;
        l.falhas = leitor.falhas(ids) + extra;
        return l;
    }};

const ProviderFamily<HomeDecimoLeitura, QString> homeDecimoLeituraProvider{
    "homeDecimoLeituraProvider", [](Ref ref, QString chave) {
        const Barco barco = barcoDaChave(chave);
        AcertoLeitorHolders leitor(ref);
        HomeDecimoLeitura l;
        bool pescadoresOk = true;
        const QList<PescadorItem> pescadores = pescadoresDe(ref, barco.id, pescadoresOk, l.falhas);
        l.calculo = decimoQuartoCalculado(leitor, pescadores, barco.id, barco.nome);
        (void)leitor.acertosDono(barco.id);
        l.hoje = companyDate(leitor.agora());
        // Every statement read goes into the owner's accumulated profit.
        const QStringList ids = leitor.viagensComDre();
        l.completo = leitor.completo(ids) && pescadoresOk;
        // The right side still holds the fishermen's failure from pescadoresDe(), so the reader's
        // failures are put in front of it and none is lost.
        l.falhas = leitor.falhas(ids) + l.falhas;
        return l;
    }};
