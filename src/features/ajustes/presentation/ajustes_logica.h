#pragma once

#include "features/barcos/data/barco.h"
#include "features/cadastros/data/cadastro_items.h"
#include "features/cadastros/data/caixa_reserva_item.h"
#include "features/cadastros/data/despesa_fixa_item.h"
#include "features/cadastros/data/ordered_map.h"
#include "features/cadastros/data/pescador_item.h"

#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The settings screen's rules that need no widget.
namespace ajustes_logica {

// One line of a list grouped by initial: a letter header, or the row of the item at `index` in the list
// the grouping was given.
struct LinhaAgrupada {
    QString letra;  // set on a header
    int index = -1; // set on a row
    bool isHeader() const { return index < 0; }
    bool operator==(const LinhaAgrupada&) const = default;
};

// A name's group: its trimmed first character upper-cased when it is A–Z, else "#" (empty names, digits,
// punctuation and accented letters alike).
QString letraDe(const QString& nome);
// Letters first, "#" last; within them by lower-cased name, untrimmed, so leading blanks sort first. A
// header opens each run of a letter.
QList<LinhaAgrupada> agruparPorInicial(const QStringList& nomes);

// The boat a per-boat page shows: the name when it is among the boats, else the first boat, else "".
QString effectiveBarco(const QStringList& nomesBarcos, const QString& nome);

using FixasPorBarco = OrderedTextMap<QList<DespesaFixaItem>>;
using CaixasPorBarco = OrderedTextMap<QList<CaixaReservaItem>>;

// Each expense under its boat's name (skipped when the boat is unknown or nameless), with its supplier name
// filled from the suppliers when it has none of its own; keys in order of first appearance.
FixasPorBarco despesasFixasPorBarco(const QList<DespesaFixaItem>& fixas, const QList<Barco>& barcos,
                                    const QList<FornecedorItem>& fornecedores);
CaixasPorBarco caixaReservasPorBarco(const QList<CaixaReservaItem>& caixas, const QList<Barco>& barcos);

// The categories that are not monthly, sorted by lower-cased name.
QList<DespesaCategoriaItem> despesasVariaveis(const QList<DespesaCategoriaItem>& categorias);
void ordenarCategorias(QList<DespesaCategoriaItem>& categorias);

// "documento · cidade" with the empty ones left out.
QString juntarMeta(const QStringList& partes);
// A fisherman's second line: his role (the role of his id when known, else his own text) and document.
QString pescadorMeta(const PescadorItem& p, const QList<FuncaoItem>& funcoes);

// A boat's second line: "TIE/Reg: " and its registration, its year, its length and "m", the filled ones
// joined by " · ".
QString barcoMeta(const Barco& b);
// The role shown for a fisherman: his own text trimmed, else the name of the role of his id.
QString funcaoExibicao(const PescadorItem& p, const QList<FuncaoItem>& funcoes);
// Shares as the crew total counts them: a comma is the decimal mark; a text that is no number counts 0.
double partesValor(const QString& partes);
// The crew total as shown: whole numbers without decimals, else two decimals with a point ("2.50").
QString totalPartesTexto(double total);
// Whether shares may be sent: a number (comma or point), above zero, at most 999, at most two decimals.
bool partesValidas(const QString& partes);
// The fixed expenses' monthly total: the active entries' amounts as held (a point as decimal mark).
double totalMensalAtivo(const QList<DespesaFixaItem>& fixas);
// The id of the first supplier whose name, trimmed and lower-cased, equals the text so; none when empty.
std::optional<QString> fornecedorIdPorNome(const QList<FornecedorItem>& fornecedores, const QString& nome);
QString fornecedorNomePorId(const QList<FornecedorItem>& fornecedores, const std::optional<QString>& id);

// The payment methods a supplier may pick: the active ones, plus an inactive one that is the supplier's own.
QStringList formasParaFornecedor(const QList<PagamentoItem>& pagamentos, const QString& formaAtual);

// An error's text less its first "Exception: ".
QString semPrefixo(const QString& texto);

// Where an answer lands: the record with the id the action started from when it still has one, else the
// position captured when it started if it still holds the same record, else nowhere (-1).
template <class R>
int posicaoDe(const QList<R>& lista, const std::optional<QString>& id, int posicao, const R& original) {
    if (id && !id->isEmpty()) {
        for (int i = 0; i < lista.size(); ++i)
            if (lista.at(i).id == id)
                return i;
        return -1;
    }
    if (posicao >= 0 && posicao < lista.size() && lista.at(posicao) == original)
        return posicao;
    return -1;
}

// A register write's intent: its key and the record as sent, so the same record sent again is one intent.
template <class R> QString intencao(const QString& chave, const R& item) {
    return chave + QLatin1Char(':') +
           QString::fromUtf8(QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact));
}

} // namespace ajustes_logica
