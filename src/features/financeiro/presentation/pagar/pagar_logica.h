#pragma once

#include "core/http/http_messages.h"
#include "features/financeiro/data/contas_abertas.h"
#include "features/financeiro/data/financeiro_models.h"
#include "shared/widgets/app_status_badge.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// How the payables screen reads one payable and a list of them: balance and shown amount, the marks, the
// actions a row offers, the bundle summary, the tab, filters and totals, and its date and failure texts.
// Plain functions of their arguments.

enum class PagarTab { Todas, APagar, Aguardando, Autorizadas, Pagos };
QString pagarTabLabel(PagarTab tab);
bool pagarNaTab(const ContaPagar& c, PagarTab tab);

// The amount a row shows: valor when paid; else saldoPendente when above 0, else valor − valorPago.
Dinheiro valorMostradoPagar(const ContaPagar& c);
bool pagarParcial(const ContaPagar& c);
bool pagarPacotePendente(const ContaPagar& c);
QString pagarStatusLabel(const ContaPagarStatus& status);
// The same label, read in place: a view into a fixed text, or into the status's own text when it has none.
QStringView pagarStatusRotulo(const ContaPagarStatus& status);
AppBadgeVariant pagarStatusVariant(const ContaPagarStatus& status);

// The five actions, each present or not, as the permissions and the payable allow.
struct PagarPermissoes {
    bool ver = false, aprovar = false, pagar = false, reabrir = false, excluir = false;
    bool operator==(const PagarPermissoes&) const = default;
};
struct PagarAcoes {
    bool solicitar = false, autorizar = false, pagar = false, reabrir = false, excluir = false;
};
PagarAcoes pagarAcoes(const ContaPagar& c, const PagarPermissoes& p);

// The main action of a narrow row.
enum class PagarAcaoPrincipal { Nenhuma, Solicitar, Autorizar, Pagar, AguardandoTexto };
PagarAcaoPrincipal pagarAcaoPrincipal(const ContaPagar& c, const PagarAcoes& a);

// The bundle summary under a narrow row; empty when there is none to show.
QStringList pagarResumoPacote(const ContaPagar& c);

// dd/MM/yy from a yyyy-MM-dd text; a text with fewer than three parts stays as it is.
QString fmtDatePagar(const QString& iso);
// The payables screen's failure text (accents kept): an expired session and a missing permission read as
// fixed texts, anything else as the failure's text less its "Exception: ".
QString pagarFriendlyError(const QString& errorText, const FailureInfo& falha);

// The date a payable is filtered and ordered by: pagoEm for a paid one, else vencimento; none when absent
// or unreadable.
std::optional<QDate> dataContaPagar(const ContaPagar& c);

struct PagarFiltros {
    std::optional<QString> fornecedorId;
    std::optional<QDate> inicio;
    std::optional<QDate> fim;
    bool ativos() const { return fornecedorId || inicio || fim; }
    bool operator==(const PagarFiltros&) const = default;
};
// Supplier and date filters, then newest first (undated last).
QList<ContaPagar> pagarFiltradas(const QList<ContaPagar>& contas, const PagarFiltros& filtros);
// The same, as the positions of the kept payables in `contas`.
std::vector<int> pagarOrdem(const QList<ContaPagar>& contas, const PagarFiltros& filtros,
                            const std::function<void(int, const ContaPagar&)>& cadaMantida = {});

struct PagarTotais {
    Dinheiro aPagar, atrasado, aguardando, pago;
    Dinheiro total() const { return aPagar + aguardando; }
};
PagarTotais pagarTotais(const QList<ContaPagar>& contas);
void somarPagar(PagarTotais& totais, const ContaPagar& c);
// What one payable adds to the totals, in few bytes: its balance and what was paid of it; the answer of
// pagarParte() says which figures the balance goes to. juntarPagar() adds it as somarPagar() adds the
// payable, the same sums.
struct PagarParte {
    Dinheiro saldo;
    Dinheiro pago;
};
std::uint8_t pagarParte(const ContaPagar& c, PagarParte& parte);
void juntarPagar(PagarTotais& totais, const PagarParte& parte, std::uint8_t onde);
