#pragma once

#include "features/cadastros/data/caixa_reserva_item.h"
#include "features/financeiro/data/financeiro_models.h"

#include <QList>
#include <QString>

// The balances of a boat's cash boxes, computed on the client from the service's movements. Sums run over
// the list in the order received, from 0.0; only "entrada" and "saida" count.

inline const QString kCaixa13 = QStringLiteral("caixa_13");
inline const QString kCaixaFerias = QStringLiteral("caixa_ferias");
inline const QString kCaixaManutencao = QStringLiteral("caixa_manutencao");

// Whether a payable records a reserve-box expense: its box paid it when the expense was approved, so the main
// box never pays it, by value, by a cheque bundle or after reopening it (the service refuses all three).
bool contaPagaPelaReserva(const ContaPagar& c);

// The opening balance plus money in minus money out, in that order.
Dinheiro saldoMovimentos(const QList<MovimentoCaixa>& movimentos, Dinheiro inicial = Dinheiro());

// A register item's name, trimmed and lower-cased, with the accents of Portuguese letters taken off.
QString normalizarCaixa(const QString& nome);
// Whether a register item belongs to a reserve box, by its name alone.
bool caixaReservaMatchesOrigem(const CaixaReservaItem& item, const QString& origem);
// An opening balance as typed: "R$ 1.234,56" and "1234.56" both read 1234.56; anything unreadable reads 0.
Dinheiro parseSaldoInicial(const QString& text);
// The opening balance of a reserve box: the active register items of that box, added up.
Dinheiro saldoInicialCaixaReserva(const QList<CaixaReservaItem>& items, const QString& origem);

// The closing of the given year, if any (the first in list order).
std::optional<ManutencaoFechamentoPersistido>
fechamentoDoAno(const QList<ManutencaoFechamentoPersistido>& fechamentos, int ano);
// The maintenance box runs in yearly cycles, and each of its movements belongs to exactly one: a closing of
// year Y counts the movements dated up to the end of Y that no earlier closing counted, and the service
// marks them with Y (MovimentoCaixa::fechamentoAno). A movement booked after a closing, even dated in the
// closed year, is in the next cycle; one dated after Y waits for its own year. A date that does not read
// keeps no movement out of the next closing.
bool movimentoDoCicloManutencao(const MovimentoCaixa& m, int ano);

// The maintenance box in the cycle that a closing of `ano` would close, while that year has no closing:
// the balance the latest earlier closing carried forward (or the box's opening balance when there is none)
// plus the movements of that cycle.
Dinheiro saldoManutencaoCicloSemFechamento(const QList<ManutencaoFechamentoPersistido>& fechamentos,
                                           const QList<CaixaReservaItem>& items,
                                           const QList<MovimentoCaixa>& movimentos, int anoAtual);
