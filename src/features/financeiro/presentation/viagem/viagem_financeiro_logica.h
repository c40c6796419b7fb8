#pragma once

#include "features/cadastros/data/cadastro_items.h"
#include "features/financeiro/data/financeiro_models.h"
#include "features/viagens/data/models/viagem_status.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// What the trip financial screen decides from its data, kept apart from the widgets so each rule can be
// checked on its own: the expenses as shown, the form's options and checks, the phases the trip's status
// opens and the texts that follow from them.
namespace viagem_financeiro {

inline const QString kPreSaida = QStringLiteral("viagem_variavel");
inline const QString kDescarga = QStringLiteral("viagem_descarga");
inline const QString kPosChegada = QStringLiteral("viagem_pos_chegada");

// One trip expense as the screen shows it.
struct DespesaEntry {
    QString id;
    std::optional<QString> fornecedorId;
    QString categoria;
    QString nome; // the supplier's name when present, else the description
    Dinheiro valor;
    QString formaPagamentoId;
    QString formaPagamentoNome;
    std::optional<QDate> vencimento;
    QString competenciaMes; // yyyy-MM, or empty
    QString origem;
    QString descricao; // as stored, so an edit can keep the note written into it

    static DespesaEntry fromApi(const Despesa& d);
};

// The form's category options: the active non-monthly categories by trimmed name, one per name ignoring
// case (the first spelling kept), plus the chosen one, sorted by the lower-cased name code by code.
QStringList categoriasDisponiveis(const QList<DespesaCategoriaItem>& categorias, const QString& escolhida);
// Every non-empty supplier name, in list order.
QStringList fornecedorNomes(const QList<FornecedorApiItem>& fornecedores);
// The active payment methods that have an id, in list order.
QList<PagamentoItem> formasPagamentoUsaveis(const QList<PagamentoItem>& formas);
// The id of the first supplier of that exact name.
std::optional<QString> fornecedorIdPorNome(const QList<FornecedorApiItem>& fornecedores, const QString& nome);

struct PorFase {
    QList<DespesaEntry> preSaida;
    QList<DespesaEntry> descarga;
    QList<DespesaEntry> posChegada;
};
// Expenses of any other origin are in no phase.
PorFase splitDespesas(const QList<DespesaEntry>& entries);
// Category (exact text) to its expenses, categories in order of first appearance.
QList<std::pair<QString, QList<DespesaEntry>>> porCategoria(const QList<DespesaEntry>& entries);
Dinheiro totalGeral(const QList<DespesaEntry>& entries);

// What the trip's status, the owner flag and the presence of a trip id open and show.
struct FaseStatus {
    ViagemStatus status; // outside the flow when the screen has no trip id
    QString chip;
    QString subtitulo;
    bool preSaidaAberta = false;
    bool descargaAberta = false;
    bool posChegadaAberta = false;
    bool fechada = false; // the trip's finances are closed
    bool vendasLancadas = false;
    bool aberta = false;
    bool mostraDescarga = false;
    bool mostraPosChegada = false;
    // The phase a new expense goes to: the first open one.
    std::optional<QString> primeiraFase() const;
    bool faseAberta(const QString& origem) const;
};
// `status` is the loaded trip's, none while no trip is loaded; `semViagem` when the screen has no trip id.
FaseStatus resolveStatus(const std::optional<ViagemStatus>& status, bool semViagem, bool dono);
QString tituloFinanceiro(const std::optional<int>& numero);

// The name a row shows: the entry's name, or "(sem fornecedor)" when it has none.
QString nomeExibido(const DespesaEntry& entry);
// The line under an expense's name: amount, payment method, "vence dd/mm/yy", "Ref: Mmm/yyyy".
QString metaLine(const DespesaEntry& entry);
// What a save sends as the description: the supplier name and the trimmed note joined by " - ", or the
// category when both are empty.
QString descricaoDespesa(const QString& fornecedorNome, const QString& observacao, const QString& categoria);
// What an edit shows in the note field: the stored description without the supplier part the save wrote
// in front of it; empty when the description is only the supplier or the category.
QString observacaoDaDescricao(const DespesaEntry& entry);

// The amount typed in the money form (1.234,56): points dropped, comma as decimal mark; unreadable is 0.
double valorDigitado(const QString& texto);

// The due date as the field shows it: empty is none; anything else must be a whole real date.
struct Vencimento {
    bool valido = true;
    std::optional<QDate> data;
};
Vencimento vencimentoDigitado(const QString& texto);

// The first failed check of a save, in the order the user reads them, or none.
std::optional<QString> validarDespesa(const QString& categoria, const QString& valorTexto, bool temViagem,
                                      const QString& vencimentoTexto);

// Columns of the shortcuts grid at a window width.
int colunasAtalhos(int largura);

enum class TomValor { Normal, Negativo, Positivo };
// The colour role of a statement row: the result by its sign, the expenses always negative.
TomValor tomDre(Dinheiro valor, bool negativo, bool enfase);

} // namespace viagem_financeiro
