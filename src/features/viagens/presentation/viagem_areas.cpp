/*
 * Turns a trip's status into five area rows in working order: production, conference, unloading
 * expenses, sales and finance. Each row starts locked and neutral, and the status then sets its
 * state text, colour and, for the last three, its path. The function keeps no state and checks no
 * permissions; the detail screen does that afterwards by clearing paths the user may not open.
 */
#include "features/viagens/presentation/viagem_areas.h"

#include "features/viagens/data/models/viagem.h"

QList<AreaViagem> areasDaViagem(const ViagemStatus& status, const QString& viagemId) {
    using E = EtapaViagem;
    // True from the given stage onward, so the chains below test the later stage first. With the
    // order reversed, a trip already unloading would match EmViagem and production would never
    // read as closed.
    const auto desde = [&](EtapaViagem ref) { return status.desde(ref); };
    const auto eh = [&](EtapaViagem e) { return status == e; };
    const QString base = QStringLiteral("/viagens/") + viagemId;
    const QString financeiro = base + QStringLiteral("/financeiro");
    const QString bloqueado = QStringLiteral("Bloqueado");
    const QString fechada = QStringLiteral("Fechada");

    QList<AreaViagem> areas;

    // Production and conference always open their screens: those decide what the status allows.
    AreaViagem producao{QStringLiteral("Produção"), QStringLiteral("Largadas e conferências"), bloqueado,
                        AreaCor::Neutra, base + QStringLiteral("/producao")};
    if (desde(E::Descarregando)) {
        producao.estado = fechada;
        producao.cor = AreaCor::Verde;
    } else if (desde(E::EmViagem)) {
        producao.estado = QStringLiteral("Abrir");
        producao.cor = AreaCor::Azul;
    }
    areas.append(producao);

    // At Descarregando this row reads "Conferir" in orange while production is already closed;
    // from ConferenciaFechada on it turns green.
    AreaViagem conferencia{QStringLiteral("Conferência da Descarga"), QStringLiteral("Itens para conferir"),
                           bloqueado, AreaCor::Neutra, base + QStringLiteral("/conferencia")};
    if (desde(E::ConferenciaFechada)) {
        conferencia.estado = fechada;
        conferencia.cor = AreaCor::Verde;
    } else if (desde(E::Descarregando)) {
        conferencia.estado = QStringLiteral("Conferir");
        conferencia.cor = AreaCor::Laranja;
    }
    areas.append(conferencia);

    AreaViagem despesas{QStringLiteral("Despesas de Descarga"),
                        QStringLiteral("Carregador e despesas do porto"), bloqueado, AreaCor::Neutra,
                        std::nullopt};
    // Expenses have no screen of their own and open the finance path. The path stays after the
    // stage has passed, so a closed row can still be tapped.
    if (desde(E::ConferenciaFechada)) {
        despesas.destino = financeiro;
        const bool agora = eh(E::ConferenciaFechada);
        despesas.estado = agora ? QStringLiteral("Lançar") : fechada;
        despesas.cor = agora ? AreaCor::Laranja : AreaCor::Verde;
    }
    areas.append(despesas);

    AreaViagem vendas{QStringLiteral("Vendas"), QStringLiteral("Lançamento e consolidação"), bloqueado,
                      AreaCor::Neutra, std::nullopt};
    if (desde(E::VendasLancadas)) {
        vendas.estado = fechada;
        vendas.cor = AreaCor::Verde;
        // The destination changes with the stage: entry while only the conference is closed,
        // consolidation once the sales are in.
        vendas.destino = base + QStringLiteral("/vendas-consolidacao");
    } else if (desde(E::ConferenciaFechada)) {
        vendas.estado = QStringLiteral("Lançar");
        vendas.cor = AreaCor::Laranja;
        vendas.destino = base + QStringLiteral("/vendas");
    }
    areas.append(vendas);

    AreaViagem fin{QStringLiteral("Financeiro da Viagem"), QStringLiteral("Despesas e fechamento"), bloqueado,
                   AreaCor::Neutra, std::nullopt};
    // Finance opens twice: before departure and again after the sales, staying locked in between.
    // Aberta gives "Pré-saída", VendasLancadas gives "Fechar", and Fechada or later gives
    // "Financeiro fechado".
    if (eh(E::Aberta) || desde(E::VendasLancadas)) {
        fin.destino = financeiro;
        fin.cor = AreaCor::Azul;
        fin.estado = eh(E::Aberta)       ? QStringLiteral("Pré-saída")
                     : desde(E::Fechada) ? QStringLiteral("Financeiro fechado")
                                         : QStringLiteral("Fechar");
    }
    areas.append(fin);
    return areas;
}

bool statusPaletaAmbar(const ViagemStatus& status) {
    // The detail screen also uses this range to show its locked-closing notice, so changing it
    // moves both the badge colour and that notice.
    return status.entre(EtapaViagem::Descarregando, EtapaViagem::VendasLancadas);
}
