#pragma once

// The varied records the large-list benchmarks seed: payables and cash movements as a boat's lists hold them.
#include "store/store.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <cmath>

namespace bench {

// Records of every kind a boat's lists hold, none like the one before: 40 suppliers' items, some with an
// invoice number, seven categories, amounts of two to seven digits, every status (a tenth paid in part),
// due dates over two and a half years in no order; movements booked day by day over three years, in and
// out, with their references, one in a hundred booked two days late (the service lists them as booked).
inline void semearVariado(standin::Store& store, const QString& barco, int contas, int movimentos,
                          const QString& conta = QStringLiteral("c1")) {
    static const char* const kFornecedores[] = {
        "Posto Atlântico",  "Gelo Polar",          "Mercado do Porto",    "Redes & Cia",
        "Oficina Naval",    "Rancho Bom Pescador", "Capitania",           "Eletromar",
        "Tintas Maré Alta", "Cooperativa Sul",     "Diesel Norte",        "Frigorífico Costa",
        "Âncora Náutica",   "Motores Ilha",        "Casa do Pescador",    "Supermercado Farol",
        "Baterias Moura",   "Hidráulica Cais",     "Cordoaria Beira-Mar", "Estaleiro São Pedro"};
    static const char* const kItens[] = {"óleo diesel",       "gelo em escamas",  "rancho da viagem",
                                         "reparo do guincho", "redes de emalhe",  "taxa de atracação",
                                         "baterias",          "pintura do casco", "filtros e lubrificante",
                                         "cabos e boias"};
    static const char* const kCategorias[] = {"Combustível", "Gelo",  "Rancho",  "Manutenção",
                                              "Petrechos",   "Taxas", "Salários"};
    static const char* const kStatus[] = {
        "aberta",     "aberta", "aberta", "vencida", "aguardando_autorizacao",
        "autorizada", "paga",   "paga",   "paga",    "aberta"};
    const QDate inicio(2023, 1, 1);
    const auto centavos = [](double v) { return std::round(v * 100) / 100; };
    for (int n = 1; n <= contas; ++n) {
        const int mistura = int((qint64(n) * 7919) % 100003);
        QString descricao = QString::fromUtf8(kFornecedores[mistura % 20]) + QStringLiteral(" - ") +
                            QString::fromUtf8(kItens[(mistura / 20) % 10]);
        if (n % 3 == 0)
            descricao += QStringLiteral(" NF %1").arg(10000 + mistura % 90000);
        const double valor = centavos((10 + mistura % 99990 / 100.0) * std::pow(10.0, n % 5));
        const QString status = QString::fromLatin1(kStatus[n % 10]);
        const bool paga = status == QLatin1String("paga");
        const double pago = paga ? valor : (n % 10 == 9 ? centavos(valor * 0.3) : 0.0);
        const QDate vencimento = inicio.addDays(mistura % 900);
        store.exec(
            "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, valor_pago, "
            "vencimento, status, pago_em) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {QStringLiteral("%1-p-%2").arg(barco).arg(n), conta, barco,
             QString::fromUtf8(kCategorias[(mistura / 7) % 7]), descricao, valor, pago,
             vencimento.toString(Qt::ISODate), status,
             paga ? QVariant(vencimento.addDays(n % 5).toString(Qt::ISODate)) : QVariant()});
    }
    for (int n = 1; n <= movimentos; ++n) {
        const int mistura = int((qint64(n) * 7919) % 100003);
        const bool entrada = n % 3 == 0;
        QDate data = inicio.addDays(int(qint64(n) * 1095 / movimentos));
        if (n % 100 == 0)
            data = data.addDays(-2);
        const QString descricao =
            entrada ? QStringLiteral("Venda de pescado - viagem %1").arg(1 + n / 40)
                    : QStringLiteral("Pagamento - ") + QString::fromUtf8(kFornecedores[mistura % 20]);
        store.exec("INSERT INTO movimentos_caixa (id, conta_id, barco_id, tipo, valor, descricao, data, "
                   "referencia_tipo, referencia_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {QStringLiteral("%1-m-%2").arg(barco).arg(n), conta, barco,
                    entrada ? QStringLiteral("entrada") : QStringLiteral("saida"),
                    centavos((5 + mistura % 99990 / 100.0) * std::pow(10.0, n % 4)), descricao,
                    data.toString(Qt::ISODate),
                    n % 4 == 0
                        ? QVariant(entrada ? QStringLiteral("conta_receber") : QStringLiteral("conta_pagar"))
                        : QVariant(),
                    n % 4 == 0 ? QVariant(QStringLiteral("r-%1").arg(mistura)) : QVariant()});
    }
}

} // namespace bench
