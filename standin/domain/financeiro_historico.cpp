// The demo's cash history before the daily cash the finance seed books: what the other seeds show as paid
// or received left or entered a box. The trips' sales marked paid were paid at once, into the boat's main
// box on the day of the sale; the payables shown as paid (the settled crew advances) left it on the day they
// were paid. What those sales brought in beyond what left went to the owner once a month, so each boat's
// main box ends every month where it ended before, and the balances the demo shows stay what they were.
#include "domain/financeiro_ledger.h"
#include "server/auth.h"
#include "server/domains.h"
#include "store/store.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <map>
#include <vector>

namespace standin::financeiro_historico {

namespace {

// What the history books for one boat, kept to work out the month's transfer to the owner.
struct Lancado {
    QString data;        // yyyy-MM-dd
    qint64 centavos = 0; // entering: positive
};

qint64 emCentavos(double v) {
    return qint64(std::llround(v * 100.0));
}

class Historico {
public:
    Historico(Store& store, const QDate& hoje) : store_(store), hoje_(hoje.toString(Qt::ISODate)) {}

    // A sale shown as paid with no receivable of its own and nothing booked for it.
    void vendasPagas() {
        for (const auto& v : store_.query(QStringLiteral(
                 "SELECT v.id, v.conta_id, substr(v.data, 1, 10) AS data, v.total, t.barco_id, t.numero, "
                 "c.nome AS comprador FROM viagens_vendas v JOIN viagens t ON t.id = v.viagem_id AND "
                 "t.conta_id = v.conta_id LEFT JOIN compradores c ON c.id = v.comprador_id AND c.conta_id = "
                 "v.conta_id WHERE v.status = 'Pago' AND NOT EXISTS (SELECT 1 FROM vendas_recebiveis l "
                 "WHERE l.conta_id = v.conta_id AND l.venda_id = v.id) AND NOT EXISTS (SELECT 1 FROM "
                 "movimentos_caixa m WHERE m.referencia_tipo = 'venda' AND m.referencia_id = v.id) "
                 "ORDER BY v.seq"))) {
            const double valor = ledger::centavos(v.value("total").toDouble());
            if (!(valor > 0))
                continue;
            const QString comprador = v.value("comprador").toString();
            const QString descricao = QStringLiteral("Venda Viagem %1").arg(v.value("numero").toLongLong()) +
                                      (comprador.isEmpty() ? QString() : QStringLiteral(" - ") + comprador);
            lancar(v.value("conta_id").toString(), v.value("barco_id").toString(), "entrada", valor,
                   descricao, v.value("data").toString(), QStringLiteral("venda"), v.value("id").toString());
        }
    }

    // A payable shown as paid for more than its main-box payments, its paid bundles' cheques and credits and
    // its reserve box's outflow add up to: the rest left the main box on its payment day.
    void contasPagas() {
        for (const auto& c : store_.query(QStringLiteral(
                 "SELECT cp.id, cp.conta_id, cp.barco_id, cp.categoria, cp.descricao, cp.fornecedor_id, "
                 "substr(COALESCE(NULLIF(cp.pago_em, ''), cp.vencimento), 1, 10) AS data, "
                 "ROUND(cp.valor_pago - "
                 "COALESCE((SELECT SUM(CASE m.tipo WHEN 'saida' THEN m.valor ELSE -m.valor END) FROM "
                 "movimentos_caixa m WHERE m.referencia_tipo = 'conta_pagar' AND m.referencia_id = cp.id), "
                 "0) "
                 "- COALESCE((SELECT SUM(m.valor) FROM movimentos_caixa m WHERE m.tipo = 'saida' AND "
                 "m.referencia_tipo = 'despesa' AND m.referencia_id = cp.despesa_id AND m.origem IN "
                 "('caixa_13', 'caixa_ferias', 'caixa_manutencao')), 0) "
                 "- COALESCE((SELECT SUM(p.total_cheques + p.total_creditos) FROM pacotes_cheque p WHERE "
                 "p.conta_pagar_id = cp.id AND p.pago_em IS NOT NULL), 0), 2) AS falta "
                 "FROM contas_pagar cp WHERE cp.valor_pago > 0 ORDER BY cp.seq"))) {
            const double falta = c.value("falta").toDouble();
            if (falta < ledger::kCentavo)
                continue;
            const QString categoria = c.value("categoria").toString();
            const QString descricao = c.value("descricao").toString();
            lancar(c.value("conta_id").toString(), c.value("barco_id").toString(), "saida",
                   ledger::centavos(falta),
                   categoria.isEmpty() || descricao.startsWith(categoria)
                       ? descricao
                       : QStringLiteral("%1 - %2").arg(categoria, descricao),
                   c.value("data").toString(), QStringLiteral("conta_pagar"), c.value("id").toString(),
                   c.value("fornecedor_id"));
        }
    }

    // Each month's net of what was booked above goes to the owner on the month's last booking day; a month
    // that paid out more than it took in carries the difference into the next.
    void repassesAoDono() {
        for (const auto& [chave, lancados] : porBarco_) {
            const auto& [contaId, barcoId] = chave;
            std::map<QString, std::pair<qint64, QString>> meses; // yyyy-MM -> net, last day
            for (const Lancado& l : lancados) {
                auto& [liquido, ultimo] = meses[l.data.left(7)];
                liquido += l.centavos;
                ultimo = std::max(ultimo, l.data);
            }
            qint64 carregado = 0;
            for (const auto& [mes, m] : meses) {
                carregado += m.first;
                if (carregado <= 0)
                    continue;
                inserir(stableId(QStringLiteral("historico:repasse:%1:%2").arg(barcoId, mes)), contaId,
                        barcoId, "saida", double(carregado) / 100.0,
                        QStringLiteral("Repasse do resultado ao dono - %1")
                            .arg(QDate::fromString(mes + QStringLiteral("-01"), Qt::ISODate)
                                     .toString(QStringLiteral("MM/yyyy"))),
                        m.second, {}, {}, {});
                carregado = 0;
            }
        }
    }

private:
    void lancar(const QString& contaId, const QString& barcoId, const char* tipo, double valor,
                const QString& descricao, QString data, const QString& refTipo, const QString& refId,
                const QVariant& fornecedor = {}) {
        // Money is never booked on a day still to come.
        if (data.isEmpty() || data > hoje_)
            data = hoje_;
        inserir(stableId(QStringLiteral("historico:%1:%2").arg(refTipo, refId)), contaId, barcoId, tipo,
                valor, descricao, data, refTipo, refId, fornecedor);
        const qint64 c = emCentavos(valor);
        porBarco_[{contaId, barcoId}].push_back({data, qstrcmp(tipo, "entrada") == 0 ? c : -c});
    }

    void inserir(const QString& id, const QString& contaId, const QString& barcoId, const char* tipo,
                 double valor, const QString& descricao, const QString& data, const QVariant& refTipo,
                 const QVariant& refId, const QVariant& fornecedor) {
        store_.exec(
            QStringLiteral("INSERT OR IGNORE INTO movimentos_caixa (id, conta_id, barco_id, tipo, valor, "
                           "descricao, data, referencia_tipo, referencia_id, fornecedor_id) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, contaId, barcoId.isEmpty() ? QVariant() : QVariant(barcoId), QString::fromLatin1(tipo),
             valor, descricao, data, refTipo, refId, fornecedor});
    }

    Store& store_;
    QString hoje_;
    std::map<std::pair<QString, QString>, std::vector<Lancado>> porBarco_;
};

} // namespace

void schema(Store&) {}
void routes(Router&) {}

void seed(Store& store, const SeedContext& ctx) {
    Historico h(store, ctx.today());
    store.transaction([&] {
        h.vendasPagas();
        h.contasPagas();
        h.repassesAoDono();
    });
}

} // namespace standin::financeiro_historico
