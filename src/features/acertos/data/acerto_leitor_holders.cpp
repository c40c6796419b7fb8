/*
 * Feeds the settlement engine from watched providers and notes, while reading, which inputs were
 * still loading, unanswered or failed. General inputs pass through one helper that sets flags for
 * the whole reader, while trip statements are tracked by trip id. The caller can therefore ask
 * about one settlement's trips without being held back by the statements of others. Those answers
 * cover only the reads already made, so the engine has to run before they are asked for.
 */
#include "features/acertos/data/acerto_leitor_holders.h"

#include "core/auth/session_providers.h"
#include "core/clock/clock_providers.h"
#include "core/http/app_exception.h"
#include "core/http/http_messages.h"
#include "core/permissions/acesso_atual.h"
#include "core/state/provider_container.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/viagens/data/viagem_providers.h"

// Holds a function rather than a moment, so each call reads the clock again instead of repeating
// the time at which the provider was built.
const Provider<std::function<QDateTime()>> acertoRelogioProvider{
    "acertoRelogioProvider", [](Ref) -> std::function<QDateTime()> {
        // In the company's zone: the open settlement ends today, and its month is the current one, by the
        // company's calendar.
        return [] { return QDateTime::currentDateTime().toTimeZone(companyTimeZone()); };
    }};

namespace {
// The holder's value while it has one and has not failed.
template <class T> std::optional<T> valorDe(const AsyncValue<T>& v) {
    // An error outranks a value the holder may still keep from an earlier read, while a holder
    // that is merely reloading goes on giving its earlier value.
    if (v.hasError() || !v.hasValue())
        return std::nullopt;
    return v.value();
}

// The failure as the user reads it, through the one rule every screen uses for a failure's text.
template <class T> QString textoFalha(const AsyncValue<T>& v) {
    return userTextOf(v.exception(), QStringLiteral("Não foi possível carregar os dados do acerto."));
}
} // namespace

// Records one failure per key, so reading the same input twice does not list it twice. The
// separate key list keeps the order in which failures were first met.
template <class T>
void AcertoLeitorHolders::anotarFalha(const AsyncValue<T>& v, const QString& chave,
                                      std::function<void(ProviderContainer&)> reler) const {
    // One being read again is not shown as failed: its answer is on the way.
    if (!v.hasError() || v.isLoading() || m_falhas.contains(chave))
        return;
    m_ordemFalhas.append(chave);
    m_falhas.insert(chave, AcertoEntradaFalha{textoFalha(v), std::move(reler)});
}

// The two flags differ for a holder that is reloading with an earlier value: the reader becomes
// incomplete, yet it still counts as answered. Without a usable value both apply to a loading or
// failed holder. Neither flag is cleared here, so one such read marks the reader from then on.
template <class T>
std::optional<T> AcertoLeitorHolders::ler(const AsyncValue<T>& v, const QString& chave,
                                          std::function<void(ProviderContainer&)> reler) const {
    if (v.isLoading() || v.hasError())
        m_incompleto = true;
    anotarFalha(v, chave, std::move(reler));
    std::optional<T> valor = valorDe(v);
    if (!valor)
        m_semResposta = true;
    return valor;
}

// Failures of general inputs are always returned, and those of statements only for the given
// trips. The key "dre:v7" passes when the list contains "v7", the part after the prefix.
QList<AcertoEntradaFalha> AcertoLeitorHolders::falhas(const QStringList& viagemIds) const {
    const QString dre = QStringLiteral("dre:");
    QList<AcertoEntradaFalha> out;
    for (const QString& chave : m_ordemFalhas)
        if (!chave.startsWith(dre) || viagemIds.contains(chave.mid(dre.size())))
            out.append(m_falhas.value(chave));
    return out;
}

// Asks only whether there is something to show: a value being reloaded is enough.
bool AcertoLeitorHolders::respondido(const QStringList& viagemIds) const {
    if (m_semResposta)
        return false;
    for (const QString& id : viagemIds)
        if (m_dreSemResposta.contains(id))
            return false;
    return true;
}

// Stricter than `respondido`: an input that is still reloading counts against it even when its
// earlier value is in use.
bool AcertoLeitorHolders::completo(const QStringList& viagemIds) const {
    if (m_incompleto)
        return false;
    for (const QString& id : viagemIds)
        if (m_dreIncompleto.contains(id))
            return false;
    return true;
}

QDateTime AcertoLeitorHolders::agora() const {
    // Watching reacts to a change of the clock function, not to time passing.
    return m_ref.watch(acertoRelogioProvider)();
}

AcertoConfigMap AcertoLeitorHolders::configuracoes() const {
    // The retry action invalidates the very holder that was watched, so a new read reaches this
    // reader's caller.
    return ler(m_ref.watch(acertoConfigProvider), QStringLiteral("config"),
               [](ProviderContainer& c) { c.invalidate(acertoConfigProvider); })
        .value_or(AcertoConfigMap{});
}

QList<Viagem> AcertoLeitorHolders::viagens() const {
    return ler(m_ref.watch(viagensAcertoProvider), QStringLiteral("viagens"),
               [](ProviderContainer& c) { c.invalidate(viagensAcertoProvider); })
        .value_or(QList<Viagem>{});
}

QList<ContaPagar> AcertoLeitorHolders::contasPagar() const {
    // The argument must be the same in the watch and in the retry, since it selects which holder
    // is meant.
    return ler(m_ref.watch(contasPagarProvider(std::nullopt)), QStringLiteral("contasPagar"),
               [](ProviderContainer& c) { c.invalidate(contasPagarProvider(std::nullopt)); })
        .value_or(QList<ContaPagar>{});
}

QList<AcertoPersistido> AcertoLeitorHolders::acertos(const QString& barcoId) const {
    // The boat's id is part of the key, keeping boats apart. The retry captures it by value
    // because it is stored and runs after this call has returned.
    return ler(m_ref.watch(acertosPorBarcoProvider(barcoId)), QStringLiteral("acertos:") + barcoId,
               [barcoId](ProviderContainer& c) { c.invalidate(acertosPorBarcoProvider(barcoId)); })
        .value_or(QList<AcertoPersistido>{});
}

QList<AcertoTripulacaoPersistido> AcertoLeitorHolders::acertosTripulacao(const QString& barcoId) const {
    return ler(m_ref.watch(acertosTripulacaoPorBarcoProvider(barcoId)),
               QStringLiteral("tripulacao:") + barcoId,
               [barcoId](ProviderContainer& c) { c.invalidate(acertosTripulacaoPorBarcoProvider(barcoId)); })
        .value_or(QList<AcertoTripulacaoPersistido>{});
}

QList<AcertoDonoPersistido> AcertoLeitorHolders::acertosDono(const QString& barcoId) const {
    return ler(m_ref.watch(acertosDonoPorBarcoProvider(barcoId)), QStringLiteral("dono:") + barcoId,
               [barcoId](ProviderContainer& c) { c.invalidate(acertosDonoPorBarcoProvider(barcoId)); })
        .value_or(QList<AcertoDonoPersistido>{});
}

std::optional<QList<BarcoAlocacao>> AcertoLeitorHolders::alocacoes(const QString& barcoNome) const {
    const auto mapa = ler(m_ref.watch(barcosAdmProvider), QStringLiteral("alocacoes"),
                          [](ProviderContainer& c) { c.invalidate(barcosAdmProvider); });
    // A boat missing from an answered map gives the same empty result as an unanswered one, but
    // does not mark the reader as incomplete.
    if (!mapa || !mapa->contains(barcoNome))
        return std::nullopt;
    return mapa->value(barcoNome);
}

std::optional<QJsonObject> AcertoLeitorHolders::dre(const QString& viagemId) const {
    // The trips' statement holder keeps the figures already read; absent ones stay absent (0 here).
    const auto& estado = m_ref.watch(viagemDreProvider(viagemId));
    m_dreLidas.insert(viagemId);
    // Does not go through `ler`, whose flags would mark every settlement as incomplete for the
    // sake of one trip's statement.
    if (estado.isLoading() || estado.hasError())
        m_dreIncompleto.insert(viagemId);
    anotarFalha(estado, QStringLiteral("dre:") + viagemId,
                [viagemId](ProviderContainer& c) { c.invalidate(viagemDreProvider(viagemId)); });
    const auto dre = valorDe(estado);
    if (!dre) {
        m_dreSemResposta.insert(viagemId);
        return std::nullopt;
    }
    // Only figures that are present get a key, so a missing figure remains distinct from a stored
    // zero in this object.
    QJsonObject o;
    if (dre->totalReceitas)
        o.insert(QStringLiteral("total_receitas"), dre->totalReceitas->valor());
    if (dre->totalDespesas)
        o.insert(QStringLiteral("total_despesas"), dre->totalDespesas->valor());
    if (dre->resultado)
        o.insert(QStringLiteral("resultado"), dre->resultado->valor());
    return o;
}

AcertoUsuario AcertoLeitorHolders::usuario() const {
    AcertoUsuario u;
    const auto& papel = m_ref.watch(currentPapelProvider);
    const auto& permissoes = m_ref.watch(minhasPermissoesProvider);
    // A reload makes the reader incomplete, but it counts as unanswered only if there is no
    // earlier value to go on with. A failed role or permission read sets neither flag and is not
    // listed among the failures.
    if (papel.isLoading() || permissoes.isLoading())
        m_incompleto = true;
    if ((papel.isLoading() && !papel.hasValue()) || (permissoes.isLoading() && !permissoes.hasValue()))
        m_semResposta = true;
    // The last map stays while it reloads; a failure is an answer: the role's default permission decides.
    const AcessoUsuario acesso = acessoDe(papel, permissoes, MapaEmRecarga::Manter);
    // An empty role is left unset, so the close decision sees no role rather than an empty one.
    if (!acesso.papel.isEmpty())
        u.papel = acesso.papel;
    u.permissoes = acesso.permissoes;
    return u;
}
