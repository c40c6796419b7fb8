/*
 * Reads trips, bills, settlements, allocations and the user's rights from providers and hands them
 * over as plain values. The methods watch through m_ref, and apart from agora() they pass the
 * result through valorDe(), which turns loading or failure into an empty optional. The list and
 * map getters then fall back to an empty container, so their callers cannot tell "not loaded" from
 * "nothing there".
 */
#include "features/financeiro/data/acerto_leitor_holders.h"

#include "core/auth/session_providers.h"
#include "features/ajustes/data/ajustes_registros_providers.h"
#include "features/ajustes/data/ajustes_repository.h"
#include "features/financeiro/data/acerto_repository.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/viagens/data/viagem_providers.h"

// Provides a function, not a time, so that each agora() call reads the clock anew instead of
// repeating the moment the provider was built.
const Provider<std::function<QDateTime()>> acertoRelogioProvider{
    "acertoRelogioProvider",
    [](Ref) -> std::function<QDateTime()> { return [] { return QDateTime::currentDateTime(); }; }};

namespace {
// The holder's value while it has one and has not failed.
template <class T> std::optional<T> valorDe(const AsyncValue<T>& v) {
    // An error wins over a value: a holder that has both yields nothing.
    if (v.hasError() || !v.hasValue())
        return std::nullopt;
    return v.value();
}
} // namespace

QDateTime AcertoLeitorHolders::agora() const {
    return m_ref.watch(acertoRelogioProvider)();
}

AcertoConfigMap AcertoLeitorHolders::configuracoes() const {
    return valorDe(m_ref.watch(acertoConfigProvider)).value_or(AcertoConfigMap{});
}

QList<Viagem> AcertoLeitorHolders::viagens() const {
    return valorDe(m_ref.watch(viagensAcertoProvider)).value_or(QList<Viagem>{});
}

QList<ContaPagar> AcertoLeitorHolders::contasPagar() const {
    return valorDe(m_ref.watch(contasPagarProvider(std::nullopt))).value_or(QList<ContaPagar>{});
}

QList<AcertoPersistido> AcertoLeitorHolders::acertos(const QString& barcoId) const {
    return valorDe(m_ref.watch(acertosPorBarcoProvider(barcoId))).value_or(QList<AcertoPersistido>{});
}

QList<AcertoTripulacaoPersistido> AcertoLeitorHolders::acertosTripulacao(const QString& barcoId) const {
    return valorDe(m_ref.watch(acertosTripulacaoPorBarcoProvider(barcoId)))
        .value_or(QList<AcertoTripulacaoPersistido>{});
}

QList<AcertoDonoPersistido> AcertoLeitorHolders::acertosDono(const QString& barcoId) const {
    return valorDe(m_ref.watch(acertosDonoPorBarcoProvider(barcoId))).value_or(QList<AcertoDonoPersistido>{});
}

std::optional<QList<BarcoAlocacao>> AcertoLeitorHolders::alocacoes(const QString& barcoNome) const {
    const auto mapa = valorDe(m_ref.watch(barcosAdmProvider));
    // contains() separates two cases that value() would merge: a name missing from the map gives
    // nullopt, a boat listed without allocations gives an empty list.
    if (!mapa || !mapa->contains(barcoNome))
        return std::nullopt;
    return mapa->value(barcoNome);
}

std::optional<QJsonObject> AcertoLeitorHolders::dre(const QString& viagemId) const {
    // The trips' statement holder keeps the figures already read; absent ones stay absent (0 here).
    const auto dre = valorDe(m_ref.watch(viagemDreProvider(viagemId)));
    if (!dre)
        return std::nullopt;
    // With totalReceitas at 1000 and the other two absent, the object holds just total_receitas.
    // With none of them it is an empty object, which still differs from the nullopt above.
    QJsonObject o;
    if (dre->totalReceitas)
        o.insert(QStringLiteral("total_receitas"), *dre->totalReceitas);
    if (dre->totalDespesas)
        o.insert(QStringLiteral("total_despesas"), *dre->totalDespesas);
    if (dre->resultado)
        o.insert(QStringLiteral("resultado"), *dre->resultado);
    return o;
}

AcertoUsuario AcertoLeitorHolders::usuario() const {
    AcertoUsuario u;
    // Without a role, papel keeps the default of AcertoUsuario; permissoes takes the optional as
    // it is, so empty means the permissions are not available.
    if (const auto papel = valorDe(m_ref.watch(currentPapelProvider)))
        u.papel = *papel;
    u.permissoes = valorDe(m_ref.watch(minhasPermissoesProvider));
    return u;
}
