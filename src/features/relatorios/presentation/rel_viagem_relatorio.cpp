/*
 * Describes the one-trip report to the shared report code: relViagemCompletar sets the subtitle,
 * the filters and two callbacks, montar to add the body's pieces and preencher to fill them.
 * preencher goes from boats to trips to statement and returns at the first one that is not ready,
 * so the statement is asked for only once a trip is chosen. Both callbacks reach the statement
 * widget by the key "dre", so the key has to stay the same in both.
 */
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_relatorios.h"
#include "features/relatorios/presentation/rel_viagem_dre.h"
#include "features/viagens/data/viagem_providers.h"

namespace {

const QString kSemViagem = QStringLiteral("Selecione barco e viagem");

void preencher(RelPreenchimento& p) {
    const std::optional<QString> barcoId = p.f.escopo;
    const std::optional<QString> viagemId = p.f.viagemId;
    const auto& barcos = p.s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
    // The filters wait for the boats they offer.
    p.mostrarFiltros(p.s.ready());
    if (!p.s.ready()) {
        p.subtitulo(kSemViagem);
        return;
    }
    QString nomeBarco;
    for (const Barco& b : barcos.value())
        if (barcoId && b.id == *barcoId)
            nomeBarco = b.nome;
    std::optional<int> numero;
    // Here a list still loading or failed only leaves the number unset, and the subtitle stays at
    // the prompt; the failure itself is reported further down, when no trip is chosen.
    if (barcoId)
        for (const Viagem& v : p.s.consumer().watch(relViagemListProvider(*barcoId)).valueOr({}))
            if (viagemId && v.id == *viagemId)
                numero = v.numero;
    p.subtitulo(numero && !nomeBarco.isEmpty()
                    ? QStringLiteral("Viagem ") + QString::number(*numero) + QStringLiteral(" · ") + nomeBarco
                    : kSemViagem);

    if (!viagemId) {
        // A list that could not be read is said so, never shown as a boat without closed trips.
        if (barcoId) {
            p.s.watchFailure(relViagemListProvider(*barcoId), QStringLiteral("Erro ao carregar viagens"));
            if (!p.s.ready())
                return;
            p.dica(AppGlyph::Sailboat, QStringLiteral("Selecione uma viagem"),
                   QStringLiteral("Escolha uma viagem fechada para ver o DRE."));
            return;
        }
        p.dica(AppGlyph::Sailboat, QStringLiteral("Selecione um barco"),
               QStringLiteral("Escolha um barco para listar as viagens fechadas."));
        return;
    }
    // Needs only the trip's id, so a statement can be shown even when the trip list could not be
    // read.
    const auto& dre = p.s.watch(viagemDreProvider(*viagemId), QStringLiteral("Erro ao carregar DRE"));
    if (!p.s.ready())
        return;
    // The statement's PDF is the trip's: no dates, no format, only the trip in the path.
    p.corpo.exportBar()->setPath(QStringLiteral("/relatorios/dre-viagem/") + *viagemId +
                                 QStringLiteral("/exportar"));
    p.corpo.exportBar()->setQuery({});
    p.corpo.peca<RelViagemDre>(QStringLiteral("dre"))->setDre(dre.value());
}

} // namespace

void relViagemCompletar(RelDescricao& d) {
    d.subtitulo = kSemViagem;
    d.filtros.viagemDoBarco = true;
    d.montar = [](RelCorpo& corpo) {
        corpo.adicionar(corpo.peca(QStringLiteral("dre"), new RelViagemDre));
        corpo.exportar();
    };
    d.preencher = preencher;
}
