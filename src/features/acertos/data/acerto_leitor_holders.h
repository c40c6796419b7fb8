#pragma once

#include "core/state/async_value.h"
#include "core/state/provider.h"
#include "features/acertos/data/acerto_figuras.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <functional>

class ProviderContainer;

// An input of the settlement figures that failed: the user's text of its failure and how to read it again.
struct AcertoEntradaFalha {
    QString texto;
    std::function<void(ProviderContainer&)> reler;
};

// The clock of the settlement screens. Tests and the figures tool replace it to make "today" fixed.
extern const Provider<std::function<QDateTime()>> acertoRelogioProvider;

// The engine's reader over the application's holders, for a holder or screen that is building: every read
// watches its holder, so the caller rebuilds when trips, statements, payables, stored records,
// configuration or allocations change. A holder that is loading or has failed reads as empty.
class AcertoLeitorHolders : public AcertoLeitor {
public:
    explicit AcertoLeitorHolders(Ref ref) : m_ref(std::move(ref)) {}

    QDateTime agora() const override;
    AcertoConfigMap configuracoes() const override;
    QList<Viagem> viagens() const override;
    QList<ContaPagar> contasPagar() const override;
    QList<AcertoPersistido> acertos(const QString& barcoId) const override;
    QList<AcertoTripulacaoPersistido> acertosTripulacao(const QString& barcoId) const override;
    QList<AcertoDonoPersistido> acertosDono(const QString& barcoId) const override;
    std::optional<QList<BarcoAlocacao>> alocacoes(const QString& barcoNome) const override;
    std::optional<QJsonObject> dre(const QString& viagemId) const override;

    // The user's role and permission map, none while their holders have no value.
    AcertoUsuario usuario() const;

    // Whether the figures computed from the reads made so far are final: every holder read has answered
    // (none is loading, for the first time or again) and none has failed, since a missing input reads as
    // empty and would give other figures. Of the trips' statements only those of `viagemIds` count. The
    // user's role and permission map only have to have answered: without them the role's default decides.
    bool completo(const QStringList& viagemIds) const;

    // Whether the figures computed from the reads made so far may be shown: every holder read has an answer
    // that did not fail. Unlike completo(), a holder read again counts with the answer it keeps meanwhile,
    // which the figures are computed from; one read for the first time, or whose last read failed, reads as
    // empty, and the figures would be partial. Of the trips' statements only those of `viagemIds` count.
    bool respondido(const QStringList& viagemIds) const;
    // The trips whose statement was read so far.
    QStringList viagensComDre() const { return m_dreLidas.values(); }

    // The inputs read so far whose last read failed and that are not being read again, one per holder, in
    // the order first read; of the trips' statements only those of `viagemIds`.
    QList<AcertoEntradaFalha> falhas(const QStringList& viagemIds) const;

private:
    template <class T>
    std::optional<T> ler(const AsyncValue<T>& v, const QString& chave,
                         std::function<void(ProviderContainer&)> reler) const;
    template <class T>
    void anotarFalha(const AsyncValue<T>& v, const QString& chave,
                     std::function<void(ProviderContainer&)> reler) const;

    Ref m_ref;
    mutable bool m_incompleto = false;
    mutable bool m_semResposta = false;     // a holder read without a usable value
    mutable QSet<QString> m_dreIncompleto;  // trips whose statement is loading or failed
    mutable QSet<QString> m_dreSemResposta; // trips whose statement has no usable value
    mutable QSet<QString> m_dreLidas;
    mutable QList<QString> m_ordemFalhas;               // a statement's key is "dre:" and the trip's id
    mutable QMap<QString, AcertoEntradaFalha> m_falhas; // by holder
};
