#pragma once

#include "features/cadastros/data/cadastro_items.h"
#include "features/viagens/data/models/viagem_producao.h"
#include "features/viagens/data/models/viagem_vendas.h"
#include "features/viagens/data/producao_previsao.h"
#include "shared/utils/formatters.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <variant>

// The sales of a trip as the sale-entry screen edits them, the two readers of typed numbers, the input
// rules of the weight and price fields, the reconciliation of the sales with the landing conference and
// the texts that show counts and weights. Nothing here reads the machine's locale.

// isGalha, the by-product rule of the whole client, lives with the production forecast.

// The sale entry's reader: trims, keeps digits, ",", "." and "-"; with a comma the points are thousands
// marks and the comma the decimal mark, without one a single point is the decimal mark.
QString normalizarNumero(const QString& texto);
double parseNum(const QString& texto);

// The consolidation's own reader: every comma becomes a point and no point is dropped, so a text with both
// marks ("1.234,5") reads as 0.
double parseNumConsolidacao(const QString& texto);

// Today's local date as yyyy-MM-dd.
QString todayIso();

// One line of a sale: a species sold by count and weight, or the by-product by weight only.
struct VendaItemEntry {
    QString produto;
    std::optional<QString> peixeId; // set when the line was read from the service or picked from the register
    QString qtdTexto;
    QString kgTexto;
    QString precoTexto;

    VendaItemEntry() = default;
    // Texts from numbers: the count with no decimals, the weight with one decimal and a point, the price with
    // two decimals and a comma (no thousands mark); 0 or below leaves the text empty.
    VendaItemEntry(double qtd, double kg, double preco);

    bool ehGalha() const { return isGalha(produto); }
    double qtd() const { return ehGalha() ? 0 : parseNum(qtdTexto); }
    double kg() const { return parseNum(kgTexto); }
    double preco() const { return parseNum(precoTexto); }
    double total() const { return kg() * preco(); }
    bool completa() const;
    bool temDados() const;
};

// One sale on screen, saved or not.
struct VendaEntry {
    std::optional<QString> id;
    QString cliente;
    std::optional<QString> compradorId; // the buyer picked, or read back with the sale
    bool salva = false;
    QList<VendaItemEntry> itens;
    QString idempotencyKey; // sent when this sale is created; kept across failed attempts

    VendaEntry(); // one empty line, a fresh key
    VendaEntry(std::optional<QString> id, QList<VendaItemEntry> itens);

    double total() const;
    double kg() const;
    double qtd() const;
    bool completa() const;
    bool temDados() const;
};

inline const QString kCadastreEspecies = QStringLiteral("Cadastre as espécies em Ajustes antes de salvar");
inline const QString kClienteNaoCadastrado =
    QStringLiteral("Cliente não encontrado no cadastro de compradores; selecione o cliente novamente");

// The body of a create or update, or the message that refuses it. Species and buyers are found by the id
// the line or sale carries, else by exact name (a later register entry of the same name wins); a species
// line without a registered species and a named buyer that cannot be found refuse the save.
std::variant<VendaEnvio, QString> payloadVenda(const VendaEntry& venda, const QList<PeixeItem>& peixes,
                                               const QList<CompradorItem>& compradores);

// One stored sale as the screen shows it: saved, its lines built from the stored numbers, a fresh key.
VendaEntry vendaFromApi(const Venda& venda);

// The validation of one sale; the first failure wins.
std::optional<QString> erroVenda(const VendaEntry& venda);

// The names offered for a line: active species, trimmed, without the by-product, first form of each name
// compared case-insensitively, sorted ignoring case, then "Galha".
QStringList produtosVendaFromPeixes(const QList<PeixeItem>& peixes);

// Texts: "3 un" / "2,50 un"; "13 kg" / "1,5 t"; the TOTAL line of a list of sales.
QString fmtQtdVenda(double qtd);
QString fmtPesoVenda(double kg);
QString resumoTotalVendas(const QList<VendaEntry>& vendas);

// The reconciliation by count of units, species compared exactly, in first-added order.
using MapaQtd = QList<QPair<QString, double>>;
MapaQtd conferidoPorPeixe(const std::optional<Conferencia>& conferencia);
MapaQtd vendidoDas(const QList<VendaEntry>& vendas);
MapaQtd pendentesVenda(const MapaQtd& conferido, const MapaQtd& vendido);
MapaQtd excessosVenda(const MapaQtd& conferido, const MapaQtd& vendido);
MapaQtd naoConferidosVenda(const MapaQtd& conferido, const MapaQtd& vendido);
// The divergence lines in the order the card lists them: not conferred, excess, pending.
QStringList linhasDivergencia(const MapaQtd& conferido, const MapaQtd& vendido);

// The weight field: digits, "." and ","; a comma becomes a point; a second point is refused.
class PesoVendaInputFormatter final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;
};

// The price field: the digits (at most 9) read as cents and shown as 1.234,56.
class PrecoVendaInputFormatter final : public TextInputFormatter {
public:
    static constexpr int kMaxDigits = 9;
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;
};
