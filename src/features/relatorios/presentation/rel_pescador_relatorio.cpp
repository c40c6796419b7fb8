/*
 * Builds and fills a ranking of fishermen by the amount paid to them: a summary with total, head
 * count and average, then one row per person. The filling step joins five sources, namely trip
 * results, boats, trips, settlement settings and crews, and does nothing with them until all are
 * ready. The ranking comes back as a list whose order is the position shown, so it is passed on
 * unsorted. Layout and filling share only the text names of the fields and of the list, and the
 * painter reads its rows from the model that the filling step loads.
 */
#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/app_typography.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_lista_card.h"
#include "features/relatorios/presentation/rel_relatorios.h"
#include "features/relatorios/presentation/rel_resumo_card.h"
#include "features/viagens/data/viagem_providers.h"

#include <QPainter>

namespace {

constexpr int kAlturaPescador = 60;

using PescadoresModel = RelListaModel<RelPescadorPosicao>;

// A fisherman of the ranking: position and name over role and trips, the value over its share.
class PescadorPintor final : public RelPintorLinhas {
public:
    explicit PescadorPintor(const PescadoresModel* model) : m_model(model) {}
    // One height for all rows; pintar centres both of its text blocks on the same constant.
    int altura(int, int) const override { return kAlturaPescador; }
    void pintar(QPainter& p, const QRect& rect, int linha, const AppColorsOf& c) const override {
        const RelPescadorPosicao& d = m_model->linhas().at(linha);
        const QFont tituloFont = appFont(14, QFont::DemiBold);
        const QFont subFont = appFont(11.5);
        const QFont valorFont = appFont(13, QFont::DemiBold);
        const QFont pctFont = appFont(11);
        const QFontMetrics tituloFm(tituloFont), subFm(subFont), valorFm(valorFont), pctFm(pctFont);
        const int top = rect.top();
        const int fim = rect.left() + rect.width();
        const QString valor = relDinheiro(d.dado.valor);
        // Amount and share are right-aligned in one column as wide as the wider of the two, so
        // neither is cut off and the name knows where to stop.
        const int direita =
            std::max(valorFm.horizontalAdvance(valor), pctFm.horizontalAdvance(d.participacao));
        // The two lines on the right are centred as one block; the left block has its own y
        // because its fonts differ in height.
        const int yD = top + (kAlturaPescador - valorFm.height() - pctFm.height()) / 2;
        p.setFont(valorFont);
        p.setPen(c.success());
        p.drawText(QRect(fim - 14 - direita, yD, direita, valorFm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, valor);
        p.setFont(pctFont);
        p.setPen(c.textSecondary());
        p.drawText(QRect(fim - 14 - direita, yD + valorFm.height(), direita, pctFm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, d.participacao);

        const int x = rect.left() + 14;
        // Space for the name: in a 360-pixel row at 0 with an 80-pixel right column it is 360 - 14
        // - 80 - 12 - 14 = 240. The floor of 1 keeps the width valid in a very narrow row.
        const int w = std::max(1, fim - 14 - direita - 12 - x);
        const int y = top + (kAlturaPescador - tituloFm.height() - subFm.height()) / 2;
        p.setFont(tituloFont);
        p.setPen(c.textPrimary());
        // The position is just the row index plus one, so row 0 reads "1. " and the model must be
        // loaded in ranking order.
        p.drawText(QRect(x, y, w, tituloFm.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   tituloFm.elidedText(QString::number(linha + 1) + QStringLiteral(". ") + d.dado.nome,
                                       Qt::ElideRight, w));
        p.setFont(subFont);
        p.setPen(c.textSecondary());
        p.drawText(QRect(x, y + tituloFm.height(), w, subFm.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   subFm.elidedText(relPescadorSubtitulo(d.dado), Qt::ElideRight, w));
    }

private:
    const PescadoresModel* m_model;
};

void preencher(RelPreenchimento& p) {
    const RelFiltros& f = p.f;
    // Settings and crews are waited for too: before they arrive every boat would be skipped and the ranking
    // would look empty. A failed input is said, never shown as a fleet without boats or a period without
    // shares.
    const RelatorioDreKey key{relBarcoIdDoEscopo(f.escopo), std::nullopt, std::nullopt};
    // The key carries a boat at most and no dates; the period is applied further down, when the
    // ranking is worked out.
    const auto& dre = p.s.watch(relatorioDreViagensProvider(key), QStringLiteral("Erro ao carregar DRE"));
    const auto& barcos = p.s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
    const auto& viagens = p.s.watch(viagensAcertoProvider, QStringLiteral("Erro ao carregar viagens"));
    const auto& configs =
        p.s.watch(acertoConfigProvider, QStringLiteral("Erro ao carregar configuração de acerto"));
    const auto& alocacoes = p.s.watch(barcosAdmProvider, QStringLiteral("Erro ao carregar tripulação"));
    // Done ahead of the ready check on purpose: with no trips yet the years are worked out from an
    // empty list and today's year, so the choice of years does not wait for the other sources.
    p.anos(relPescadorAnos(viagens.valueOr({}), p.s.consumer().watch(relatoriosHojeProvider).year()));
    if (!p.s.ready())
        return;
    // The scope is turned into actual boats here, and an empty result gets its own hint, apart
    // from the one for a period without settlements.
    const QList<Barco> escopoBarcos = relBarcosDoEscopo(barcos.valueOr({}), f.escopo);
    if (escopoBarcos.isEmpty()) {
        p.dica(AppGlyph::Person, QStringLiteral("Nenhum barco selecionado"),
               QStringLiteral("Selecione um barco ou o consolidado."));
        return;
    }
    // Indexes the results by trip id so that the ranking can look them up by trip. If an id came
    // twice, the later entry would replace the earlier one.
    QHash<QString, RelatorioDreViagemResumo> porViagem;
    for (const RelatorioDreViagemResumo& r : dre.value())
        porViagem.insert(r.viagemId, r);
    // Both ends of the range are cut to the first day of their month, so the stored day plays no
    // part. The end month is passed before the start month; both are QDate, so the compiler would
    // not notice a swap.
    const QList<RelPescadorDado> ranking =
        relCalcularRanking(viagens.value(), f.ano, alocacoes.value(), escopoBarcos, configs.value(),
                           QDate(f.fim.year(), f.fim.month(), 1), QDate(f.inicio.year(), f.inicio.month(), 1),
                           porViagem, f.tipo);
    // Past this point the ranking has at least one entry, which the average below depends on for
    // its divisor.
    if (ranking.isEmpty()) {
        p.dica(AppGlyph::Person, QStringLiteral("Nenhum pescador com acertos no período"),
               QStringLiteral("Verifique o período selecionado."));
        return;
    }
    // Any type but "ano" is a range of months, as the ranking reads it.
    QList<std::pair<QString, QString>> query{
        {QStringLiteral("data_inicio"), calcDataInicio(f.tipo, f.ano, f.inicio)},
        {QStringLiteral("data_fim"), calcDataFim(f.tipo, f.ano, f.fim)}};
    // For the whole fleet the parameter is left out altogether, not sent empty.
    if (const auto id = relBarcoIdDoEscopo(f.escopo))
        query.append({QStringLiteral("barco_id"), *id});
    query.append({QStringLiteral("formato"), QStringLiteral("a4")});
    p.corpo.exportBar()->setQuery(query);

    // The total has to be complete before any row is made, because each person's share is worked
    // out against it.
    Dinheiro total;
    for (const RelPescadorDado& d : ranking)
        total += d.valor;
    RelResumoCard* r = p.corpo.resumo();
    r->set(QStringLiteral("totalPago"), relDinheiro(total));
    r->set(QStringLiteral("quantidade"), QString::number(ranking.size()), appFixed(AppFixed::kWhite));
    // For example, 900 paid to 3 people gives an average of 300. The divisor cannot be zero, as an
    // empty ranking has already returned.
    r->set(QStringLiteral("media"), relDinheiro(total / double(ranking.size())), appFixed(AppFixed::kWhite));
    // The share text is prepared here since the painter sees one row at a time and does not know
    // the total.
    QList<RelPescadorPosicao> linhas;
    for (const RelPescadorDado& d : ranking)
        linhas.append({d, relPescadorParticipacao(d.valor, total)});
    // The name must be the one given to noCartao in montar, and the row type the one
    // PescadoresModel is made of.
    p.corpo.modelo<RelPescadorPosicao>(QStringLiteral("rankingLista"))->setLinhas(linhas);
}

} // namespace

void relPescadorCompletar(RelDescricao& d) {
    // The years come from the trips; a scope or type this report does not know is left as stored: none reads
    // as the whole fleet.
    d.filtros.anosAnteriores = 0;
    // Lays out the empty report; the field names set here are the ones preencher writes to.
    d.montar = [](RelCorpo& corpo) {
        RelResumoCard* r = corpo.resumo(QStringLiteral("resumoNavy"));
        r->manchete(QStringLiteral("Total pago em acertos"), QStringLiteral("totalPago"), relnavy::kPositive);
        r->espaco(12);
        r->colunas({{QStringLiteral("quantidade"), QStringLiteral("Pescadores")},
                    {QStringLiteral("media"), QStringLiteral("Média por pescador")}});
        corpo.espaco(10);
        // The same model goes to the view and to the painter. The painter holds only a bare
        // pointer, so the model has to outlive it.
        auto* model = new PescadoresModel;
        corpo.noCartao(QStringLiteral("rankingLista"),
                       corpo.cartao(QStringLiteral("Ranking de pescadores"), QStringLiteral("rankingCard")),
                       new RelListaView(model, std::make_unique<PescadorPintor>(model)));
        corpo.exportar();
    };
    d.preencher = preencher;
}
