#include "features/viagens/presentation/viagens_lista_logica.h"

#include "features/viagens/data/viagem_datas.h"

#include <QStringList>
#include <algorithm>
#include <vector>

ViagensTab viagensTabDe(int tab) {
    return ViagensTab(std::clamp(tab, 0, 2));
}

std::optional<BarcoRef> barcoEscolhido(const QList<BarcoRef>& barcos,
                                       const std::optional<QString>& selecionado) {
    if (barcos.isEmpty())
        return std::nullopt;
    if (selecionado)
        for (const auto& b : barcos)
            if (b.id == *selecionado)
                return b;
    return barcos.first();
}

QList<Viagem> viagensDoCard(const QList<Viagem>& todas, const std::optional<BarcoRef>& barco,
                            ViagensTab tab) {
    QList<Viagem> out;
    if (!barco)
        return out;
    // The order is decided on pointers and each kept trip copied once: a trip is a dozen members.
    std::vector<const Viagem*> kept;
    kept.reserve(size_t(todas.size()));
    for (const auto& v : todas) {
        if (v.barcoId != barco->id)
            continue;
        if (tab == ViagensTab::Abertas && !v.status.entre(EtapaViagem::Aberta, EtapaViagem::VendasLancadas))
            continue;
        if (tab == ViagensTab::Fechadas && !viagemFinanceiroFechadoOuAcertada(v.status))
            continue;
        kept.push_back(&v);
    }
    // A list read oldest first (the order the trips were created in) only needs turning round: with no two
    // trips of one number, that is the order the sort below would give, found without sorting thousands of
    // trips on every reload.
    if (std::adjacent_find(kept.begin(), kept.end(), [](const Viagem* a, const Viagem* b) {
            return a->numero >= b->numero;
        }) == kept.end())
        std::reverse(kept.begin(), kept.end());
    else
        std::stable_sort(kept.begin(), kept.end(),
                         [](const Viagem* a, const Viagem* b) { return a->numero > b->numero; });
    out.reserve(qsizetype(kept.size()));
    for (const Viagem* v : kept)
        out.append(*v);
    return out;
}

QString viagemDetalheInfo(const Viagem& viagem) {
    QStringList partes;
    // Blankness is judged on the trimmed text; the day/month form is taken from the text as stored.
    if (viagem.dataSaida && !viagem.dataSaida->trimmed().isEmpty())
        partes.append(QStringLiteral("Saída ") + fmtDiaMes(*viagem.dataSaida));
    if (viagem.dataRetorno && !viagem.dataRetorno->trimmed().isEmpty())
        partes.append(QStringLiteral("Retorno ") + fmtDiaMes(*viagem.dataRetorno));
    if (viagem.observacoes && !viagem.observacoes->trimmed().isEmpty())
        partes.append(viagem.observacoes->trimmed());
    const QString info = viagemStatusInfo(viagem);
    return partes.isEmpty() ? info : info + QStringLiteral(" - ") + partes.join(QStringLiteral(" - "));
}

bool viagemRowClicavel(const Viagem& viagem, bool admin) {
    return admin || viagem.status != EtapaViagem::Acertada || viagem.importada;
}

StatusCor corDoStatus(const ViagemStatus& status) {
    if (status == EtapaViagem::EmViagem)
        return StatusCor::Teal;
    if (status.entre(EtapaViagem::Descarregando, EtapaViagem::VendasLancadas))
        return StatusCor::Laranja;
    if (status == EtapaViagem::Fechada)
        return StatusCor::Verde;
    return StatusCor::Neutra;
}
