/*
 * Supplies the two halves of the period report: one lays out a dark summary card, a trip list and
 * the export, the other fills them from the current filters. The halves meet only through text
 * names such as "resultadoPeriodo" and "viagensLista", so a name changed in one must change in the
 * other. Filling goes through gates in order: boats, scope, trips, empty list; the first gate that
 * stops it leaves the card, list and export query untouched. The painter draws one row at a time
 * from the same model that the filling step loads.
 */
#include "design/tokens/app_typography.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/data/rel_formatos.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_relatorios.h"
#include "features/relatorios/presentation/rel_resumo_card.h"
#include "features/relatorios/presentation/rel_secao_card.h"

#include <QPainter>

namespace {

constexpr int kAlturaViagem = 56;

using ViagensModel = RelListaModel<RelatorioDreViagemResumo>;

// A trip of the period: its number on a soft square, "Viagem N" over the short date, the signed result.
class ViagemPintor final : public RelPintorLinhas {
public:
    explicit ViagemPintor(const ViagensModel* model) : m_model(model) {}
    // Both arguments are ignored: rows share one fixed height, and pintar centres its contents on
    // that same constant, so the two must stay in step.
    int altura(int, int) const override { return kAlturaViagem; }
    void pintar(QPainter& p, const QRect& rect, int linha, const AppColorsOf& c) const override {
        const RelatorioDreViagemResumo& r = m_model->linhas().at(linha);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont numeroFont = appFont(12, QFont::Bold);
        const QFont tituloFont = appFont(14, QFont::DemiBold);
        const QFont dataFont = appFont(11.5);
        const QFont valorFont = appFont(13, QFont::DemiBold);
        const QFontMetrics tituloFm(tituloFont), dataFm(dataFont), valorFm(valorFont);
        const int top = rect.top();
        const int largura = rect.width();
        // The 32-pixel square is centred in the 56-pixel row, leaving (56 - 32) / 2 = 12 pixels
        // above and below.
        const QRect box(rect.left() + 14, top + (kAlturaViagem - 32) / 2, 32, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(c.primarySoft());
        p.drawRoundedRect(box, 8, 8);
        p.setFont(numeroFont);
        p.setPen(c.primary());
        p.drawText(box, Qt::AlignCenter, QString::number(r.numero));

        const QString valor = relDinheiroSinal(r.resultado);
        // The amount is measured before the title is laid out, because the title gets only the
        // width that the amount leaves.
        const int valorW = valorFm.horizontalAdvance(valor);
        p.setFont(valorFont);
        // A result of exactly zero counts as a success and takes the positive colour; the summary
        // card above the list follows the same rule.
        p.setPen(r.resultado >= Dinheiro() ? c.success() : c.danger());
        p.drawText(QRect(rect.left() + largura - 14 - valorW, top, valorW, kAlturaViagem),
                   Qt::AlignVCenter | Qt::AlignRight, valor);

        // QRect::right() is the last pixel inside the box, hence the + 1: with the row at 0 the
        // box covers 14 to 45, its edge is 46, and the text starts at 56.
        const int x = box.right() + 1 + 10;
        // Room left between the box and the amount. For a 360-pixel row at 0 with an 80-pixel
        // amount it is 360 - 14 - 80 - 12 - 56 = 198; the floor of 1 keeps the rectangle from
        // turning negative in a narrow row.
        const int w = std::max(1, rect.left() + largura - 14 - valorW - 12 - x);
        const QString data = r.dataReferencia ? relFmtDateShort(*r.dataReferencia) : QString();
        const QString titulo =
            tituloFm.elidedText(QStringLiteral("Viagem ") + QString::number(r.numero), Qt::ElideRight, w);
        p.setFont(tituloFont);
        p.setPen(c.textPrimary());
        // Without a date the title is centred over the full row height instead of sitting on the
        // upper of two lines.
        if (data.isEmpty()) {
            p.drawText(QRect(x, top, w, kAlturaViagem), Qt::AlignVCenter | Qt::AlignLeft, titulo);
            return;
        }
        // Title and date are centred as one block, so the date line starts exactly where the
        // title's height ends.
        const int bloco = tituloFm.height() + dataFm.height();
        const int y = top + (kAlturaViagem - bloco) / 2;
        p.drawText(QRect(x, y, w, tituloFm.height()), Qt::AlignVCenter | Qt::AlignLeft, titulo);
        p.setFont(dataFont);
        p.setPen(c.textSecondary());
        p.drawText(QRect(x, y + tituloFm.height(), w, dataFm.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   dataFm.elidedText(data, Qt::ElideRight, w));
    }

private:
    const ViagensModel* m_model;
};

void preencher(RelPreenchimento& p) {
    const RelFiltros& f = p.f;
    const QString tipo = relTipoEfetivo(f.tipo);
    // The scope is chosen among the boats: boats that could not be read are a failure to say, never a
    // scope still to choose.
    const auto& barcos = p.s.watch(barcosProvider, QStringLiteral("Erro ao carregar barcos"));
    // Stops here until the boats are in, since the scope test below is made against that list.
    if (!p.s.ready())
        return;
    // A boat that left the organisation is no scope: nothing is asked for it.
    if (!relEscopoValido(f.escopo, barcos)) {
        p.dica(AppGlyph::Calendar, QStringLiteral("Configure os filtros"),
               QStringLiteral("Escolha o período e o escopo acima para ver o relatório."));
        return;
    }
    const QString dataInicio = calcDataInicio(tipo, f.ano, f.inicio);
    const QString dataFim = calcDataFim(tipo, f.ano, f.fim);
    const RelatorioDreKey key{*f.escopo == QLatin1String("todos") ? std::nullopt : f.escopo, dataFim,
                              dataInicio};
    const auto& v = p.s.watch(relatorioDreViagensProvider(key), QStringLiteral("Erro ao carregar DRE"));
    if (!p.s.ready())
        return;
    const QList<RelatorioDreViagemResumo> lista =
        v.hasValue() ? v.value() : QList<RelatorioDreViagemResumo>{};
    // Returning on an empty list also keeps the export query from being set for a period without
    // trips.
    if (lista.isEmpty()) {
        p.dica(AppGlyph::Sailboat, QStringLiteral("Nenhuma viagem no período"),
               QStringLiteral("Não há viagens fechadas ou acertadas para os filtros selecionados."));
        return;
    }
    // The export gets the same scope and dates as the key above, so the document covers the period
    // on screen.
    p.corpo.exportBar()->setQuery(relExportQuery(f.escopo, dataInicio, dataFim));
    const QColor positivo = QColor::fromRgba(relnavy::kPositive);
    const QColor negativo = QColor::fromRgba(relnavy::kNegativeSoft);
    // The sums are looked up by text key. QMap::value gives a default Dinheiro for a key that is
    // absent, so a misspelt key shows up as an amount and not as an error.
    const QMap<QString, Dinheiro> t = agregarDreResumos(lista);
    const Dinheiro resultado = t.value(QStringLiteral("resultado"));
    RelResumoCard* r = p.corpo.resumo();
    r->set(QStringLiteral("chipViagens"), relViagensChip(int(lista.size())));
    r->set(QStringLiteral("resultadoPeriodo"), relDinheiroSinal(resultado),
           resultado >= Dinheiro() ? positivo : negativo);
    r->set(QStringLiteral("receitaTotal"), relDinheiro(t.value(QStringLiteral("receitas"))), positivo);
    r->set(QStringLiteral("despesaTotal"), relDinheiro(t.value(QStringLiteral("despesas"))), negativo);
    r->set(QStringLiteral("despVariaveis"), relDinheiro(t.value(QStringLiteral("despesas_var"))), negativo);
    r->set(QStringLiteral("despFixas"), relDinheiro(t.value(QStringLiteral("despesas_fix"))), negativo);
    // The model is found by the name the list was registered under in montar, and the type
    // argument has to match the row type of ViagensModel. The list is sorted only here; the totals
    // do not depend on order.
    p.corpo.modelo<RelatorioDreViagemResumo>(QStringLiteral("viagensLista"))
        ->setLinhas(ordenarPorDataDesc(lista));
}

} // namespace

void relPeriodoCompletar(RelDescricao& d) {
    // A boat that left or a type the report does not offer is put right, not kept.
    d.filtros.corrigirFiltros = true;
    // Builds the widgets once with no data in them; the names given here are the ones preencher
    // later passes to set and modelo.
    d.montar = [](RelCorpo& corpo) {
        RelResumoCard* r = corpo.resumo(QStringLiteral("resumoNavy"));
        r->topo(QStringLiteral("Resultado do período"), QStringLiteral("chipViagens"));
        r->espaco(6);
        r->destaque(QStringLiteral("resultadoPeriodo"));
        r->espaco(12);
        r->colunas({{QStringLiteral("receitaTotal"), QStringLiteral("Receita Total")},
                    {QStringLiteral("despesaTotal"), QStringLiteral("Despesa Total")}});
        r->espaco(10);
        r->regua(0.12);
        r->espaco(10);
        r->linha(QStringLiteral("despVariaveis"), QStringLiteral("Desp. Variáveis"), 10, QFont::DemiBold);
        r->espaco(4);
        r->linha(QStringLiteral("despFixas"), QStringLiteral("Desp. Fixas"), 10, QFont::DemiBold);
        corpo.espaco(10);
        // View and painter get the same model: the painter keeps a bare pointer to it and reads
        // the row by index, so the model must live as long as the painter does.
        auto* model = new ViagensModel;
        auto* lista = new RelListaView(model, std::make_unique<ViagemPintor>(model));
        auto* card = new RelSecaoCard(QStringLiteral("Viagens no período"),
                                      corpo.registrar(QStringLiteral("viagensLista"), lista));
        card->setObjectName(QStringLiteral("viagensCard"));
        corpo.adicionar(card);
        corpo.exportar();
    };
    d.preencher = preencher;
}
