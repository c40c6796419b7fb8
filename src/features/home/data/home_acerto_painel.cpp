/*
 * Turns settlements, trips and boat rules into what the home cards show and into the data, names
 * and subjects of their PDF documents. selecionarAcertoAtual() picks the settlement for the panel,
 * and the state and balances follow from it; the in-progress items instead come from
 * janelaEmAndamento(), a window over the raw trips. Previews are calculated again from the reader,
 * while a stored document is built from its saved record. The functions keep no state between
 * calls, so the caller passes in the reader, the lists and, where needed, the current time.
 */
#include "features/home/data/home_acerto_painel.h"

#include "core/clock/clock_providers.h"
#include "core/json/json_numero.h"
#include "features/acertos/data/acerto_vales.h"
#include "shared/pdf/document_io.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// Blank or unreadable text gives nullopt. A text with only a date counts as the start of that day,
// so it can be compared with full timestamps.
std::optional<QDateTime> lerDataIso(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            return std::nullopt;
        dt = d.startOfDay();
    }
    return dt;
}

// Finished here means any stage other than Aberta, so both Fechada and Acertada trips count.
bool temViagemFinalizada(const Acerto& a) {
    return std::any_of(a.viagens.begin(), a.viagens.end(),
                       [](const AcertoViagem& v) { return v.status != EtapaViagem::Aberta; });
}

int viagensFinalizadas(const Acerto& a) {
    return int(std::count_if(a.viagens.begin(), a.viagens.end(),
                             [](const AcertoViagem& v) { return v.status != EtapaViagem::Aberta; }));
}

} // namespace

// Nullopt means the text is not a number, which lets the caller tell it from a real 0. Numbers
// outside the range are pulled in: 120 becomes 100 and -5 becomes 0.
std::optional<double> parsePercentHome(const QString& texto) {
    const std::optional<double> v = jsonnum::lerTexto(texto, jsonnum::Marcas::VirgulaComoPonto);
    if (!v)
        return std::nullopt;
    return std::clamp(*v, 0.0, 100.0);
}

namespace {

// Shared by the preview and annual snapshots, so both list the fishermen under the same keys and
// in the order of the calculation.
QJsonArray pescadoresDecimo(const DecimoQuartoCalculo& d) {
    QJsonArray out;
    for (const DecimoQuartoPescadorCalculo& p : d.pescadores)
        out.append(QJsonObject{{QStringLiteral("nome"), p.nome},
                               {QStringLiteral("funcao"), p.funcao},
                               {QStringLiteral("salario"), p.salario.valor()},
                               {QStringLiteral("valor"), p.aPagar.valor()}});
    return out;
}

} // namespace

// Tries the closing date, then the end, then the start; an unreadable one falls through to the
// next. The 1970 fallback places a settlement without dates after the dated ones when sorting
// newest first.
QDateTime acertoOrderDate(const Acerto& a) {
    if (a.dataFechamento)
        if (const auto d = lerDataIso(*a.dataFechamento))
            return *d;
    if (const auto d = lerDataIso(a.dataFim))
        return *d;
    if (const auto d = lerDataIso(a.dataInicio))
        return *d;
    return QDate(1970, 1, 1).startOfDay();
}

// An open settlement wins over a closed one even when the closed one is newer: with an open one
// dated 1 February and a closed one dated 1 March, the open one is returned. Without an open one
// the newest is taken, and an empty list after the filter gives nullopt.
std::optional<Acerto> selecionarAcertoAtual(const QList<Acerto>& acertos, bool exigirViagemFinalizada) {
    QList<Acerto> lista;
    for (const Acerto& a : acertos)
        if (!exigirViagemFinalizada || temViagemFinalizada(a))
            lista.append(a);
    // Newest first; the stable sort keeps the input order between equal dates, so the choice does
    // not vary from call to call.
    std::stable_sort(lista.begin(), lista.end(), [](const Acerto& a, const Acerto& b) {
        return acertoOrderDate(a) > acertoOrderDate(b);
    });
    for (const Acerto& a : lista)
        if (a.status == EstadoAcerto::Aberto)
            return a;
    if (lista.isEmpty())
        return std::nullopt;
    return lista.first();
}

// Returns a whole number of at least 1, which janelaEmAndamento() relies on to move forward. "+4"
// gives 4, while "0", "-2", "2.5" and plain words all give 3.
int parseIntMin(const QString& texto) {
    static const QRegularExpression inteiro(QStringLiteral("^[+-]?\\d+$"));
    const QString t = texto.trimmed();
    if (!inteiro.match(t).hasMatch())
        return 3;
    bool ok = false;
    // Read as 64 bits first so that a number too large for int is noticed: 3000000000 parses here
    // but fails the limit below and gives 3.
    const qlonglong v = t.toLongLong(&ok);
    return ok && v > 0 && v <= std::numeric_limits<int>::max() ? int(v) : 3;
}

// Missing and unreadable dates both show as a dash; "2026-03-31" shows as 31/03/2026.
QString fmtData(const std::optional<QString>& texto) {
    if (!texto)
        return QStringLiteral("—");
    const auto d = lerDataIso(*texto);
    return d ? d->date().toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—");
}

// Whole values lose the decimal, so 50 gives "50" and 37.5 gives "37,5". The test looks at the
// value before rounding, which is why 49.97 gives "50,0" and not "50".
QString fmtPctHome(double p) {
    if (std::floor(p) == p)
        return QString::number(p, 'f', 0);
    return QString::number(p, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<AcertoPainelData> buildAcertoPainelData(const AcertoLeitor& leitor, const Barco& barco) {
    const std::optional<Acerto> acerto =
        selecionarAcertoAtual(acertosCalculadosPorBarco(leitor, barco.id, barco.nome));
    if (!acerto)
        return std::nullopt;
    AcertoPainelData d;
    d.barco = barco;
    d.acerto = *acerto;
    // The role only matters to the close decision, which the dashboard does not offer.
    d.figuras = figurasAcerto(leitor, *acerto, barco.id, barco.nome, AcertoUsuario{});
    // The balance carried over is added after the withdrawals are taken out: 10000 net, 3000
    // withdrawn and 500 from before give 7500.
    d.saldoDono = d.figuras.valorDonoLiquido - d.figuras.totalRetiradas + acerto->saldoDonoAnterior;
    d.saldoTripulacaoFinal = acerto->saldoTripulacaoAnterior + d.figuras.saldoTripulacao;
    d.aberto = acerto->status == EstadoAcerto::Aberto;
    return d;
}

// Finalizada is a settlement that has enough closed trips but is itself still open. With three
// trips per settlement, 0 closed trips give Aberta, 1 or 2 give EmAndamento, and 3 or more give
// Finalizada.
EstadoPainelAcerto acertoPainelStatus(const AcertoPainelData& d) {
    if (!d.aberto)
        return EstadoPainelAcerto::Fechado;
    const int k = int(d.figuras.viagensFechadas.size());
    if (k >= d.figuras.regra.viagensPorAcerto)
        return EstadoPainelAcerto::Finalizada;
    return k >= 1 ? EstadoPainelAcerto::EmAndamento : EstadoPainelAcerto::Aberta;
}

QString acertoStatusBadgeTexto(EstadoPainelAcerto status) {
    // There is no default branch, so the compiler can warn when a new state has no text here.
    switch (status) {
    case EstadoPainelAcerto::Aberta:
        return QStringLiteral("ABERTA");
    case EstadoPainelAcerto::EmAndamento:
        return QStringLiteral("EM ANDAMENTO");
    case EstadoPainelAcerto::Finalizada:
        return QStringLiteral("FINALIZADA");
    case EstadoPainelAcerto::Fechado:
        return QStringLiteral("FECHADO");
    }
    return {};
}

QString acertoPainelTitulo(EstadoPainelAcerto status) {
    switch (status) {
    case EstadoPainelAcerto::Aberta:
        return QStringLiteral("Acerto aberto");
    case EstadoPainelAcerto::EmAndamento:
        return QStringLiteral("Acerto em andamento");
    case EstadoPainelAcerto::Finalizada:
        return QStringLiteral("Acerto finalizado");
    case EstadoPainelAcerto::Fechado:
        return QStringLiteral("Acerto fechado");
    }
    return QStringLiteral("Acerto");
}

AcertoTripulacaoRegra regraAcertoTripulacao(const QString& barcoNome, const AcertoConfigMap& configs) {
    // A boat without a configuration of its own gets the defaults of AcertoConfig.
    const AcertoConfig c = configs.value(barcoNome, AcertoConfig{});
    AcertoTripulacaoRegra r;
    r.nViagens = parseIntMin(c.viagens);
    // The owner's percentage decides. The crew's is used only when the owner's cannot be read, and
    // 50 stands when neither can: an unreadable owner's share with a crew share of 40 gives the
    // owner 60.
    double dono = 50;
    if (const auto p = parsePercentHome(c.pctDono))
        dono = *p;
    else if (const auto t = parsePercentHome(c.pctTrip))
        dono = 100 - *t;
    r.pctDono = std::clamp(dono, 0.0, 100.0);
    // Taken from the owner's share and not from the configuration, so the two add up to 100: a
    // configured 60 and 50 become 60 and 40.
    r.pctTrip = std::clamp(100 - r.pctDono, 0.0, 100.0);
    r.descontarVales = c.descontarVales;
    return r;
}

// Finds the group of n trips now being worked on. The boat's eligible trips are ordered by number
// and cut into groups of n, and leading groups that are entirely Acertada are skipped. With n = 3
// and six trips of which the first four are Acertada, the first group is skipped and the window is
// trips four to six. n must be at least 1, or the loop below would not advance.
QList<Viagem> janelaEmAndamento(const QList<Viagem>& viagens, const QString& barcoId, int n) {
    QList<Viagem> elegiveis;
    for (const Viagem& v : viagens)
        if (v.barcoId == barcoId && !v.importada &&
            (v.status == EtapaViagem::Aberta || v.status.financeiroFechado()))
            elegiveis.append(v);
    std::stable_sort(elegiveis.begin(), elegiveis.end(),
                     [](const Viagem& a, const Viagem& b) { return a.numero < b.numero; });
    qsizetype c = 0;
    // Only full groups can be skipped, so a last group with fewer than n trips stays as the window
    // even if its trips are Acertada.
    while (c + n <= elegiveis.size() &&
           std::all_of(elegiveis.begin() + c, elegiveis.begin() + c + n,
                       [](const Viagem& v) { return v.status == EtapaViagem::Acertada; }))
        c += n;
    // mid() returns what is left, so the window may be shorter than n, and it is empty when the
    // last full group was settled and no trip follows.
    return elegiveis.mid(c, n);
}

QList<AcertoDonoItem> acertosDonoEmAndamento(const std::optional<Barco>& barco, const QList<Viagem>& viagens,
                                             const AcertoConfigMap& configs) {
    if (!barco || !barco->ativo)
        return {};
    const int n = regraAcertoTripulacao(barco->nome, configs).nViagens;
    const QList<Viagem> janela = janelaEmAndamento(viagens, barco->id, n);
    if (janela.isEmpty())
        return {};
    // Only Fechada counts; a trip in the window that is already Acertada does not add to k. The
    // item is returned even when k is 0, and mensagemSemResumoDono() deals with that case.
    const int k = int(std::count_if(janela.begin(), janela.end(),
                                    [](const Viagem& v) { return v.status == EtapaViagem::Fechada; }));
    return {AcertoDonoItem{barco->id, k, n}};
}

// Gives at most one line for the boat. An empty window falls back to the stored records; otherwise
// the text and the date shown depend on how many trips of the window are closed.
QList<AcertoTripulacaoItem> acertosTripulacaoEmAndamento(
    const std::optional<Barco>& barco, const QList<Viagem>& viagens, const AcertoConfigMap& configs,
    const QList<AcertoTripulacaoPersistido>& tripulacaoPersistidos, const QDateTime& agora) {
    if (!barco || !barco->ativo)
        return {};
    const int n = regraAcertoTripulacao(barco->nome, configs).nViagens;
    const QList<Viagem> janela = janelaEmAndamento(viagens, barco->id, n);
    if (janela.isEmpty()) {
        if (tripulacaoPersistidos.isEmpty())
            return {};
        // The first record is the one shown, so the order of the list is up to the caller.
        const AcertoTripulacaoPersistido& r = tripulacaoPersistidos.first();
        const int q = r.qtdViagens();
        // arg() fills both places with the same count, so 3 gives "3/3 viagens". The date is
        // joined afterwards and never passes through arg().
        return {AcertoTripulacaoItem{barco->id,
                                     QStringLiteral("%1/%1 viagens · ").arg(q) + fmtData(r.fechadoEm)}};
    }
    QList<Viagem> fechadas;
    for (const Viagem& v : janela)
        if (v.status == EtapaViagem::Fechada)
            fechadas.append(v);
    const int k = int(fechadas.size());
    QString resumo;
    if (k == 0) {
        // Nothing closed yet: the trip with the lowest number in the window is named, with its
        // departure date or, failing that, its creation date.
        const Viagem& p = janela.first();
        resumo = QStringLiteral("Viagem #%1 · ").arg(p.numero) +
                 fmtData(p.dataSaida ? p.dataSaida : std::optional<QString>(p.criadoEm));
    } else if (k < n) {
        // A partial group is dated with the company's current day: 2 closed trips of 3 read "2/3
        // viagens" followed by today's date.
        resumo = QStringLiteral("%1/%2 viagens · ").arg(k).arg(n) +
                 fmtData(companyDate(agora).toString(Qt::ISODate));
    } else {
        // Reached when k equals n, since the window holds at most n trips. The list is ordered by
        // number, so the last one is the highest numbered trip; its date is the return, then the
        // departure, then the creation.
        const Viagem& u = fechadas.last();
        const std::optional<QString> data = u.dataRetorno ? u.dataRetorno
                                            : u.dataSaida ? u.dataSaida
                                                          : std::optional<QString>(u.criadoEm);
        resumo = QStringLiteral("%1/%2 viagens · ").arg(k).arg(n) + fmtData(data);
    }
    return {AcertoTripulacaoItem{barco->id, resumo}};
}

QString mensagemSemResumoTripulacao(bool temBarco, const QList<AcertoTripulacaoItem>& itens) {
    if (!temBarco)
        return QStringLiteral("Selecione um barco para acompanhar o acerto.");
    if (!itens.isEmpty())
        return itens.first().resumo;
    return QStringLiteral("Nenhum acerto em andamento neste barco.");
}

QString mensagemSemResumoDono(bool temBarco, const QList<AcertoDonoItem>& itens) {
    if (!temBarco)
        return QStringLiteral("Selecione um barco para acompanhar o acerto.");
    // An item without closed trips is passed over, so a window at 0 of 3 gets the general text
    // below and not "0/3".
    for (const AcertoDonoItem& i : itens)
        if (i.viagensFechadas > 0)
            return QStringLiteral("%1/%2 viagens fechadas.").arg(i.viagensFechadas).arg(i.viagensPorAcerto);
    return QStringLiteral("A prévia do dono aparece a cada viagem fechada.");
}

// A closed settlement shows the amount saved in it, while an open one shows the fresh calculation.
// The monthly profit and tier start from the calculation in both cases and are replaced by the
// saved snapshot only when the settlement is closed.
BonusCardVista bonusCardVista(const Acerto& a, const BonusMestreCalculo& calculo,
                              const AcertoRegraCalculada& regra) {
    BonusCardVista v;
    v.fechado = a.status == EstadoAcerto::Fechado;
    if (v.fechado)
        v.persistidoId = a.acertoPersistidoId;
    const QJsonObject snap = v.fechado ? a.bonusMestreSnapshot : QJsonObject();
    v.bonus = v.fechado ? a.bonusMestreValor : calculo.valorBonus;
    v.lucroMensal = calculo.lucroMensal;
    v.faixaLabel = calculo.faixaAtingida ? calculo.faixaAtingida->label() : QString();
    // Each value is replaced on its own, so a snapshot without one of the keys keeps the
    // calculated value for it.
    if (v.fechado && !snap.isEmpty()) {
        if (const std::optional<double> lm = jsonnum::lerJson(snap.value(QLatin1String("lucro_mensal"))))
            v.lucroMensal = Dinheiro(*lm);
        const QJsonValue fl = snap.value(QLatin1String("faixa_label"));
        // A null label counts as absent, but an empty text is a real value and replaces the
        // calculated label.
        if (!fl.isUndefined() && !fl.isNull())
            v.faixaLabel = fl.toVariant().toString();
    }
    // k counts trips past the Aberta stage, while n comes from the rule passed in, also for a
    // closed settlement.
    v.k = viagensFinalizadas(a);
    v.n = regra.viagensPorAcerto;
    return v;
}

// ---- Documents --------------------------------------------------------------------------------------------

QString barcoParaArquivo(const QString& barcoNome) {
    // replace() changes the string in place, hence the copy. "Mar Azul" becomes "Mar_Azul".
    QString s = barcoNome;
    return s.replace(QLatin1Char(' '), QLatin1Char('_'));
}

// For a preview of "Mar Azul" the text handed to safeFileName() is the type's prefix followed by
// "_previa_Mar_Azul.pdf".
QString nomeArquivoAcertoPainel(AcertoPdfTipo tipo, bool previa, const QString& barcoNome) {
    return safeFileName(AcertoPdfTipoLabel::filenamePrefix(tipo) +
                        (previa ? QStringLiteral("_previa") : QString()) + QLatin1Char('_') +
                        barcoParaArquivo(barcoNome) + QStringLiteral(".pdf"));
}

// Unlike the file name, the subject keeps the boat's name as it is, spaces included.
QString assuntoAcertoPainel(AcertoPdfTipo tipo, bool previa, const QString& barcoNome) {
    return (previa ? QStringLiteral("Prévia ") : QString()) + AcertoPdfTipoLabel::label(tipo) +
           QStringLiteral(" - ") + barcoNome;
}

QString nomeArquivoDecimoAnual(const QString& barcoNome) {
    return safeFileName(QStringLiteral("bonus_14_anual_") + barcoParaArquivo(barcoNome) +
                        QStringLiteral(".pdf"));
}

QString assuntoDecimoAnual(const QString& barcoNome) {
    return QStringLiteral("Bônus 14º anual - ") + barcoNome;
}

// Reuses the figures already held by the panel, so the document agrees with the card it is opened
// from.
AcertoPdfData acertoPdfDataPainel(const AcertoPainelData& d, AcertoPdfTipo tipo, const QDateTime& agora) {
    AcertoPdfAberto p = acertoPdfAbertoDeFiguras(d.barco.id, d.barco.nome, d.figuras, tipo);
    // An open settlement yields a preview; a closed one yields a final document.
    p.isPrevia = d.aberto;
    p.fechadoEm = d.acerto.dataFechamento;
    p.dataInicio = _dataInicioExibicaoPdf(d.acerto, agora);
    return AcertoPdfData::fromAcertoAberto(d.acerto, p, agora);
}

// Writes a number of parts with a point and at least one decimal: 1.5 gives "1.5" and 2 gives
// "2.0". Seventeen digits are enough to restore any double, so the search below finds a match by
// then for a finite number.
QString partesDecimal(double partes) {
    QString s = QString::number(partes, 'g', 17);
    // The shortest text that reads back as the same number.
    for (int prec = 1; prec <= 17; ++prec) {
        const QString t = QString::number(partes, 'g', prec);
        if (t.toDouble() == partes) {
            s = t;
            break;
        }
    }
    // Short precisions can switch to exponent form: 10 matches at one digit as "1e+01" and is
    // rewritten here as "10.0".
    if (s.contains(QLatin1Char('e')))
        s = QString::number(partes, 'f', 1);
    if (!s.contains(QLatin1Char('.')))
        s += QStringLiteral(".0");
    return s;
}

// The snapshot of a bonus not yet closed. Its lucro_mensal and faixa_label keys are the same ones
// bonusCardVista() looks up in a closed settlement, so a key renamed here must be renamed there
// too.
QJsonObject bonusSnapshotPrevia(const BonusMestreCalculo& c) {
    QJsonArray faixas;
    for (const BonusMestreFaixaCalculada& f : c.faixas)
        faixas.append(QJsonObject{{QStringLiteral("gatilho"), f.gatilho},
                                  {QStringLiteral("bonus"), f.bonus},
                                  {QStringLiteral("limite"), f.valorGatilho},
                                  {QStringLiteral("partes"), f.partes},
                                  {QStringLiteral("label"), f.label()},
                                  {QStringLiteral("atingida"), f.atingida},
                                  {QStringLiteral("is_percentual"), f.isPercentual}});
    // When no tier was reached, the label and the faixa_bonus text are empty, yet the list of
    // tiers is still written in full.
    const QString label = c.faixaAtingida ? c.faixaAtingida->label() : QString();
    return QJsonObject{
        {QStringLiteral("faixa_label"), label},
        {QStringLiteral("faixa_gatilho"), label},
        {QStringLiteral("faixa_bonus"),
         c.faixaAtingida ? partesDecimal(c.partesBonus) + QStringLiteral(" partes") : QString()},
        {QStringLiteral("meses_acerto"), c.mesesAcerto},
        {QStringLiteral("lucro_mensal"), c.lucroMensal.valor()},
        {QStringLiteral("valor_comparado"), c.indicador},
        {QStringLiteral("partes_bonus"), c.partesBonus},
        {QStringLiteral("total_partes_base"), c.partesBase},
        {QStringLiteral("total_partes_com_bonus"), c.partesTotal},
        {QStringLiteral("valor_por_parte"), c.valorParte.valor()},
        {QStringLiteral("lucro_acerto"), c.lucroAcerto.valor()},
        {QStringLiteral("valor_trip"), c.valorTripulacao.valor()},
        {QStringLiteral("faixas"), faixas}};
}

// Money goes in as plain numbers through valor(), as in the bonus snapshot. decimoSnapshotAnual()
// repeats these keys and adds two, so a change to the shared ones belongs in both.
QJsonObject decimoSnapshotPrevia(const DecimoQuartoCalculo& d) {
    return QJsonObject{{QStringLiteral("meta_anual"), d.metaAnual.valor()},
                       {QStringLiteral("meta_proporcional"), d.metaProporcional.valor()},
                       {QStringLiteral("parte_dono_acumulada"), d.acumulado.valor()},
                       {QStringLiteral("pct_dono"), d.pctDono},
                       {QStringLiteral("meses_passados"), d.mesesPassados},
                       {QStringLiteral("viagens_consideradas"), d.viagensConsideradas},
                       {QStringLiteral("dentro_da_meta"), d.dentroDaMeta},
                       {QStringLiteral("percent_meta"), d.percentual},
                       {QStringLiteral("diferenca_meta"), d.diferenca.valor()},
                       {QStringLiteral("pescadores"), pescadoresDecimo(d)}};
}

// Calculates the boat's settlements again and finds the one asked for by id, so the id must come
// from the same calculation. An id that is not in the list gives nullopt. The totals are then
// summed trip by trip, and both bonuses are added whatever the settlement's state.
std::optional<AcertoPdfData> buildAcertoPdfDataPrevia(const AcertoLeitor& leitor,
                                                      const QList<PescadorItem>& pescadores,
                                                      const QString& barcoId, const QString& barcoNome,
                                                      const QString& acertoId) {
    const QList<Acerto> acertos = acertosCalculadosPorBarco(leitor, barcoId, barcoNome);
    const auto it =
        std::find_if(acertos.begin(), acertos.end(), [&](const Acerto& a) { return a.id == acertoId; });
    if (it == acertos.end())
        return std::nullopt;
    // Refers into the local list, which must therefore stay alive and unchanged until the return.
    const Acerto& a = *it;
    const AcertoConfigMap configs = leitor.configuracoes();
    const AcertoRegraCalculada regra = regraAcertoCalculada(configs, barcoNome);
    AcertoPdfAberto p;
    p.barcoId = barcoId;
    p.barcoNome = barcoNome;
    p.regra = regra;
    p.tipo = AcertoPdfTipo::bonusMestre;
    for (const AcertoViagem& v : a.viagens) {
        // Open trips stay out of the three totals, and so out of the split between owner and crew
        // that is made from the profit.
        if (v.status == EtapaViagem::Aberta)
            continue;
        p.totalReceitas += v.receitas;
        p.totalDespesas += v.despesas;
        p.lucro += v.resultado;
    }
    const DivisaoAcerto divisao = dividirResultadoAcerto(p.lucro, regra.pctDono, regra.pctTripulacao);
    p.valorTripulacao = divisao.tripulacao;
    for (const AcertoVale& v : a.vales)
        p.totalVales += v.valor;
    // The advances are totalled either way, but reduce the balance only when the rule says so:
    // 8000 for the crew with 1500 in advances leaves 6500, or 8000 when they are not deducted.
    p.saldoTripulacao = regra.descontarVales ? p.valorTripulacao - p.totalVales : p.valorTripulacao;
    p.valorDonoBruto = divisao.dono;
    // Net equals gross here; the owner's withdrawals are reported in their own total further down
    // and are not taken out of this value.
    p.valorDonoLiquido = p.valorDonoBruto;
    p.receptores = receptoresAcertoCalculados(configs, barcoNome);
    // Must be filled before the loop below, which looks for the withdrawals in this list and not
    // in all the payables.
    p.contas = contasNaoAcertadas(leitor.contasPagar(), a.contasJaAcertadas);
    for (const AcertoVale& v : retiradasDonoDoPeriodo(p.contas, barcoId, a.dataInicio, a.dataFim))
        p.totalRetiradas += v.valor;
    const BonusMestreCalculo calculo = bonusMestreCalculado(leitor, a, barcoNome);
    const DecimoQuartoCalculo decimo = decimoQuartoCalculado(leitor, pescadores, barcoId, barcoNome);
    p.bonusMestreValor = calculo.valorBonus;
    p.bonusMestrePartes = calculo.partesBonus;
    p.bonusMestreSnapshot = bonusSnapshotPrevia(calculo);
    p.bonusDecimoValor = decimo.totalAPagar;
    p.bonusDecimoSnapshot = decimoSnapshotPrevia(decimo);
    return AcertoPdfData::fromAcertoAberto(a, p, leitor.agora());
}

// Uses the saved record as it is, with nothing calculated again; nullopt means no record has that
// id.
std::optional<AcertoPdfData> buildAcertoPdfDataPersistido(const QList<AcertoPersistido>& acertos,
                                                          const QString& persistidoId,
                                                          const QString& barcoNome) {
    for (const AcertoPersistido& r : acertos)
        if (r.id == persistidoId)
            return AcertoPdfData::fromPersistido(r, barcoNome);
    return std::nullopt;
}

// The preview's keys plus the year; the accumulated amount is written under two names, which must
// keep the same value.
QJsonObject decimoSnapshotAnual(const DecimoQuartoCalculo& d) {
    return QJsonObject{{QStringLiteral("ano"), d.ano},
                       {QStringLiteral("meta_anual"), d.metaAnual.valor()},
                       {QStringLiteral("meta_proporcional"), d.metaProporcional.valor()},
                       {QStringLiteral("parte_dono_acumulada"), d.acumulado.valor()},
                       {QStringLiteral("lucro_dono_acumulado"), d.acumulado.valor()},
                       {QStringLiteral("pct_dono"), d.pctDono},
                       {QStringLiteral("meses_passados"), d.mesesPassados},
                       {QStringLiteral("viagens_consideradas"), d.viagensConsideradas},
                       {QStringLiteral("dentro_da_meta"), d.dentroDaMeta},
                       {QStringLiteral("percent_meta"), d.percentual},
                       {QStringLiteral("diferenca_meta"), d.diferenca.valor()},
                       {QStringLiteral("pescadores"), pescadoresDecimo(d)}};
}

// Fills a settlement document from the yearly calculation alone, without a settlement behind it.
// The period is the year, running from 1 January to the day passed in, which should fall in that
// same year for the dates to make sense.
AcertoPdfData buildDecimoPdfDataAnual(const QString& barcoNome, const DecimoQuartoCalculo& d,
                                      const QDate& hoje) {
    AcertoPdfData p;
    p.tipo = AcertoPdfTipo::bonusDecimo;
    p.barcoNome = barcoNome;
    p.periodo = QString::number(d.ano);
    p.numero = 0;
    p.dataInicio = QDate(d.ano, 1, 1).toString(Qt::ISODate);
    p.dataFim = hoje.toString(Qt::ISODate);
    // The one accumulated amount serves as profit, gross and net, because this document has no
    // deductions of its own.
    p.lucro = d.acumulado;
    p.valorDonoBruto = d.acumulado;
    p.valorDonoLiquido = d.acumulado;
    p.qtdViagens = d.viagensConsideradas;
    p.mesesAcerto = d.mesesPassados;
    p.pctDono = d.pctDono;
    p.bonusDecimoValor = d.totalAPagar;
    p.bonusDecimoSnapshot = decimoSnapshotAnual(d);
    p.isPrevia = false;
    return p;
}
