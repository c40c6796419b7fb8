/*
 * Works out how a boat's maintenance balance for a year is divided and prepares the result for
 * display and for a PDF. Percent texts from the settings are parsed and limited first, then
 * distribuirManutencao splits the balance, next the distributed part, and last the owner's part
 * among the receivers. vistaFechamentoManutencao uses the stored closing of the year when there is
 * one and otherwise previews it from the current settings. pdfDataFechamento takes its figures
 * from that view instead of splitting again.
 */
#include "features/acertos/data/manut_fechamento_logica.h"

#include "core/json/json_numero.h"
#include "core/numeros/numero_texto.h"
#include "shared/pdf/document_io.h"
#include "shared/utils/reparticao.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

std::optional<double> parsePercentManutencao(const QString& texto) {
    const QString t = numtexto::virgulaComoPonto(texto.trimmed());
    // Checked before the conversion to fix which spellings count: "5.", ".5" and "1e2" are read,
    // while "10%" and an empty text give no value and leave the default to the caller.
    static const QRegularExpression numero(
        QStringLiteral("^[+-]?(?:(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?|Infinity|NaN)$"));
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    double v = 0;
    const QString sem = t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-')) ? t.mid(1) : t;
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (sem == QLatin1String("NaN"))
        v = std::numeric_limits<double>::quiet_NaN();
    else if (sem == QLatin1String("Infinity"))
        v = negativo ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    else {
        // QString::toDouble reads the C locale's point whatever the machine's locale is.
        bool ok = false;
        v = t.toDouble(&ok);
        // A number too large for a double, such as "1e999", fits the pattern but fails here, so it
        // counts as unreadable and not as 100.
        if (!ok)
            return std::nullopt;
    }
    // Must come before the limits below: comparisons with NaN are false, so it would pass through
    // both of them.
    if (std::isnan(v))
        return 100.0;
    // Negative zero is caught as well, so "-0" gives a plain 0. Likewise -5 gives 0, and 250 is
    // cut to 100 below.
    if (v < 0 || (v == 0 && std::signbit(v)))
        return 0.0;
    return std::min(v, 100.0);
}

// The defaults stand in for unreadable texts only; a typed "0" stays 0. Each percent falls back
// alone, so 40 beside an unreadable distribution gives 40 and 70, a pair that parManutencaoSomaCem
// rejects.
ManutPercentuais percentuaisManutencao(const AcertoConfig& c) {
    ManutPercentuais p;
    p.novoCaixa = parsePercentManutencao(c.manutPctNovoCaixa).value_or(30);
    p.distribuicao = parsePercentManutencao(c.manutPctDistribuicao).value_or(70);
    p.mestre = parsePercentManutencao(c.manutPctMestre).value_or(50);
    p.dono = parsePercentManutencao(c.manutPctDono).value_or(50);
    return p;
}

QList<ManutReceptorLinha> receptoresConfigurados(const AcertoConfig& config) {
    QList<ManutReceptorLinha> out;
    for (const AcertoReceptor& r : config.receptores) {
        // An unreadable percent becomes 0, which the check below then drops.
        ManutReceptorLinha l{parsePercentManutencao(r.pct).value_or(0), QStringLiteral("Receptor"),
                             r.usuario.trimmed()};
        if (!l.usuario.isEmpty() && l.pct > 0)
            out.append(l);
    }
    return out;
}

// Reads the receivers as the closing stored them, not from the settings. The name is trimmed only
// to test for blanks and is kept as written; a missing or null profile becomes "Receptor", while
// an empty one stays empty.
QList<ManutReceptorLinha> receptoresFechados(const ManutencaoFechamentoPersistido& f) {
    QList<ManutReceptorLinha> out;
    for (const QVariantMap& m : f.receptoresSnapshot) {
        ManutReceptorLinha l;
        const QVariant nome = m.value(QStringLiteral("nome"));
        l.usuario = nome.isNull() ? QString() : nome.toString();
        const QVariant perfil = m.value(QStringLiteral("perfil"));
        l.perfil = perfil.isNull() || !perfil.isValid() ? QStringLiteral("Receptor") : perfil.toString();
        l.pct = jsonnum::ouZero(m.value(QStringLiteral("pct")));
        if (!l.usuario.trimmed().isEmpty() && l.pct > 0)
            out.append(l);
    }
    return out;
}

namespace {

// A hundredth of a point, and the binary tail of sums of percents typed with decimals.
constexpr double kToleranciaSomaPar = 0.01 + 1e-9;

// A pair that cannot close is only ever previewed: each part is its percent of the whole, as configured.
QList<Dinheiro> repartirPar(Dinheiro total, double a, double b) {
    if (parManutencaoSomaCem(a, b))
        return repartirEmProporcao(total, {a, b});
    // The two parts are rounded separately and need not add up to the total: 30% and 60% of 100.00
    // give 30.00 and 60.00.
    return {(total * a / 100).aoCentavo(), (total * b / 100).aoCentavo()};
}

} // namespace

bool parManutencaoSomaCem(double a, double b) {
    // 33.33 and 66.66 add up to 99.99 and pass; 33.3 and 66.6 add up to 99.9 and do not.
    return std::abs(a + b - 100) <= kToleranciaSomaPar;
}

// A balance of 1000 at 30/70 and then 50/50 gives 300 to novoCaixa and 700 to distribuicao, which
// splits into 350 for mestre and 350 for dono. The receivers' percents apply to those 350, and
// what they get is not taken off `dono`.
DistribuicaoManutencao distribuirManutencao(Dinheiro saldo, const ManutPercentuais& pct,
                                            const QList<double>& pctsReceptores) {
    DistribuicaoManutencao d;
    d.saldo = saldo.aoCentavo();
    // Tested after rounding, so a balance under half a cent counts as zero. With nothing to
    // distribute, the whole balance, loss included, goes to novoCaixa whatever its percent.
    if (!(d.saldo > Dinheiro())) {
        d.novoCaixa = d.saldo;
        // One zero for each receiver keeps this list in step with the percents, as callers pair
        // the two by index.
        for (qsizetype i = 0; i < pctsReceptores.size(); ++i)
            d.receptores.append(Dinheiro());
        return d;
    }
    const QList<Dinheiro> doSaldo = repartirPar(d.saldo, pct.novoCaixa, pct.distribuicao);
    d.novoCaixa = doSaldo.at(0);
    d.distribuicao = doSaldo.at(1);
    // Splits the distribution already rounded to cents, not a percent of the balance, so both
    // parts derive from the figure that is shown.
    const QList<Dinheiro> daDistribuicao = repartirPar(d.distribuicao, pct.mestre, pct.dono);
    d.mestre = daDistribuicao.at(0);
    d.dono = daDistribuicao.at(1);
    d.receptores = repartirPorPercentuais(d.dono, pctsReceptores).partes;
    return d;
}

std::optional<Barco> barcoDoFechamento(const QList<Barco>& barcos,
                                       const std::optional<QString>& selecionado) {
    if (barcos.isEmpty())
        return std::nullopt;
    // A selected id that is not in the list ends at the first boat, just as no selection does.
    const QString quero = selecionado.value_or(barcos.first().id);
    for (const Barco& b : barcos)
        if (b.id == quero)
            return b;
    return barcos.first();
}

ManutFechamentoVista vistaFechamentoManutencao(const std::optional<Barco>& barco,
                                               const QList<ManutencaoFechamentoPersistido>& fechamentos,
                                               std::optional<Dinheiro> saldoCiclo,
                                               const AcertoConfigMap& configs, int ano) {
    ManutFechamentoVista v;
    v.barcoNome = barco ? barco->nome : QStringLiteral("Barco");
    v.ano = ano;
    const QList<ManutencaoFechamentoPersistido> lista =
        barco ? fechamentos : QList<ManutencaoFechamentoPersistido>{};
    // If the year has more than one closing, the first in the given order is used.
    for (const auto& f : lista)
        if (f.ano == ano) {
            v.fechamento = f;
            break;
        }
    // A closed year keeps its stored balance and ignores `saldoCiclo`; an open one whose balance
    // is not known yet shows 0.
    v.saldo = v.fechamento ? Dinheiro(v.fechamento->saldoAtual)
                           : (barco ? saldoCiclo.value_or(Dinheiro()) : Dinheiro());
    const AcertoConfig config = configs.value(v.barcoNome, AcertoConfig{});
    QList<double> pctsReceptores;
    if (v.fechamento) {
        // Filled by position: distribuicao, dono, mestre, novoCaixa. All four are percents, so a
        // different order would compile and silently swap them.
        v.pct = {v.fechamento->pctDistribuicao, v.fechamento->pctDono, v.fechamento->pctMestre,
                 v.fechamento->pctNovoCaixa};
        v.valorDistribuicao = Dinheiro(v.fechamento->valorDistribuicao);
        v.valorMestre = Dinheiro(v.fechamento->valorMestre);
        v.valorDono = Dinheiro(v.fechamento->valorDono);
        v.receptores = receptoresFechados(*v.fechamento);
        // Split as the closing was: the service keeps only figures these splits give.
        v.proximoAno = v.saldo >= Dinheiro() ? repartirPar(v.saldo, v.pct.novoCaixa, v.pct.distribuicao).at(0)
                                             : v.saldo * v.pct.novoCaixa / 100.0;
        for (const ManutReceptorLinha& r : v.receptores)
            pctsReceptores << r.pct;
        v.valoresReceptores = repartirPorPercentuais(v.valorDono, pctsReceptores).partes;
    } else {
        v.pct = percentuaisManutencao(config);
        v.receptores = receptoresConfigurados(config);
        for (const ManutReceptorLinha& r : v.receptores)
            pctsReceptores << r.pct;
        if (v.saldo >= Dinheiro()) {
            // The figures the dashboard card shows and the closing stores: the same splits, to the cent.
            const DistribuicaoManutencao d = distribuirManutencao(v.saldo, v.pct, pctsReceptores);
            v.proximoAno = d.novoCaixa;
            v.valorDistribuicao = d.distribuicao;
            v.valorMestre = d.mestre;
            v.valorDono = d.dono;
            v.valoresReceptores = d.receptores;
        } else {
            // A loss is shown here as its percent, so -1000 at 30% gives -300, whereas
            // distribuirManutencao would put the whole -1000 in novoCaixa. That is why negative
            // balances do not go through it.
            v.proximoAno = v.saldo * v.pct.novoCaixa / 100.0;
            for (qsizetype i = 0; i < v.receptores.size(); ++i)
                v.valoresReceptores.append(Dinheiro());
        }
    }
    // Leaves out every closing of the viewed year, including any beyond the one picked above.
    for (const auto& f : lista)
        if (f.ano != ano)
            v.anteriores.append(f);
    // Newest year first; the stable sort keeps closings of the same year in the order given.
    std::stable_sort(v.anteriores.begin(), v.anteriores.end(),
                     [](const auto& a, const auto& b) { return a.ano > b.ano; });
    return v;
}

ManutencaoFechamentoPdfData pdfDataFechamento(const ManutFechamentoVista& v) {
    ManutencaoFechamentoPdfData d;
    d.barcoNome = v.barcoNome;
    d.ano = v.ano;
    d.saldoAtual = v.saldo;
    d.pctNovoCaixa = v.pct.novoCaixa;
    d.pctDistribuicao = v.pct.distribuicao;
    d.pctMestre = v.pct.mestre;
    d.pctDono = v.pct.dono;
    // The negative figure that the view carries for a loss is written as zero in the document.
    d.valorNovoCaixa = v.saldo >= Dinheiro() ? v.proximoAno : Dinheiro();
    d.valorDistribuicao = v.valorDistribuicao;
    d.valorMestre = v.valorMestre;
    d.valorDono = v.valorDono;
    // The two lists are read by the same index, so vistaFechamentoManutencao has to give one
    // amount for each receiver.
    for (qsizetype i = 0; i < v.receptores.size(); ++i)
        d.receptoresSnapshot.append(
            {v.receptores[i].usuario, v.receptores[i].perfil, v.receptores[i].pct, v.valoresReceptores[i]});
    d.fechado = v.fechado();
    if (v.fechamento && !v.fechamento->fechadoEm.isEmpty()) {
        const QDateTime t = QDateTime::fromString(v.fechamento->fechadoEm, Qt::ISODateWithMs);
        // A time with a zone designator is printed as its UTC reading; one without stays local.
        if (t.isValid())
            d.fechadoEm = t.timeSpec() == Qt::LocalTime ? t : t.toUTC();
    }
    return d;
}

QString nomeArquivoFechamento(const QString& barcoNome, int ano) {
    QString nome = barcoNome;
    static const QRegularExpression branco(QStringLiteral("\\s"));
    // Each whitespace character becomes its own underscore, so "Mar Azul" in 2024 gives
    // manutencao_Mar_Azul_2024.pdf before safeFileName.
    nome.replace(branco, QStringLiteral("_"));
    return safeFileName(QStringLiteral("manutencao_%1_%2.pdf").arg(nome).arg(ano));
}

QString assuntoFechamento(const QString& barcoNome, int ano) {
    return QStringLiteral("Fechamento Manutenção %1 - %2").arg(ano).arg(barcoNome);
}

int pctReceptorTela(double pct) {
    // Halves round away from zero, so 12.5 gives 13 and 33.33 gives 33. Amounts have to be worked
    // out from the unrounded percent.
    return int(std::round(pct));
}
