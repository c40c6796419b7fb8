#include "features/viagens/presentation/viagem_areas.h"

#include "features/viagens/data/models/viagem.h"

QList<AreaViagem> areasDaViagem(const QString& status, const QString& viagemId) {
    const auto desde = [&](const char* ref) { return viagemStatusDesde(status, QLatin1String(ref)); };
    const auto eh = [&](const char* s) { return status == QLatin1String(s); };
    const QString base = QStringLiteral("/viagens/") + viagemId;
    const QString financeiro = base + QStringLiteral("/financeiro");
    const QString bloqueado = QStringLiteral("Bloqueado");
    const QString fechada = QStringLiteral("Fechada");

    QList<AreaViagem> areas;

    // Production and conference always open their screens: those decide what the status allows.
    AreaViagem producao{QStringLiteral("Produção"), QStringLiteral("Largadas e conferências"), bloqueado,
                        AreaCor::Neutra, base + QStringLiteral("/producao")};
    if (desde("descarregando")) {
        producao.estado = fechada;
        producao.cor = AreaCor::Verde;
    } else if (desde("em_viagem")) {
        producao.estado = QStringLiteral("Abrir");
        producao.cor = AreaCor::Azul;
    }
    areas.append(producao);

    AreaViagem conferencia{QStringLiteral("Conferência da Descarga"), QStringLiteral("Itens para conferir"),
                           bloqueado, AreaCor::Neutra, base + QStringLiteral("/conferencia")};
    if (desde("conferencia_fechada")) {
        conferencia.estado = fechada;
        conferencia.cor = AreaCor::Verde;
    } else if (desde("descarregando")) {
        conferencia.estado = QStringLiteral("Conferir");
        conferencia.cor = AreaCor::Laranja;
    }
    areas.append(conferencia);

    AreaViagem despesas{QStringLiteral("Despesas de Descarga"),
                        QStringLiteral("Carregador e despesas do porto"), bloqueado, AreaCor::Neutra,
                        std::nullopt};
    if (desde("conferencia_fechada")) {
        despesas.destino = financeiro;
        const bool agora = eh("conferencia_fechada");
        despesas.estado = agora ? QStringLiteral("Lançar") : fechada;
        despesas.cor = agora ? AreaCor::Laranja : AreaCor::Verde;
    }
    areas.append(despesas);

    AreaViagem vendas{QStringLiteral("Vendas"), QStringLiteral("Lançamento e consolidação"), bloqueado,
                      AreaCor::Neutra, std::nullopt};
    if (desde("vendas_lancadas")) {
        vendas.estado = fechada;
        vendas.cor = AreaCor::Verde;
        vendas.destino = base + QStringLiteral("/vendas-consolidacao");
    } else if (desde("conferencia_fechada")) {
        vendas.estado = QStringLiteral("Lançar");
        vendas.cor = AreaCor::Laranja;
        vendas.destino = base + QStringLiteral("/vendas");
    }
    areas.append(vendas);

    AreaViagem fin{QStringLiteral("Financeiro da Viagem"), QStringLiteral("Despesas e fechamento"), bloqueado,
                   AreaCor::Neutra, std::nullopt};
    if (eh("aberta") || desde("vendas_lancadas")) {
        fin.destino = financeiro;
        fin.cor = AreaCor::Azul;
        fin.estado = eh("aberta")       ? QStringLiteral("Pré-saída")
                     : desde("fechada") ? QStringLiteral("Financeiro fechado")
                                        : QStringLiteral("Fechar");
    }
    areas.append(fin);
    return areas;
}

bool statusPaletaAmbar(const QString& status) {
    return status == QLatin1String("descarregando") || status == QLatin1String("conferencia_fechada") ||
           status == QLatin1String("vendas_lancadas");
}
