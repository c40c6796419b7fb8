#pragma once

#include "core/http/http_messages.h"
#include "features/financeiro/data/contas_abertas.h"
#include "features/financeiro/data/financeiro_models.h"
#include "shared/widgets/app_status_badge.h"

#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// How the receivables screen reads one receivable and a list of them, and the running figures of a
// receipt being typed. Plain functions of their arguments.

enum class ReceberTab { Todas, AReceber, Atrasados, Recebidos };
QString receberTabLabel(ReceberTab tab);
bool receberNaTab(const ContaReceber& c, ReceberTab tab);

// What a row shows: what was received for a received one, else the open amount.
Dinheiro valorMostradoReceber(const ContaReceber& c);
// What a receipt is measured against: the open amount when above 0, else valor.
Dinheiro referenciaRecebimento(const ContaReceber& c);
QString receberStatusLabel(const ContaReceberStatus& status);
// The same label, read in place: a view into a fixed text, or into the status's own text when it has none.
QStringView receberStatusRotulo(const ContaReceberStatus& status);
AppBadgeVariant receberStatusVariant(const ContaReceberStatus& status);

struct ReceberPermissoes {
    bool baixar = false, reabrir = false, excluir = false;
    bool operator==(const ReceberPermissoes&) const = default;
};
struct ReceberAcoes {
    bool baixar = false, estornar = false, excluir = false;
};
// Receipt only while something is still to be received (aberta, vencida, parcial); reversal only under
// the reopen permission, for what was (partly) received; deletion of what was not.
ReceberAcoes receberAcoes(const ContaReceber& c, const ReceberPermissoes& p);

// dd/MM/yy from a yyyy-MM-dd text; blank gives "sem vencimento definido"; fewer than two "-" unchanged.
QString fmtDateReceber(const QString& text);
// The failure text of the screen's actions, unaccented: a missing permission and a transport failure no
// repository turned into a message read as fixed texts, anything else as its text less "Exception: ".
QString receberFriendlyError(const QString& errorText, const FailureInfo& falha);

// recebidoEm for a received one, else vencimento; none when absent or unreadable.
std::optional<QDate> dataContaReceber(const ContaReceber& c);

struct ReceberFiltros {
    std::optional<QString> compradorId;
    std::optional<QDate> inicio;
    std::optional<QDate> fim;
    bool ativos() const { return compradorId || inicio || fim; }
    bool operator==(const ReceberFiltros&) const = default;
};
// Buyer and date filters (both bounds inclusive), then newest first (undated last).
QList<ContaReceber> receberFiltradas(const QList<ContaReceber>& contas, const ReceberFiltros& filtros);
// The same, as the positions of the kept receivables in `contas`.
std::vector<int> receberOrdem(const QList<ContaReceber>& contas, const ReceberFiltros& filtros,
                              const std::function<void(int, const ContaReceber&)>& cadaMantida = {});

// "A receber" and "Atrasado" are the open amounts of what is open, partly received or overdue, as every
// figure of the ledger counts them; customer credits add up apart.
struct ReceberTotais {
    Dinheiro aReceber, atrasado, recebido, creditos;
    Dinheiro total() const { return aReceber + atrasado; }
};
ReceberTotais receberTotais(const QList<ContaReceber>& contas);
void somarReceber(ReceberTotais& totais, const ContaReceber& c);
// What one receivable adds to the totals, in few bytes: one amount; the answer of receberParte() says
// which figure it goes to. juntarReceber() adds it as somarReceber() adds the receivable, the same sums.
struct ReceberParte {
    Dinheiro valor;
};
std::uint8_t receberParte(const ContaReceber& c, ReceberParte& parte);
void juntarReceber(ReceberTotais& totais, const ReceberParte& parte, std::uint8_t onde);

// One part of a receipt being typed: "Dinheiro", "PIX" or "CH".
struct RecebimentoDraft {
    QString forma;
    Dinheiro valor;
    QString numeroCheque;
    std::optional<QDate> vencimentoCheque;
};

// The receipt dialog's inputs and what follows from them.
struct RecebimentoEntrada {
    Dinheiro dinheiro;
    Dinheiro pix;
    QList<RecebimentoDraft> cheques; // added, in order
    QString numero;                  // the cheque being typed
    Dinheiro valorCheque;
    std::optional<QDate> vencimento;

    bool chequeIniciado() const {
        return !numero.trimmed().isEmpty() || valorCheque > Dinheiro() || vencimento;
    }
    bool chequeCompleto() const {
        return !numero.trimmed().isEmpty() && valorCheque > Dinheiro() && vencimento;
    }
    bool chequeIncompleto() const { return chequeIniciado() && !chequeCompleto(); }
    std::optional<RecebimentoDraft> chequePendente() const;
    Dinheiro lancado() const;
    bool confirmavel() const { return lancado() > Dinheiro() && !chequeIncompleto(); }
    // The parts sent, in order: Dinheiro, PIX, the added cheques, the pending cheque.
    QList<RecebimentoDraft> partes() const;
};

struct ResumoRecebimento {
    Dinheiro lancado, restante, credito;
};
ResumoRecebimento resumoRecebimento(Dinheiro referencia, Dinheiro lancado);
// The three lines of the totals box (the credit line empty when there is none).
QString textoLancado(const ResumoRecebimento& r);
QString textoRestante(const ResumoRecebimento& r);
QString textoCredito(const ResumoRecebimento& r);

// The call's forma_pagamento: the single part's, else "Dinheiro".
QString formaPagamentoDe(const QList<RecebimentoDraft>& partes);
QList<RecebimentoPagamento> pagamentosDe(const QList<RecebimentoDraft>& partes);
QString textoSucessoRecebimento(const QList<RecebimentoDraft>& partes);

// The manual cash operations' confirm rule: an amount above 0 and a text of at least 3 characters.
bool operacaoCaixaConfirmavel(double valor, const QString& texto);
