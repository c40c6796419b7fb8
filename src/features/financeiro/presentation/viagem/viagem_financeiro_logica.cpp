/*
 * Holds the rules of the trip's finance screen as functions that take plain values and touch no
 * widget. fromApi() turns an API expense into the entry that the grouping, total and text
 * functions work on. resolveStatus() derives from the trip's stage which phases accept expenses
 * and which texts and sections are shown. The remaining functions read and validate the form's
 * text, and descricaoDespesa() and observacaoDaDescricao() form a pair: what one joins on saving,
 * the other takes apart on editing.
 */
#include "features/financeiro/presentation/viagem/viagem_financeiro_logica.h"

#include "core/numeros/numero_texto.h"
#include "features/viagens/data/viagem_datas.h"
#include "shared/utils/formatters.h"

#include <QHash>
#include <algorithm>

namespace viagem_financeiro {

DespesaEntry DespesaEntry::fromApi(const Despesa& d) {
    DespesaEntry e;
    e.id = d.id;
    e.fornecedorId = d.fornecedorId;
    e.categoria = d.categoria;
    // The name falls back to the description when the supplier's name is absent or empty, so a
    // filled nome does not prove there is a supplier; fornecedorId does.
    e.nome = d.fornecedorNome && !d.fornecedorNome->isEmpty() ? *d.fornecedorNome : d.descricao;
    e.valor = d.valor;
    e.formaPagamentoId = d.formaPagamentoId.value_or(QString());
    e.formaPagamentoNome = d.formaPagamentoNome.value_or(QString());
    // Only the date part is parsed: "2025-03-01T00:00:00" is cut to "2025-03-01". Text that is not
    // a date leaves vencimento unset.
    const QDate data = QDate::fromString(d.data.left(10), QStringLiteral("yyyy-MM-dd"));
    if (data.isValid())
        e.vencimento = data;
    const QString mes = d.competenciaMes.value_or(QString());
    // Reduced to year and month, so "2025-03-01" becomes "2025-03"; anything shorter than seven
    // characters counts as no month.
    e.competenciaMes = mes.size() >= 7 ? mes.left(7) : QString();
    e.origem = d.origem.value_or(QString());
    e.descricao = d.descricao;
    return e;
}

// Offers the active, non-monthly categories, trimmed and without repeats. Names differing only in
// case count as one and the first spelling stays: "Gelo" followed by "gelo " gives just "Gelo".
QStringList categoriasDisponiveis(const QList<DespesaCategoriaItem>& categorias, const QString& escolhida) {
    QStringList nomes;
    QHash<QString, bool> vistos;
    auto add = [&](const QString& nome) {
        const QString limpo = nome.trimmed();
        if (limpo.isEmpty() || vistos.contains(limpo.toLower()))
            return;
        vistos.insert(limpo.toLower(), true);
        nomes.append(limpo);
    };
    for (const DespesaCategoriaItem& c : categorias)
        if (c.ativo && !c.mensal)
            add(c.nome);
    // The chosen category is added even if it is inactive or monthly, so editing an old expense
    // does not lose its category.
    if (!escolhida.isEmpty())
        add(escolhida);
    // Code by code on the lower-cased names, so an accented initial sorts after every plain letter.
    std::stable_sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) {
        return QString::compare(a.toLower(), b.toLower(), Qt::CaseSensitive) < 0;
    });
    return nomes;
}

QStringList fornecedorNomes(const QList<FornecedorApiItem>& fornecedores) {
    QStringList nomes;
    for (const FornecedorApiItem& f : fornecedores)
        if (!f.nome.isEmpty())
            nomes.append(f.nome);
    return nomes;
}

// A payment method without an id is left out, because the id is what an expense stores.
QList<PagamentoItem> formasPagamentoUsaveis(const QList<PagamentoItem>& formas) {
    QList<PagamentoItem> out;
    for (const PagamentoItem& p : formas)
        if (p.ativo && p.id && !p.id->isEmpty())
            out.append(p);
    return out;
}

// The match is exact, including case, and the first supplier with that name gives the id.
std::optional<QString> fornecedorIdPorNome(const QList<FornecedorApiItem>& fornecedores,
                                           const QString& nome) {
    if (nome.isEmpty())
        return std::nullopt;
    for (const FornecedorApiItem& f : fornecedores)
        if (f.nome == nome)
            return f.id;
    return std::nullopt;
}

// Sorts entries into the three phases, keeping their order. An entry with any other origin,
// including the empty one fromApi() gives when the API sends none, goes into no phase.
PorFase splitDespesas(const QList<DespesaEntry>& entries) {
    PorFase p;
    for (const DespesaEntry& e : entries) {
        if (e.origem == kPreSaida)
            p.preSaida.append(e);
        else if (e.origem == kDescarga)
            p.descarga.append(e);
        else if (e.origem == kPosChegada)
            p.posChegada.append(e);
    }
    return p;
}

// Groups appear in the order their category is first seen. Entries Gelo, Diesel, Gelo give Gelo
// with two entries, then Diesel with one.
QList<std::pair<QString, QList<DespesaEntry>>> porCategoria(const QList<DespesaEntry>& entries) {
    QList<std::pair<QString, QList<DespesaEntry>>> grupos;
    QHash<QString, qsizetype> indice;
    for (const DespesaEntry& e : entries) {
        const auto it = indice.constFind(e.categoria);
        if (it == indice.constEnd()) {
            // The map stores the position the new group is about to take, so it must be filled
            // before the append. Positions stay valid when the list grows, which pointers to its
            // elements would not.
            indice.insert(e.categoria, grupos.size());
            grupos.append({e.categoria, {e}});
        } else {
            grupos[*it].second.append(e);
        }
    }
    return grupos;
}

Dinheiro totalGeral(const QList<DespesaEntry>& entries) {
    Dinheiro total;
    for (const DespesaEntry& e : entries)
        total += e.valor;
    return total;
}

// When several phases are open, as for the owner of a closed trip, the earliest one wins.
std::optional<QString> FaseStatus::primeiraFase() const {
    if (preSaidaAberta)
        return kPreSaida;
    if (descargaAberta)
        return kDescarga;
    if (posChegadaAberta)
        return kPosChegada;
    return std::nullopt;
}

bool FaseStatus::faseAberta(const QString& origem) const {
    if (origem == kPreSaida)
        return preSaidaAberta;
    if (origem == kDescarga)
        return descargaAberta;
    if (origem == kPosChegada)
        return posChegadaAberta;
    return false;
}

FaseStatus resolveStatus(const std::optional<ViagemStatus>& status, bool semViagem, bool dono) {
    FaseStatus f;
    // Until it loads, the trip of a screen with a trip id reads as just opened; without a trip id there is
    // no stage at all.
    f.status = status ? *status : semViagem ? ViagemStatus() : ViagemStatus(EtapaViagem::Aberta);
    // The open flags are set only from a loaded status. While it loads, the texts below already
    // read as an open trip, but no phase is opened here.
    if (status) {
        const ViagemStatus& s = *status;
        f.aberta = s == EtapaViagem::Aberta;
        f.vendasLancadas = s == EtapaViagem::VendasLancadas;
        f.fechada = s.financeiroFechado();
        // For the owner, a trip exactly at Fechada has all three phases open again; other users
        // get none of them.
        const bool donoFechada = dono && s == EtapaViagem::Fechada;
        f.preSaidaAberta = f.aberta || donoFechada;
        f.descargaAberta = s == EtapaViagem::ConferenciaFechada || donoFechada;
        f.posChegadaAberta = f.vendasLancadas || donoFechada;
    }
    // The missing trip is tested first, so it decides the chip whatever the status says.
    if (semViagem)
        f.chip = QStringLiteral("Sem viagem");
    else if (f.status == EtapaViagem::Aberta)
        f.chip = QStringLiteral("Pré-saída");
    else if (f.status == EtapaViagem::ConferenciaFechada)
        f.chip = QStringLiteral("Descarga");
    else if (f.status == EtapaViagem::VendasLancadas)
        f.chip = QStringLiteral("Fechar");
    else if (f.status.financeiroFechado())
        f.chip = QStringLiteral("Fechada");
    else
        f.chip = QStringLiteral("Bloqueado");
    if (f.status == EtapaViagem::ConferenciaFechada)
        f.subtitulo = QStringLiteral("Despesas de descarga");
    else if (f.status == EtapaViagem::Aberta && !semViagem)
        f.subtitulo = QStringLiteral("Financeiro da pré-saída");
    else if (f.status == EtapaViagem::VendasLancadas)
        f.subtitulo = QStringLiteral("Fechamento financeiro");
    else
        f.subtitulo = QStringLiteral("Financeiro da viagem");
    f.mostraDescarga = !semViagem && f.status.desde(EtapaViagem::ConferenciaFechada);
    // While the status loads, the stage reads as Aberta, so this section stays hidden until a
    // later stage is known.
    f.mostraPosChegada = !semViagem && f.status != EtapaViagem::Aberta;
    return f;
}

QString tituloFinanceiro(const std::optional<int>& numero) {
    return numero ? QStringLiteral("Viagem ") + QString::number(*numero) : QStringLiteral("Financeiro");
}

QString nomeExibido(const DespesaEntry& e) {
    return e.nome.isEmpty() ? QStringLiteral("(sem fornecedor)") : e.nome;
}

// Builds the row's second line. The amount is always there; payment method, due date and reference
// month are added only when present, so no empty separators appear.
QString metaLine(const DespesaEntry& e) {
    static const char* const kMeses[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                         "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    QStringList partes{fmtBrlPrefixed(e.valor)};
    if (!e.formaPagamentoNome.isEmpty())
        partes.append(e.formaPagamentoNome);
    if (e.vencimento)
        partes.append(QStringLiteral("vence ") + e.vencimento->toString(QStringLiteral("dd/MM/yy")));
    if (!e.competenciaMes.isEmpty()) {
        const QStringList ym = e.competenciaMes.split(QLatin1Char('-'));
        bool ok = false;
        // Anything but two parts gives month 0 and leaves ok false. "2025-03" becomes "Ref:
        // Mar/2025", while "2025-13" fails the range test, which also keeps the table index within
        // bounds.
        const int mes = ym.size() == 2 ? ym[1].toInt(&ok) : 0;
        // A month in any other form is shown as it came.
        if (ok && mes >= 1 && mes <= 12)
            partes.append(QStringLiteral("Ref: ") + QLatin1String(kMeses[mes - 1]) + QLatin1Char('/') +
                          ym[0]);
        else
            partes.append(QStringLiteral("Ref: ") + e.competenciaMes);
    }
    return partes.join(QStringLiteral(" · "));
}

// Supplier "Posto" and note "nota 12" give "Posto - nota 12". With neither, the category stands
// in, so the description is not left blank by an empty form.
QString descricaoDespesa(const QString& fornecedorNome, const QString& observacao, const QString& categoria) {
    QStringList partes;
    if (!fornecedorNome.isEmpty())
        partes.append(fornecedorNome);
    const QString obs = observacao.trimmed();
    if (!obs.isEmpty())
        partes.append(obs);
    return partes.isEmpty() ? categoria : partes.join(QStringLiteral(" - "));
}

// Undoes descricaoDespesa(): for supplier "Posto", "Posto - nota 12" gives "nota 12" and a bare
// "Posto" gives nothing. A description that does not follow this pattern is returned whole, so no
// text is lost.
QString observacaoDaDescricao(const DespesaEntry& e) {
    const QString& d = e.descricao;
    if (e.fornecedorId) {
        const QString prefixo = e.nome + QStringLiteral(" - ");
        if (d.startsWith(prefixo))
            return d.mid(prefixo.size());
        if (d == e.nome)
            return {};
        return d;
    }
    return d == e.categoria ? QString() : d;
}

double valorDigitado(const QString& texto) {
    using namespace numtexto;
    // Text that cannot be read as a number becomes 0.0, which validarDespesa() then refuses.
    return lerC(normalizarPtBr(texto.trimmed(), Pontos::Sempre)).value_or(0.0);
}

Vencimento vencimentoDigitado(const QString& texto) {
    // A blank field is valid but has no date, unlike a malformed one, which is invalid; callers
    // need both members to tell the two apart.
    if (texto.trimmed().isEmpty())
        return {true, std::nullopt};
    const auto data = dataBrCompleta(texto.trimmed());
    if (!data)
        return {false, std::nullopt};
    return {true, data};
}

// Returns the first problem found, or nothing when the expense may be saved, so the order of the
// tests decides which message the user sees.
std::optional<QString> validarDespesa(const QString& categoria, const QString& valorTexto, bool temViagem,
                                      const QString& vencimentoTexto) {
    if (categoria.isEmpty())
        return QStringLiteral("Selecione uma categoria");
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // amounts.
    if (!(valorDigitado(valorTexto) > 0))
        return QStringLiteral("Informe um valor válido");
    if (!temViagem)
        return QStringLiteral("Abra uma viagem para lançar despesas");
    if (!vencimentoDigitado(vencimentoTexto).valido)
        return QStringLiteral("Informe a data de vencimento em DD/MM/AAAA");
    return std::nullopt;
}

// The limits are inclusive: a width of 1440 gives 4 columns, 1439 gives 3, 768 still gives 3 and
// 767 gives 2.
int colunasAtalhos(int largura) {
    if (largura >= 1440)
        return 4;
    if (largura >= 768)
        return 3;
    return 2;
}

// An emphasised line takes its tone from the sign of the value, with zero counted as positive, and
// ignores negativo. Other lines follow negativo and ignore the value.
TomValor tomDre(Dinheiro valor, bool negativo, bool enfase) {
    if (enfase)
        return valor >= Dinheiro() ? TomValor::Positivo : TomValor::Negativo;
    return negativo ? TomValor::Negativo : TomValor::Normal;
}

} // namespace viagem_financeiro
