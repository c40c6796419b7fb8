/*
 * Works out cash box balances from movements, register items and yearly closings that the caller
 * passes in. Register items are tied to a box through their normalised name, and their typed
 * opening balances are parsed and added up. That sum, or the balance carried by the latest earlier
 * closing of the maintenance box, becomes the starting value for saldoMovimentos. The functions
 * keep no state between calls.
 */
#include "features/financeiro/data/financeiro_saldos.h"

#include "core/json/json_fields.h"
#include "core/numeros/numero_texto.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>

bool contaPagaPelaReserva(const ContaPagar& c) {
    // origem is optional, so it is tested before it is read; a payable without one gives false.
    return c.origem && (*c.origem == kCaixa13 || *c.origem == kCaixaFerias || *c.origem == kCaixaManutencao);
}

Dinheiro saldoMovimentos(const QList<MovimentoCaixa>& movimentos, Dinheiro inicial) {
    Dinheiro entradas;
    Dinheiro saidas;
    for (const MovimentoCaixa& m : movimentos) {
        if (m.tipo == QLatin1String("entrada"))
            entradas += m.valor;
        else if (m.tipo == QLatin1String("saida"))
            saidas += m.valor;
    }
    return inicial + entradas - saidas;
}

QString normalizarCaixa(const QString& nome) {
    // Lower-casing comes first because the table below lists only lower-case letters: " Manutenção
    // " ends as "manutencao".
    QString s = nome.trimmed().toLower();
    static const std::pair<const char16_t*, QChar> kTroca[] = {
        {u"áàâã", QLatin1Char('a')}, {u"éê", QLatin1Char('e')}, {u"í", QLatin1Char('i')},
        {u"óôõ", QLatin1Char('o')},  {u"ú", QLatin1Char('u')},  {u"ç", QLatin1Char('c')}};
    for (QChar& c : s) {
        for (const auto& [letras, base] : kTroca) {
            if (QStringView(letras).contains(c))
                c = base;
        }
    }
    return s;
}

bool caixaReservaMatchesOrigem(const CaixaReservaItem& item, const QString& origem) {
    const QString nome = normalizarCaixa(item.nome);
    // The stems carry no accents because nome has already lost its own: "Férias" arrives here as
    // "ferias".
    if (origem == kCaixa13)
        return nome.contains(QLatin1String("13"));
    if (origem == kCaixaFerias)
        return nome.contains(QLatin1String("feria"));
    if (origem == kCaixaManutencao)
        return nome.contains(QLatin1String("manut"));
    return false;
}

Dinheiro parseSaldoInicial(const QString& text) {
    const QString s = numtexto::semMoeda(text, numtexto::Brancos::AsciiEPontas);
    if (s.isEmpty())
        return Dinheiro();
    return Dinheiro(jsonfields::parseDecimal(numtexto::normalizarPtBr(s)).value_or(0.0));
}

Dinheiro saldoInicialCaixaReserva(const QList<CaixaReservaItem>& items, const QString& origem) {
    Dinheiro total;
    for (const CaixaReservaItem& item : items) {
        if (item.ativo && caixaReservaMatchesOrigem(item, origem))
            total += parseSaldoInicial(item.saldoInicial);
    }
    return total;
}

std::optional<ManutencaoFechamentoPersistido>
fechamentoDoAno(const QList<ManutencaoFechamentoPersistido>& fechamentos, int ano) {
    for (const ManutencaoFechamentoPersistido& f : fechamentos) {
        if (f.ano == ano)
            return f;
    }
    return std::nullopt;
}

bool movimentoDoCicloManutencao(const MovimentoCaixa& m, int ano) {
    if (m.fechamentoAno)
        return false;
    // Ten characters keep just the date, so "2025-03-10T08:00" is read as 2025-03-10.
    const QDate data = QDate::fromString(m.data.left(10), Qt::ISODate);
    return !data.isValid() || data.year() <= ano;
}

Dinheiro saldoManutencaoCicloSemFechamento(const QList<ManutencaoFechamentoPersistido>& fechamentos,
                                           const QList<CaixaReservaItem>& items,
                                           const QList<MovimentoCaixa>& movimentos, int anoAtual) {
    const ManutencaoFechamentoPersistido* anterior = nullptr;
    for (const ManutencaoFechamentoPersistido& f : fechamentos) {
        // With closings of 2022, 2024 and 2023 and anoAtual 2024, this settles on 2023; the list
        // may be in any order.
        if (f.ano < anoAtual && (!anterior || f.ano > anterior->ano))
            anterior = &f;
    }
    QList<MovimentoCaixa> doCiclo;
    for (const MovimentoCaixa& m : movimentos) {
        if (movimentoDoCicloManutencao(m, anoAtual))
            doCiclo.append(m);
    }
    // The carried balance already holds the earlier cycles, whose movements carry a fechamentoAno
    // and were filtered out above, so no amount is counted twice.
    return saldoMovimentos(doCiclo, anterior ? anterior->saldoProximoAno
                                             : saldoInicialCaixaReserva(items, kCaixaManutencao));
}
