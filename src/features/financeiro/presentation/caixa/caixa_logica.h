#pragma once

#include "core/http/http_messages.h"
#include "features/barcos/data/barco.h"
#include "features/financeiro/data/financeiro_models.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

struct AppCellPieces;

// What the money screens share about dates, typed amounts and failure texts, and how the main cash box
// screen turns a boat's movements into its statement. Plain functions of their arguments.

// yyyy-MM-dd from the date's own fields: the form of every date sent to the service.
QString isoDate(const QDate& date);
// dd/MM/yyyy.
QString fmtDateFull(const QDate& date);
// A typed amount through the shared reader (lerValorDigitado): "1.234,56" → 1234.56, "R$ 10" → 10, "12.5" →
// 12.5 (no comma: the point is the decimal mark); a minus, an exponent, more than two decimals or what does
// not read as a number gives 0.
double parseValor(const QString& text);
// The cash screens' failure text: the text without its first "Exception: "; a missing permission reads as
// the fixed unaccented permission text.
QString caixaFriendlyError(const QString& errorText, const FailureInfo& falha);

// One statement row: a movement and the running balance after it, within the listed movements. The row
// holds the list the movement is in (shared, never copied) and its place there: a copy of each movement made
// a statement of 50,000 lines 12 MB written afresh, every text of every movement touched on the way. What a
// table reads of every row to measure its columns (the date's digits, whether it is an entrada) is kept in
// the row beside the balance, read once with the date and the tipo the balance is made from.
class CaixaLinha {
public:
    // `dataNumero` and `entrada` as the movement gives them: AppSortKey::isoDateNumber of its date (-1 for
    // none) and whether its tipo is "entrada".
    CaixaLinha(const QList<MovimentoCaixa>& movimentos, qsizetype posicao, Dinheiro saldoApos,
               qint32 dataNumero, bool entrada)
        : saldo(saldoApos), m_movimentos(movimentos), m_posicao(posicao), m_dataNumero(dataNumero),
          m_entrada(entrada) {}

    const MovimentoCaixa& mov() const { return m_movimentos.at(m_posicao); }
    // The tipo is "entrada".
    bool entrada() const { return m_entrada; }
    // yyyyMMdd of a date written "yyyy-MM-dd" in ASCII digits; none for any other text.
    std::optional<qint32> dataNumero() const {
        return m_dataNumero < 0 ? std::nullopt : std::optional<qint32>(m_dataNumero);
    }

    Dinheiro saldo;

private:
    QList<MovimentoCaixa> m_movimentos;
    qsizetype m_posicao;
    qint32 m_dataNumero;
    bool m_entrada;
};

// Moved as its bytes, as the list it holds is: a statement's lines grow and move without a call per line.
Q_DECLARE_TYPEINFO(CaixaLinha, Q_RELOCATABLE_TYPE);

struct CaixaTotais {
    Dinheiro entradas;
    Dinheiro saidas;
};
// Only "entrada" and "saida" count.
CaixaTotais totaisCaixa(const QList<MovimentoCaixa>& movimentos);

// A statement and its totals.
struct ExtratoCaixa {
    QList<CaixaLinha> linhas;
    CaixaTotais totais;
};
// Oldest to newest by the date text (a day's movements in the list's order), balance from 0 ("entrada"
// adds, any other tipo subtracts), then newest first; with the totais of totaisCaixa. The movements are
// read once for both.
ExtratoCaixa extratoETotaisCaixa(const QList<MovimentoCaixa>& movimentos);
// The statement alone.
QList<CaixaLinha> extratoCaixa(const QList<MovimentoCaixa>& movimentos);

// "2024-03-05" → "05/03"; a text with fewer than three parts stays as it is.
QString dataLinhaCaixa(const QString& data);
// referenciaTipo and referenciaId, those present, joined by "-".
QString vinculoCaixa(const MovimentoCaixa& m);
// The same text as pieces of the movement's own texts, added to `pedacos`.
void vinculoEmPedacos(const MovimentoCaixa& m, AppCellPieces& pedacos);
// A statement row's description and, where it has one, its link: the wide table's text, as pieces.
AppCellPieces descricaoEmPedacos(const MovimentoCaixa& m);
// "+ R$ 1,00" for an entrada, "- R$ 1,00" for anything else.
QString valorLinhaCaixa(const MovimentoCaixa& m);
// The balance a row shows: its magnitude, without sign.
QString saldoLinhaCaixa(Dinheiro saldo);
// Whether a list row's description and category read the same once lowered (as toLower() compares them),
// without lowering copies for Latin-1 texts: a list asks it for every row it measures.
bool mesmoTextoMinusculo(const QString& a, const QString& b);
// The box balance as shown: rounded to cents first, so -0.004 reads R$ 0,00 and is not negative.
Dinheiro saldoCaixaArredondado(Dinheiro saldo);

// The shown boat: the selected one when listed, else the first; none without boats.
std::optional<Barco> barcoDoCaixa(const QList<Barco>& barcos, const std::optional<QString>& selecionado);

// The server-rendered statement's query, in its key order; no dates means 1 January of this year to today.
QList<std::pair<QString, QString>> caixaExportQuery(const QString& barcoId,
                                                    const std::optional<QDate>& inicio,
                                                    const std::optional<QDate>& fim, const QDate& hoje);
