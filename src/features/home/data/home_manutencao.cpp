/*
 * Turns a boat's maintenance balance for a year into one figure set, which the closing's request
 * body and the percentage check then read. The set comes either from a stored closing, copied as
 * recorded, or from a fresh split of the balance under the boat's configuration. A caller builds
 * the set first, can ask whether its percentages are consistent, and then serialises that same
 * set, so what is sent matches what was shown. The remaining functions name the document and list
 * the closings of other years. Nothing here keeps state between calls.
 */
#include "features/home/data/home_manutencao.h"

#include "core/json/json_numero.h"
#include "features/acertos/data/manut_fechamento_logica.h"
#include "shared/pdf/document_io.h"
#include "shared/utils/formatters.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// Sums of percentages typed with two decimals carry a rounding tail far below a hundredth.
constexpr double kFolga = 1e-9;

// A stored number, or a text that reads as one; else 0.
double numeroGravado(const QVariant& v) {
    return jsonnum::ouZero(v);
}

} // namespace

ManutencaoFechamentoPdfData
manutencaoPdfDataPainel(const QString& barcoNome, double saldo,
                        const std::optional<ManutencaoFechamentoPersistido>& fechamento,
                        const AcertoConfig& config, int ano) {
    ManutencaoFechamentoPdfData d;
    d.barcoNome = barcoNome;
    // A stored closing wins over everything live: the balance, configuration and year passed in
    // are ignored, so later changes to the percentages cannot alter a closed year's figures.
    if (fechamento) {
        const auto& f = *fechamento;
        d.ano = f.ano;
        d.saldoAtual = Dinheiro(f.saldoAtual);
        d.pctNovoCaixa = f.pctNovoCaixa;
        d.pctDistribuicao = f.pctDistribuicao;
        d.pctMestre = f.pctMestre;
        d.pctDono = f.pctDono;
        d.valorNovoCaixa = Dinheiro(f.valorNovoCaixa);
        d.valorDistribuicao = Dinheiro(f.valorDistribuicao);
        d.valorMestre = Dinheiro(f.valorMestre);
        d.valorDono = Dinheiro(f.valorDono);
        for (const QVariantMap& m : f.receptoresSnapshot) {
            const QVariant nome = m.value(QStringLiteral("nome"));
            const QString n = nome.isValid() && !nome.isNull() ? nome.toString() : QString();
            // A receiver whose name is missing or blank is left out of the list, while the totals
            // copied above stay as recorded.
            if (n.trimmed().isEmpty())
                continue;
            const QVariant perfil = m.value(QStringLiteral("perfil"));
            d.receptoresSnapshot.append(
                {n, perfil.isValid() && !perfil.isNull() ? perfil.toString() : QStringLiteral("Receptor"),
                 numeroGravado(m.value(QStringLiteral("pct"))),
                 Dinheiro(numeroGravado(m.value(QStringLiteral("valor"))))});
        }
        d.fechado = true;
        // When the stored moment does not parse, the closing still counts as closed and its date
        // is simply left unset.
        const QDateTime t = QDateTime::fromString(f.fechadoEm, Qt::ISODateWithMs);
        if (t.isValid())
            d.fechadoEm = t;
        return d;
    }
    // Every figure in whole cents, and each split adds up to what it splits: the closing stores what the
    // card shows, and the service keeps only parts that add up.
    const ManutPercentuais p = percentuaisManutencao(config);
    // Rounding comes before the sign test below, so a balance that rounds to zero cents is treated
    // as nothing to distribute.
    const Dinheiro saldoCentavos = Dinheiro(saldo).aoCentavo();
    d.ano = ano;
    d.saldoAtual = saldoCentavos;
    d.pctNovoCaixa = p.novoCaixa;
    d.pctDistribuicao = p.distribuicao;
    d.pctMestre = p.mestre;
    d.pctDono = p.dono;
    // The percentages are already filled in for both outcomes; only the amounts depend on the
    // sign. A balance of -500 leaves the receiver list empty, the distribution, master and owner
    // amounts at their defaults, and puts -500 in the next year's box.
    if (saldoCentavos > Dinheiro()) {
        const QList<ManutReceptorLinha> receptores = receptoresConfigurados(config);
        QList<double> pcts;
        for (const ManutReceptorLinha& r : receptores)
            pcts << r.pct;
        // The receivers' percentages go in as a bare list, so the amounts come back matched by
        // position only. The list must keep the order of `receptores`, because the loop below
        // pairs both by index.
        const DistribuicaoManutencao dist = distribuirManutencao(saldoCentavos, p, pcts);
        d.valorNovoCaixa = dist.novoCaixa;
        d.valorDistribuicao = dist.distribuicao;
        d.valorMestre = dist.mestre;
        d.valorDono = dist.dono;
        for (qsizetype i = 0; i < receptores.size(); ++i)
            d.receptoresSnapshot.append(
                {receptores[i].usuario, QStringLiteral("Receptor"), receptores[i].pct, dist.receptores[i]});
    } else {
        // A debt (or nothing) goes whole to the next year; nothing is distributed.
        d.valorNovoCaixa = saldoCentavos;
    }
    return d;
}

double saldoProximoAnoManutencao(const ManutencaoFechamentoPdfData& d) {
    // With a balance of 1000 and 300 kept, 300 is carried; with a balance of -200, the whole -200
    // is. Testing the balance here keeps a debt whole even if a stored closing recorded another
    // kept amount.
    return (d.saldoAtual > Dinheiro() ? d.valorNovoCaixa : d.saldoAtual).valor();
}

// The amount carried into the next year is worked out here, since the figure set has no field for
// it. The boat goes by id; its name, the closed flag and the closing date are not part of the
// body.
JsonOrdenado manutencaoFechamentoBody(const QString& barcoId, const ManutencaoFechamentoPdfData& d) {
    using J = JsonOrdenado;
    J receptores = J::lista();
    for (const ManutencaoReceptorPdf& r : d.receptoresSnapshot) {
        J o = J::objeto();
        o.add(QStringLiteral("nome"), J::texto(r.nome))
            .add(QStringLiteral("perfil"), J::texto(r.perfil))
            .add(QStringLiteral("pct"), J::numero(r.pct))
            .add(QStringLiteral("valor"), J::numero(r.valor));
        receptores.append(std::move(o));
    }
    J b = J::objeto();
    b.add(QStringLiteral("barco_id"), J::texto(barcoId))
        .add(QStringLiteral("ano"), J::inteiro(d.ano))
        .add(QStringLiteral("saldo_atual"), J::numero(d.saldoAtual))
        .add(QStringLiteral("saldo_proximo_ano"), J::numero(saldoProximoAnoManutencao(d)))
        .add(QStringLiteral("pct_novo_caixa"), J::numero(d.pctNovoCaixa))
        .add(QStringLiteral("pct_distribuicao"), J::numero(d.pctDistribuicao))
        .add(QStringLiteral("pct_mestre"), J::numero(d.pctMestre))
        .add(QStringLiteral("pct_dono"), J::numero(d.pctDono))
        .add(QStringLiteral("valor_novo_caixa"), J::numero(d.valorNovoCaixa))
        .add(QStringLiteral("valor_distribuicao"), J::numero(d.valorDistribuicao))
        .add(QStringLiteral("valor_mestre"), J::numero(d.valorMestre))
        .add(QStringLiteral("valor_dono"), J::numero(d.valorDono))
        .add(QStringLiteral("receptores_snapshot"), std::move(receptores));
    return b;
}

// Checks run in order and only the first failure is reported. For example, 30 and 60 give a
// message with a sum of 90, and the master and owner pair is not looked at until that is
// corrected.
std::optional<QString> manutencaoPercentuaisInconsistentes(const ManutencaoFechamentoPdfData& d) {
    if (!parManutencaoSomaCem(d.pctNovoCaixa, d.pctDistribuicao))
        return QStringLiteral("Os percentuais de próximo ano e distribuição somam %1% e devem somar 100%. "
                              "Ajuste em Ajustes › Acertos e Bônus.")
            .arg(fmtPctManutencao(d.pctNovoCaixa + d.pctDistribuicao));
    if (!parManutencaoSomaCem(d.pctMestre, d.pctDono))
        return QStringLiteral("Os percentuais de mestre e dono somam %1% e devem somar 100%. "
                              "Ajuste em Ajustes › Acertos e Bônus.")
            .arg(fmtPctManutencao(d.pctMestre + d.pctDono));
    // The receivers share the owner's part: together they get at most all of it.
    double receptores = 0;
    // On a projected debt the receiver list is empty, so this sum is 0 and passes. Receivers
    // adding up to less than 100 pass as well; only an excess beyond the rounding slack is
    // refused.
    for (const ManutencaoReceptorPdf& r : d.receptoresSnapshot)
        receptores += r.pct;
    if (receptores > 100 + kFolga)
        return QStringLiteral("Os percentuais dos receptores somam %1% e não podem passar de 100%. "
                              "Ajuste em Ajustes › Acertos e Bônus.")
            .arg(fmtPctManutencao(receptores));
    return std::nullopt;
}

QString nomeArquivoManutencaoPainel(const QString& barcoNome, int ano) {
    QString nome = barcoNome;
    static const QRegularExpression branco(QStringLiteral("\\s"));
    // Each blank is replaced on its own, so two in a row give two underscores.
    nome.replace(branco, QStringLiteral("_"));
    // The boat's name is substituted last, so a percent sign followed by a digit inside it is not
    // taken for a placeholder.
    return safeFileName(QStringLiteral("fechamento_manutencao_%1_%2.pdf").arg(ano).arg(nome));
}

QString assuntoManutencaoPainel(const QString& barcoNome, int ano) {
    return QStringLiteral("Fechamento Manutenção %1 - %2").arg(ano).arg(barcoNome);
}

QList<ManutencaoFechamentoPersistido> fechamentosAnteriores(const QList<ManutencaoFechamentoPersistido>& fs,
                                                            int ano) {
    QList<ManutencaoFechamentoPersistido> out;
    for (const auto& f : fs)
        if (f.ano != ano)
            out.append(f);
    // The filter above drops only the given year. The stable sort then keeps closings of the same
    // year in the order they were received.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.ano > b.ano; });
    return out;
}
