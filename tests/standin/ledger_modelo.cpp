/*
 * Replays sequences of money operations against a test service over HTTP and judges it by a
 * parallel ledger kept in whole cents. sequencia draws the steps from a seed, executar runs them
 * on a new Execucao, reduzir shortens a failing sequence by running ever smaller copies, and
 * relatorio words the result. Inside Execucao, rodar loads the opening state from the service;
 * then each step sends its calls, books in the model what an accepted call should do, and
 * verificar compares the service's lists with the model. Model figures therefore change only after
 * the service has answered.
 */
#include "standin/ledger_modelo.h"

#include "core/clock/clock_providers.h"
#include "features/cadastros/data/caixa_reserva_item.h"
#include "features/financeiro/data/financeiro_saldos.h"
#include "features/home/data/home_manutencao.h"
#include "standin/standin_client.h"
#include "store/store.h"
#include "support/standin_fixture.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <random>
#include <thread>

namespace ledger_modelo {

namespace {

// The order is shared with kPesos, where each entry's weight sits at the same position, and each
// entry needs its case in Execucao::passo. A new one goes before kTipos, which is the count:
// without a weight it gets 0 and is not drawn, and without a case the step falls to the default
// and does nothing.
enum Tipo {
    CriarDespesa,
    AprovarDespesa,
    RecusarDespesa,
    EditarDespesa,
    ExcluirDespesa,
    AutorizarConta,
    PagarValor,
    MontarPacote,
    PagarPacote,
    ReabrirPagar,
    ExcluirPagar,
    Receber,
    ReabrirReceber,
    Compensar,
    Acerto,
    Transferencia,
    Emprestimo,
    Repetir,
    PagarAoMesmoTempo,
    ValorInvalido,
    PagarContaDaReserva,
    AprovarDuranteEdicao,
    FecharManutencao,
    kTipos
};

// How often each step is drawn, in the order above.
const int kPesos[kTipos] = {10, 4, 2, 4, 4, 8, 8, 4, 4, 3, 2, 8, 3, 3, 3, 2, 2, 6, 3, 3, 4, 3, 1};

// Steps index this list with a number modulo its size, so reordering or extending it changes what
// a given seed produces. The three sources that are not in kReservas take nothing from a reserve
// box; their payable is paid separately.
const QStringList kOrigens{"caixa_13",        "caixa_ferias", "caixa_manutencao",
                           "vale_tripulacao", "vale_usuario", "retirada_dono"};
const QStringList kReservas{"caixa_13", "caixa_ferias", "caixa_manutencao"};

// Rounds instead of truncating, because a decimal amount is rarely exact in binary: 0.29 * 100
// gives 28.999999999999996, which must become 29 and not 28. The model adds and compares these
// integers.
qint64 cents(double v) {
    return std::llround(v * 100.0);
}
double reais(qint64 c) {
    return double(c) / 100.0;
}
// The sign is written apart because integer division drops it for small amounts: -5 / 100 is 0,
// yet the text must be -0,05. The cents are padded to two digits, so 120005 reads 1200,05.
QString brl(qint64 c) {
    return QStringLiteral("%1%2,%3")
        .arg(c < 0 ? "-" : "")
        .arg(std::abs(c) / 100)
        .arg(std::abs(c) % 100, 2, 10, QChar('0'));
}

// A whole number of cents, as a double holds one: the value within a few units of its last place of the
// nearest cent. 0,001 or a drift of 1e-9 on 64.541,75 are not.
bool centavosInteiros(double v) {
    if (!std::isfinite(v))
        return false;
    const double perto = std::round(v * 100.0) / 100.0;
    // The tolerance grows with the amount: ulp is the gap to the next double above |v|. For 12.345
    // the nearest cent is half a cent away, far more than four gaps, so the value fails; 0 is its
    // own nearest cent and passes.
    const double ulp = std::nextafter(std::abs(v), INFINITY) - std::abs(v);
    return std::abs(v - perto) <= 4 * ulp;
}

// A payable as the model expects it. pago counts everything that settled it, cheques, credits and
// a reserve box's outflow included, while pagoEmDinheiro is only the main box's part. With a
// cheque of 80,00 and 20,00 in cash, pago is 10000 and pagoEmDinheiro 2000. Reopening returns the
// second figure to the box, not the first.
struct ContaModelo {
    qint64 valor = 0, pago = 0;
    qint64 pagoEmDinheiro = 0; // what left the main box for it (payments and bundle complements)
    QString barco;
    bool emprestimo = false;
    QString fornecedor; // known for the payables read from the service; empty: no credit is offered to it
};

// recebido stops at valor; what comes in beyond it goes to creditoGerado. A cheque counts in
// recebido at once but not in dinheiro, since it reaches the box only when cleared. Reopening uses
// dinheiro and creditoGerado to undo what the receipts booked.
struct ReceberModelo {
    qint64 valor = 0, recebido = 0;
    qint64 dinheiro = 0; // cash and PIX that entered the main box
    qint64 creditoGerado = 0;
    QString barco;
};

// A wallet item: a received cheque or a supplier credit, and where it is.
struct ItemModelo {
    qint64 valor = 0;
    QString barco;
    QString tipo;  // "cheque" or "credito_fornecedor"
    // The state verificar compares with where the service shows the item. An item moves from
    // carteira to pacote when bundled, to usado when the bundle pays, and back to carteira on
    // reopening; compensado means it must show up nowhere.
    QString lugar; // "carteira", "pacote", "usado", "compensado"
    QString contaReceber;
    QString pacoteOrigem; // the bundle whose excess made this credit
    QString fornecedor;   // a credit's supplier
};

// itens holds ids into m_itens, whose lugar has to change together with this record. complemento
// is the cash part, which leaves the main box when the bundle pays and not when it is put
// together.
struct PacoteModelo {
    QString conta;
    QStringList itens;
    qint64 complemento = 0;
    bool pago = false;
};

// conta is the id of its payable in m_pagar, empty while the expense waits for approval. Edits and
// deletions follow it to keep the payable in step.
struct DespesaModelo {
    QString origem, barco, status, conta;
    qint64 valor = 0;
};

// One call, kept as data so that it can be sent again unchanged: repetir and pagarAoMesmoTempo
// depend on resending the same body under the same key.
struct Envio {
    QString usuario;
    std::string metodo;
    QString caminho;
    QJsonObject corpo;
    QString chave; // empty: none
    bool comCorpo = true;
};

// Holds the service under test and the model of what it should contain. The model starts from the
// service's own lists, so seeded data needs no second description here, and each step changes it
// only as far as the answer says the call went through. One object serves one sequence: calling
// rodar twice would read the opening state on top of the old one.
class Execucao {
public:
    Execucao() {
        // A finance user who may enter boat-level spending but not approve it: its reserve-box spending
        // waits.
        m_f.server().store().exec(
            "UPDATE perfis SET permissoes = ? WHERE codigo = 'financeiro'",
            {QStringLiteral(R"({"financeiro": {"caixa": {"ver": true, "aprovar_saida": false}}})")});
        m_hoje = companyToday().toString(Qt::ISODate);
    }

    // Checks the opening state before any step, so a disagreement in the seed is not blamed on a
    // step. After each step, a failure the step itself noticed takes precedence, and verificar
    // runs only when there was none. The run stops at the first failure, because model and service
    // no longer match and later differences would only follow from it.
    Resultado rodar(const std::vector<Passo>& passos) {
        Resultado r;
        m_noInicio = true;
        lerInicio();
        const QString inicial = verificar();
        m_noInicio = false;
        if (!inicial.isEmpty()) {
            r.ok = false;
            r.falha = inicial;
            return r;
        }
        for (size_t i = 0; i < passos.size(); ++i) {
            m_descricao.clear();
            m_passoId = passos[i].id;
            m_novosNoPasso = 0;
            m_alvo.clear();
            passo(passos[i]);
            // Both lists grow before the failure test, so the failing step is described too and
            // entry i still belongs to step i, which reduzir relies on when it pins the targets.
            r.descricao << m_descricao;
            r.alvos << m_alvo;
            QString f = m_falhaDoPasso;
            if (f.isEmpty())
                f = verificar();
            if (!f.isEmpty()) {
                r.ok = false;
                r.passoQueFalhou = int(i);
                r.falha = f;
                return r;
            }
        }
        return r;
    }

private:
    StandinFixture m_f;
    // One sign-in per login for the whole run. The steps that send from several threads call token
    // beforehand, so that inside the threads this map is only read.
    QMap<QString, QString> m_tokens;
    QString m_hoje;
    QStringList m_barcos;           // the active boats, where the steps write
    QStringList m_todosOsBarcos;    // every boat, whose boxes are checked
    QMap<QString, qint64> m_caixas; // "barco|principal" or "barco|caixa_13" -> balance
    // m_despesas is not read directly but derived at the start as receitas minus resultado. It
    // then grows with cash paid from the main box, loans apart; reserve-box outflows do not enter
    // it.
    qint64 m_receitas = 0, m_despesas = 0;
    QMap<QString, ContaModelo> m_pagar;
    QMap<QString, ReceberModelo> m_receber;
    qint64 m_creditosClientes = 0;
    QMap<QString, ItemModelo> m_itens;
    QMap<QString, PacoteModelo> m_pacotes;
    // The boat-level expenses, those whose viagem_id is null; the expense steps act on no others.
    QMap<QString, DespesaModelo> despesas_avulsas_;
    // Set together by escrever, the pair repetir needs. Calls made directly through enviar, such
    // as the simultaneous ones, leave it as it was.
    std::optional<Envio> m_ultimo;
    std::optional<Answer> m_ultimaResposta;
    QString m_descricao;
    QString m_falhaDoPasso;
    int m_chaves = 0;
    QHash<QString, int> m_chegada;
    // Each record's name, as Passo::alvo names it, and what names the records a step makes.
    QHash<QString, QString> m_rotulos;
    // True while the opening state is read and first checked. It makes visto give seed names and
    // lets verificar accept movements already marked by a closing.
    bool m_noInicio = false;
    quint32 m_passoId = 0;
    int m_novosNoPasso = 0;
    QString m_alvo; // the name of the record the step acts on
    // The maintenance box movements a closing counted, by id: their kind, amount and year. A closed cycle
    // never changes: each stays as it was counted.
    QMap<QString, QString> m_contados;
    // Set by an accepted closing and cleared at the end of verificar, so new closing marks are
    // accepted only in the check that follows it.
    bool m_fechouAgora = false;

    QString token(const QString& login) {
        if (!m_tokens.contains(login))
            m_tokens.insert(login, m_f.signIn(login).value("access_token").toString());
        return m_tokens.value(login);
    }

    Answer enviar(const Envio& e) {
        httplib::Headers h;
        if (!e.chave.isEmpty())
            h.emplace("Idempotency-Key", e.chave.toStdString());
        return call(m_f.port(), e.metodo, "/v1" + e.caminho.toStdString(),
                    e.comCorpo ? json(e.corpo) : QByteArray(), token(e.usuario), 10000, h);
    }

    Answer ler(const QString& caminho) {
        return call(m_f.port(), "GET", "/v1" + caminho.toStdString(), {}, token("dono"));
    }

    // Every row of a paged list.
    QJsonArray todos(const QString& caminho) {
        QJsonArray out;
        for (int page = 1;; ++page) {
            const QString sep = caminho.contains('?') ? "&" : "?";
            const QJsonObject o = ler(caminho + sep + QStringLiteral("page=%1&size=1000").arg(page)).object();
            const QJsonArray items = o.value("items").toArray();
            for (const QJsonValue& v : items)
                out.append(v);
            if (items.size() < 1000)
                return out;
        }
    }

    QString novaChave() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

    static QString caixa(const QString& barco, const QString& origem) { return barco + "|" + origem; }

    // Each box's balance; `pagamentos` gets what the main boxes paid out for each payable (its payments and
    // bundle complements, less what came back), `reservas` every movement of a reserve box, with its boat.
    QMap<QString, qint64> caixasDoServico(QStringList* falhas = nullptr,
                                          QMap<QString, qint64>* pagamentos = nullptr,
                                          QList<QJsonObject>* reservas = nullptr) {
        QMap<QString, qint64> saldos;
        auto somar = [&](const QJsonArray& movimentos, const QString& barco, const QString& origem) {
            for (const QJsonValue& v : movimentos) {
                QJsonObject m = v.toObject();
                if (reservas && origem != "principal") {
                    m.insert("barco_id", barco);
                    reservas->append(m);
                }
                const double valor = m.value("valor").toDouble();
                if (falhas && !centavosInteiros(valor))
                    *falhas << QStringLiteral("movimento %1 com valor fora de centavos: %2")
                                   .arg(m.value("id").toString())
                                   .arg(valor, 0, 'g', 17);
                const qint64 c = cents(valor);
                saldos[caixa(barco, origem)] += m.value("tipo").toString() == "entrada" ? c : -c;
                // Opposite sign to the balance, as this counts what went out. A payment of 50,00
                // taken back by an entrada of 50,00 leaves 0 for that payable.
                if (pagamentos && origem == "principal" &&
                    m.value("referencia_tipo").toString() == "conta_pagar")
                    (*pagamentos)[m.value("referencia_id").toString()] +=
                        m.value("tipo").toString() == "saida" ? c : -c;
            }
        };
        // A statement is read per boat: its rows do not name their boat.
        for (const QString& b : m_todosOsBarcos) {
            somar(todos("/caixa?barco_id=" + b), b, "principal");
            for (const QString& o : kReservas)
                somar(todos("/caixa?barco_id=" + b + "&origem=" + o), b, o);
        }
        return saldos;
    }

    // Fills the empty model from the service's lists. The order of the passes matters: main-box
    // movements are spread over m_pagar and m_receber, so both must be filled before. Calls to
    // visto along the way fix the order in which steps will pick the seeded records.
    void lerInicio() {
        for (const QJsonValue& v : ler("/barcos").json.toArray()) {
            m_todosOsBarcos << v.toObject().value("id").toString();
            if (v.toObject().value("ativo").toBool(true))
                m_barcos << v.toObject().value("id").toString();
        }
        m_caixas = caixasDoServico();
        const QJsonObject totais = ler("/financeiro/consolidado").object().value("totais").toObject();
        m_receitas = cents(totais.value("receitas").toDouble());
        // Spending is worked out from the result: receipts of 500,00 and a result of 120,00 mean
        // 380,00 spent. verificar later runs the same subtraction the other way round.
        m_despesas = m_receitas - cents(totais.value("resultado").toDouble());
        for (const QJsonValue& v : todos("/contas-pagar")) {
            const QJsonObject c = v.toObject();
            // Cash paid starts at 0 and is filled from the movements further down, since the row's
            // paid total may include cheques and credits.
            ContaModelo m{cents(c.value("valor").toDouble()), cents(c.value("valor_pago").toDouble()), 0,
                          c.value("barco_id").toString(), c.value("origem").toString() == "emprestimo"};
            m.fornecedor = c.value("fornecedor_id").toString();
            m_pagar.insert(c.value("id").toString(), m);
            for (const QJsonValue& p : c.value("pacotes").toArray())
                adotarPacote(p.toObject());
        }
        for (const QJsonValue& v : todos("/contas-receber")) {
            const QJsonObject c = v.toObject();
            // Rows with status credito are customer credits, not amounts to collect; the model
            // keeps only their sum, and verificar sets them apart in the same way.
            if (c.value("status").toString() == "credito") {
                m_creditosClientes += cents(c.value("valor").toDouble());
                continue;
            }
            visto(c.value("id").toString());
            m_receber.insert(c.value("id").toString(),
                             ReceberModelo{cents(c.value("valor").toDouble()),
                                           cents(c.value("valor_recebido").toDouble()), 0, 0,
                                           c.value("barco_id").toString()});
        }
        for (const QJsonValue& v : ler("/caixa-cheques").json.toArray())
            adotarItem(v.toObject(), "carteira");
        // What the seeded payments and receipts moved in the main boxes, which a reopening takes back.
        for (const QJsonValue& v : todos("/caixa")) {
            const QJsonObject m = v.toObject();
            const QString ref = m.value("referencia_id").toString();
            const qint64 c = cents(m.value("valor").toDouble());
            if (m.value("referencia_tipo").toString() == "conta_pagar" && m_pagar.contains(ref))
                m_pagar[ref].pagoEmDinheiro += m.value("tipo").toString() == "saida" ? c : -c;
            if (m.value("referencia_tipo").toString() == "conta_receber" && m_receber.contains(ref))
                m_receber[ref].dinheiro += m.value("tipo").toString() == "entrada" ? c : -c;
        }
        for (const QJsonValue& v : todos("/contas-receber")) {
            const QJsonObject c = v.toObject();
            // Without this figure, reopening a seeded receipt would leave its customer credit in
            // m_creditosClientes.
            if (m_receber.contains(c.value("id").toString()))
                m_receber[c.value("id").toString()].creditoGerado =
                    cents(c.value("credito_gerado").toDouble());
        }
        for (const QJsonValue& v : todos("/despesas")) {
            const QJsonObject d = v.toObject();
            // isNull is true only for a JSON null, so a row without the field at all would be
            // skipped too.
            if (!d.value("viagem_id").isNull())
                continue;
            visto(d.value("id").toString());
            despesas_avulsas_.insert(
                d.value("id").toString(),
                DespesaModelo{d.value("origem").toString(), d.value("barco_id").toString(),
                              d.value("status").toString(), d.value("conta_pagar_id").toString(),
                              cents(d.value("valor").toDouble())});
        }
    }

    // Takes an item with what the wallet list tells about it. The receivable and the originating
    // bundle matter later: reopening the receivable, or the payable the bundle paid, removes the
    // items that carry that id.
    void adotarItem(const QJsonObject& i, const QString& lugar) {
        ItemModelo m;
        m.valor = cents(i.value("valor").toDouble());
        m.barco = i.value("barco_id").toString();
        m.tipo = i.value("tipo").toString();
        m.lugar = lugar;
        m.contaReceber = i.value("conta_receber_id").toString();
        m.pacoteOrigem = i.value("origem_pacote_id").toString();
        m.fornecedor = i.value("fornecedor_id").toString();
        m_itens.insert(i.value("id").toString(), m);
        visto(i.value("id").toString());
    }

    // Takes over a seeded bundle and its items. They are stored without a supplier, so a credit
    // returned from it to the wallet is not offered by montarPacote, whose filter wants a
    // matching, non-empty supplier. A bundle counts as pending only when pago_em is an explicit
    // null.
    void adotarPacote(const QJsonObject& p) {
        PacoteModelo m;
        m.conta = p.value("conta_pagar_id").toString();
        m.complemento = cents(p.value("complemento_dinheiro").toDouble());
        m.pago = !p.value("pago_em").isNull();
        for (const char* k : {"cheques", "creditos"})
            for (const QJsonValue& v : p.value(QLatin1String(k)).toArray()) {
                const QJsonObject i = v.toObject();
                m.itens << i.value("id").toString();
                ItemModelo item;
                item.valor = cents(i.value("valor").toDouble());
                item.barco = p.value("barco_id").toString();
                item.tipo = QLatin1String(k) == QLatin1String("cheques") ? "cheque" : "credito_fornecedor";
                item.lugar = m.pago ? "usado" : "pacote";
                m_itens.insert(i.value("id").toString(), item);
                visto(i.value("id").toString());
            }
        m_pacotes.insert(p.value("id").toString(), m);
    }

    // The wallet items the service shows now that the model does not know, adopted: a receipt's cheques, a
    // bundle's excess credit.
    QStringList novosItensDaCarteira() {
        QStringList novos;
        for (const QJsonValue& v : ler("/caixa-cheques").json.toArray()) {
            const QString id = v.toObject().value("id").toString();
            if (!m_itens.contains(id)) {
                adotarItem(v.toObject(), "carteira");
                novos << id;
            }
        }
        return novos;
    }

    // ----- the steps -----

    // Ids are random: a step picks among records in the order the model first saw them, so a sequence
    // replays the same way on a fresh service.
    void visto(const QString& id) {
        if (m_chegada.contains(id))
            return;
        m_chegada.insert(id, int(m_chegada.size()));
        m_rotulos.insert(id, m_noInicio ? QStringLiteral("s%1").arg(m_chegada.size())
                                        : QStringLiteral("p%1.%2").arg(m_passoId).arg(m_novosNoPasso++));
    }
    // The record a step acts on among `ids`: the one its name pins, when there, else the one `a` picks.
    QString escolher(const Passo& p, const QStringList& ids) {
        if (ids.isEmpty())
            return {};
        QString id;
        if (!p.alvo.isEmpty())
            for (const QString& c : ids)
                if (m_rotulos.value(c) == p.alvo) {
                    id = c;
                    break;
                }
        if (id.isEmpty())
            id = ids[int(p.a % ids.size())];
        m_alvo = m_rotulos.value(id);
        return id;
    }
    // QMap iterates by key, and the keys are random ids, so the matches are sorted by arrival.
    // Returning a copy of the keys also lets callers remove entries from the same map while they
    // loop over the result.
    QStringList chavesOnde(const auto& mapa, const auto& filtro) const {
        QStringList out;
        for (auto it = mapa.cbegin(); it != mapa.cend(); ++it)
            if (filtro(it.key(), it.value()))
                out << it.key();
        std::sort(out.begin(), out.end(), [this](const QString& a, const QString& b) {
            return m_chegada.value(a) < m_chegada.value(b);
        });
        return out;
    }

    QJsonObject contaDoServico(const QString& id) {
        for (const QJsonValue& v : todos("/contas-pagar"))
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        return {};
    }
    QJsonObject receberDoServico(const QString& id) {
        for (const QJsonValue& v : todos("/contas-receber"))
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        return {};
    }

    bool ok(const Answer& a) { return a.status >= 200 && a.status < 300; }

    // Sends and keeps the call for a later resend.
    Answer escrever(const Envio& e) {
        const Answer a = enviar(e);
        m_ultimo = e;
        m_ultimaResposta = a;
        m_descricao += QStringLiteral(" -> %1").arg(a.status);
        if (a.status == 0 || a.status >= 500)
            m_falhaDoPasso = QStringLiteral("o serviço falhou (%1): %2").arg(a.status).arg(QString(a.body));
        return a;
    }

    // Clears the last step's failure, then hands over to the method for the type. A step that
    // finds nothing to act on returns without a write, and the check after it still runs, so a
    // sequence stays runnable when steps are removed.
    void passo(const Passo& p) {
        m_falhaDoPasso.clear();
        switch (p.tipo) {
        case CriarDespesa:
            return criarDespesa(p);
        case AprovarDespesa:
            return decidirDespesa(p, true);
        case RecusarDespesa:
            return decidirDespesa(p, false);
        case EditarDespesa:
            return editarDespesa(p);
        case ExcluirDespesa:
            return excluirDespesa(p);
        case AutorizarConta:
            return autorizar(p);
        case PagarValor:
            return pagarValor(p);
        case MontarPacote:
            return montarPacote(p);
        case PagarPacote:
            return pagarPacote(p);
        case ReabrirPagar:
            return reabrirPagar(p);
        case ExcluirPagar:
            return excluirPagar(p);
        case Receber:
            return receber(p);
        case ReabrirReceber:
            return reabrirReceber(p);
        case Compensar:
            return compensar(p);
        case Acerto:
            return acerto(p);
        case Transferencia:
            return transferencia(p);
        case Emprestimo:
            return emprestimo(p);
        case Repetir:
            return repetir();
        case PagarAoMesmoTempo:
            return pagarAoMesmoTempo(p);
        case ValorInvalido:
            return valorInvalido(p);
        case PagarContaDaReserva:
            return pagarContaDaReserva(p);
        case AprovarDuranteEdicao:
            return aprovarDuranteEdicao(p);
        case FecharManutencao:
            return fecharManutencao(p);
        default:
            m_descricao = "nada";
            return;
        }
    }

    // Gives at least one cent and at most teto: with centavos 1234567 and the default limit,
    // 1234567 % 500000 = 234567, plus 1 is 234568, or 2345,68.
    qint64 valorDoPasso(const Passo& p, qint64 teto = 500000) { return 1 + std::abs(p.centavos) % teto; }

    // Takes the source from a, the boat from b and the user from c. The model does not predict the
    // status: it stores the one the service answers, and verificar then checks that only
    // reserve-box spending waits. While an expense waits, the model books neither an outflow nor a
    // payable for it.
    void criarDespesa(const Passo& p) {
        const QString origem = kOrigens[int(p.a % kOrigens.size())];
        const QString barco = m_barcos[int(p.b % m_barcos.size())];
        const QString usuario = p.c % 2 ? "dono" : "financeiro";
        const qint64 v = valorDoPasso(p);
        m_descricao = QStringLiteral("despesa avulsa %1 de %2 por %3 no barco %4")
                          .arg(origem, brl(v), usuario)
                          .arg(m_barcos.indexOf(barco));
        const Answer a = escrever({usuario, "POST", "/despesas",
                                   QJsonObject{{"barco_id", barco},
                                               {"categoria", "Teste"},
                                               {"descricao", "Despesa do modelo"},
                                               {"valor", reais(v)},
                                               {"data", m_hoje},
                                               {"origem", origem}},
                                   novaChave()});
        if (!ok(a))
            return;
        const QJsonObject d = a.object();
        DespesaModelo m{origem, barco, d.value("status").toString(), d.value("conta_pagar_id").toString(), v};
        // An approved reserve-box expense leaves its box now, and that outflow pays its payable.
        const bool daReserva = m.status == "aprovada" && kReservas.contains(origem);
        // Sources outside the reserve boxes give an open payable, with pago at 0, for later steps
        // to authorise and pay.
        if (!m.conta.isEmpty())
            m_pagar.insert(m.conta, ContaModelo{v, daReserva ? v : 0, 0, barco, false});
        if (daReserva)
            m_caixas[caixa(barco, origem)] -= v;
        visto(d.value("id").toString());
        despesas_avulsas_.insert(d.value("id").toString(), m);
    }

    // The expense as the service lists it now: what an approver's screen shows.
    QJsonObject despesaDoServico(const QString& id) {
        for (const QJsonValue& v : todos("/despesas"))
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        return {};
    }

    // An approval names the expense as its screen listed it; the service books it at that amount.
    void aplicarAprovacao(DespesaModelo& d, const Answer& a) {
        d.status = a.object().value("status").toString();
        d.conta = a.object().value("conta_pagar_id").toString();
        m_pagar.insert(d.conta, ContaModelo{d.valor, d.valor, 0, d.barco, false});
        m_caixas[caixa(d.barco, d.origem)] -= d.valor;
    }

    // Reads the expense anew before deciding, because an approval carries the versao of the listed
    // row. A refusal changes only the status, as nothing was booked while the expense waited. The
    // call has no key, so repetir skips it.
    void decidirDespesa(const Passo& p, bool aprovar) {
        const QStringList pendentes = chavesOnde(
            despesas_avulsas_, [](const QString&, const DespesaModelo& d) { return d.status == "pendente"; });
        if (pendentes.isEmpty()) {
            m_descricao = "nenhuma despesa pendente";
            return;
        }
        const QString id = escolher(p, pendentes);
        DespesaModelo& d = despesas_avulsas_[id];
        m_descricao = QStringLiteral("%1 despesa pendente %2 de %3")
                          .arg(aprovar ? "aprovar" : "recusar", d.origem, brl(d.valor));
        const QJsonObject exibida = despesaDoServico(id);
        const Answer a = escrever({"dono",
                                   "POST",
                                   "/despesas/" + id + (aprovar ? "/aprovar" : "/recusar"),
                                   aprovar ? QJsonObject{{"versao", exibida.value("versao")}} : QJsonObject{},
                                   {}});
        // Nothing else changes the expense meanwhile: the decision on what is shown goes through.
        if (!ok(a)) {
            if (m_falhaDoPasso.isEmpty())
                m_falhaDoPasso = QStringLiteral("a decisão sobre a despesa pendente respondeu %1: %2")
                                     .arg(a.status)
                                     .arg(QString::fromUtf8(a.body));
            return;
        }
        if (!aprovar) {
            d.status = a.object().value("status").toString();
            return;
        }
        if (cents(a.object().value("valor").toDouble()) != cents(exibida.value("valor").toDouble()))
            m_falhaDoPasso = QStringLiteral("a aprovação foi registrada por %1; a tela mostrava %2")
                                 .arg(brl(cents(a.object().value("valor").toDouble())),
                                      brl(cents(exibida.value("valor").toDouble())));
        aplicarAprovacao(d, a);
    }

    QStringList avulsasVivas() {
        return chavesOnde(despesas_avulsas_,
                          [](const QString&, const DespesaModelo& d) { return d.status != "recusada"; });
    }

    // What an edit makes of the expense's status: a pending expense moved out of the boxes is booked; the
    // finance user, who may not approve cash-outs, sends an approved one back to wait when it would take
    // more of a box than was approved.
    static QString statusAposEdicao(const DespesaModelo& d, const QString& origem, qint64 v,
                                    const QString& usuario) {
        if (d.status == "pendente" && !kReservas.contains(origem))
            return "aprovada";
        if (usuario == "financeiro" && d.status == "aprovada" && kReservas.contains(origem) &&
            (origem != d.origem || v > d.valor))
            return "pendente";
        return d.status;
    }

    Envio envioDeEdicao(const QString& id, const DespesaModelo& d, const QString& origem, qint64 v,
                        const QString& usuario) {
        return {usuario,
                "PUT",
                "/despesas/" + id + "/manual",
                QJsonObject{{"barco_id", d.barco},
                            {"categoria", "Teste"},
                            {"descricao", "Despesa do modelo"},
                            {"valor", reais(v)},
                            {"data", m_hoje},
                            {"origem", origem}},
                {}};
    }

    // The boxes and the payable after an edit the service took: the expense's money moves with it (once a
    // maintenance closing counted it, by a correction in the open cycle: the same amounts).
    void aplicarEdicao(DespesaModelo& d, const QString& origem, qint64 v, const QString& status,
                       const Answer& a) {
        if (a.object().value("status").toString() != status)
            m_falhaDoPasso = QStringLiteral("a edição respondeu a despesa \"%1\", o modelo espera \"%2\"")
                                 .arg(a.object().value("status").toString(), status);
        const bool saia = d.status == "aprovada" && kReservas.contains(d.origem);
        const bool sai = status == "aprovada" && kReservas.contains(origem);
        if (saia)
            m_caixas[caixa(d.barco, d.origem)] += d.valor;
        if (sai)
            m_caixas[caixa(d.barco, origem)] -= v;
        const QString conta = a.object().value("conta_pagar_id").toString();
        if (status == "pendente" && d.status != "pendente") {
            if (!conta.isEmpty())
                m_falhaDoPasso = "a despesa voltou a aguardar aprovação com a conta " + conta.left(8);
            // The id must come from d, which still has the old one: a waiting expense is answered
            // without a payable.
            m_pagar.remove(d.conta);
        } else if (!conta.isEmpty() && !m_pagar.contains(conta)) {
            // A pending one moved out of the boxes gets its first payable.
            m_pagar.insert(conta, ContaModelo{v, sai ? v : 0, 0, d.barco, false});
            visto(conta);
        } else if (m_pagar.contains(conta)) {
            // The payable keeps its id and gets the new amount. Paid by a reserve box, it is paid
            // in full; moved out of one, it is open again at 0; otherwise what was already paid
            // for it stays.
            m_pagar[conta].valor = v;
            if (sai)
                m_pagar[conta].pago = v;
            else if (saia)
                m_pagar[conta].pago = 0;
        }
        d.conta = conta;
        d.origem = origem;
        d.valor = v;
        d.status = status;
    }

    // Now and then the edit changes the kind too: an expense that becomes or stops being a reserve-box one
    // moves its outflow, and its payable is paid by that outflow or open again. Half the edits are the
    // finance user's.
    void editarDespesa(const Passo& p) {
        const QStringList ids = avulsasVivas();
        if (ids.isEmpty())
            return;
        const QString id = escolher(p, ids);
        DespesaModelo& d = despesas_avulsas_[id];
        const qint64 v = valorDoPasso(p);
        const QString origem = p.b % 4 == 0 ? kOrigens[int(p.c % kOrigens.size())] : d.origem;
        const QString usuario = (p.b >> 3) % 2 ? "financeiro" : "dono";
        const QString status = statusAposEdicao(d, origem, v, usuario);
        m_descricao = QStringLiteral("editar despesa %1 (%2) de %3 para %4 %5 por %6")
                          .arg(d.origem, d.status, brl(d.valor), origem, brl(v), usuario);
        const Answer a = escrever(envioDeEdicao(id, d, origem, v, usuario));
        if (ok(a))
            aplicarEdicao(d, origem, v, status, a);
    }

    // The finance user changes a pending expense's amount while an approver approves it as the approvals
    // card showed it: the approval lands only at the amount shown. Either it comes first and books that
    // amount (the edit then sends the expense back to wait, or lowers it), or the edit comes first and the
    // approval is refused (409) with nothing booked.
    void aprovarDuranteEdicao(const Passo& p) {
        const QStringList pendentes = chavesOnde(
            despesas_avulsas_, [](const QString&, const DespesaModelo& d) { return d.status == "pendente"; });
        if (pendentes.isEmpty())
            return;
        const QString id = escolher(p, pendentes);
        DespesaModelo& d = despesas_avulsas_[id];
        const QJsonObject exibida = despesaDoServico(id);
        const qint64 mostrado = cents(exibida.value("valor").toDouble());
        // Two times in three the amount goes up by 1 to 900000 cents; otherwise it is halved, but
        // not below one cent. For 1 cent the half is 1 again, which changes nothing, and the step
        // ends.
        const qint64 v =
            p.b % 3 ? d.valor + 1 + std::abs(p.centavos) % 900000 : std::max<qint64>(1, d.valor / 2);
        if (v == d.valor)
            return;
        const Envio edicao = envioDeEdicao(id, d, d.origem, v, "financeiro");
        const Envio aprovacao{"dono", "POST", "/despesas/" + id + "/aprovar",
                              QJsonObject{{"versao", exibida.value("versao")}}, novaChave()};
        // Signing both users in here fills the token map before the two threads read it.
        token("dono");
        token("financeiro");
        Answer r[2];
        std::thread t1([&] { r[0] = enviar(edicao); });
        std::thread t2([&] { r[1] = enviar(aprovacao); });
        t1.join();
        t2.join();
        m_descricao =
            QStringLiteral("aprovar a despesa pendente %1 de %2 enquanto o financeiro a muda para %3 -> "
                           "edição %4, aprovação %5")
                .arg(d.origem, brl(mostrado), brl(v))
                .arg(r[0].status)
                .arg(r[1].status);
        for (const Answer& a : r)
            if (a.status == 0 || a.status >= 500)
                m_falhaDoPasso =
                    QStringLiteral("o serviço falhou (%1): %2").arg(a.status).arg(QString(a.body));
        // The approval is applied first because both calls can succeed only in that order. d then
        // reads aprovada, and statusAposEdicao, called afterwards on the updated d, gives pendente
        // for a raise and aprovada for a cut. When the approval was refused, d is still pendente
        // and the edit leaves it so.
        if (ok(r[1])) {
            if (cents(r[1].object().value("valor").toDouble()) != mostrado)
                m_falhaDoPasso = QStringLiteral("a aprovação foi registrada por %1; a tela mostrava %2")
                                     .arg(brl(cents(r[1].object().value("valor").toDouble())), brl(mostrado));
            aplicarAprovacao(d, r[1]);
        } else if (r[1].status != 409 || r[1].object().value("error").toString() != "despesa_alterada") {
            // Only the refusal for a changed expense is accepted; any other status, or a 409 for
            // another reason, fails the step.
            m_falhaDoPasso =
                QStringLiteral("a aprovação respondeu %1: %2").arg(r[1].status).arg(QString(r[1].body));
        }
        if (ok(r[0]))
            aplicarEdicao(d, d.origem, v, statusAposEdicao(d, d.origem, v, "financeiro"), r[0]);
        else if (m_falhaDoPasso.isEmpty())
            m_falhaDoPasso =
                QStringLiteral("a edição respondeu %1: %2").arg(r[0].status).arg(QString(r[0].body));
    }

    // Takes any boat-level expense, refused ones included. When the service agrees, the payable
    // goes with it, and only an approved reserve-box expense gives money back, since no other had
    // taken any out of a reserve box. A refusal by the service leaves the model as it was.
    void excluirDespesa(const Passo& p) {
        const QStringList ids =
            chavesOnde(despesas_avulsas_, [](const QString&, const DespesaModelo&) { return true; });
        if (ids.isEmpty())
            return;
        const QString id = escolher(p, ids);
        const DespesaModelo d = despesas_avulsas_.value(id);
        m_descricao = QStringLiteral("excluir despesa %1 (%2) de %3").arg(d.origem, d.status, brl(d.valor));
        const Answer a = escrever({"dono", "DELETE", "/despesas/" + id + "/manual", {}, {}, false});
        if (!ok(a))
            return;
        if (!d.conta.isEmpty())
            m_pagar.remove(d.conta);
        if (d.status == "aprovada" && kReservas.contains(d.origem))
            m_caixas[caixa(d.barco, d.origem)] += d.valor;
        despesas_avulsas_.remove(id);
    }

    // Filters on the service's rows, because the model does not keep a payable's status. The id is
    // empty when nothing matches. Callers that go on to index m_pagar check first that it knows
    // the id, as operator[] would otherwise add an empty payable.
    QString contaEscolhida(const Passo& p, const std::function<bool(const QJsonObject&)>& filtro) {
        QStringList ids;
        for (const QJsonValue& v : todos("/contas-pagar"))
            if (filtro(v.toObject()))
                ids << v.toObject().value("id").toString();
        return escolher(p, ids);
    }

    // A pending bundle decides how a payable can be paid: pagarValor and pagarAoMesmoTempo leave
    // such payables out, while pagarPacote looks for one.
    static bool pacotePendente(const QJsonObject& c) {
        for (const QJsonValue& v : c.value("pacotes").toArray())
            if (v.toObject().value("pago_em").isNull())
                return true;
        return false;
    }

    // Two writes, and only the second has to succeed: a refused request ends the step quietly. The
    // payable is read again after the request so that the versao sent is the current one. The
    // model has nothing to book, as authorising moves no money.
    void autorizar(const Passo& p) {
        const QString id = contaEscolhida(p, [](const QJsonObject& c) {
            return c.value("status").toString() == "aberta" || c.value("status").toString() == "vencida";
        });
        if (id.isEmpty())
            return;
        m_descricao = "autorizar conta " + id.left(8);
        if (!ok(escrever({"dono", "POST", "/contas-pagar/" + id + "/solicitar-autorizacao", {}, {}})))
            return;
        // As the approvals card shows it now.
        const Answer a = escrever({"dono",
                                   "POST",
                                   "/contas-pagar/" + id + "/autorizar-pagamento",
                                   QJsonObject{{"versao", contaDoServico(id).value("versao")}},
                                   {}});
        if (!ok(a) && m_falhaDoPasso.isEmpty())
            m_falhaDoPasso =
                QStringLiteral("a autorização da conta respondeu %1: %2").arg(a.status).arg(QString(a.body));
    }

    // Makes a new key on each call, so two payments built for the same payable are separate ones.
    // To test a repeat, the same Envio is sent twice.
    Envio envioDePagamento(const QString& id, qint64 v) {
        return {"dono", "POST", "/contas-pagar/" + id + "/pagar",
                QJsonObject{{"data_pagamento", m_hoje}, {"valor", reais(v)}}, novaChave()};
    }

    // Cash leaving the main box for a payable touches four figures, which verificar checks or a
    // reopening needs. A loan's repayment skips m_despesas, mirroring emprestimo, which does not
    // count the loan as income.
    void aplicarPagamento(const QString& id, qint64 v) {
        ContaModelo& c = m_pagar[id];
        c.pago += v;
        c.pagoEmDinheiro += v;
        m_caixas[caixa(c.barco, "principal")] -= v;
        if (!c.emprestimo)
            m_despesas += v;
    }

    void pagarValor(const Passo& p) {
        const QString id = contaEscolhida(p, [](const QJsonObject& c) {
            return c.value("status").toString() == "autorizada" && !pacotePendente(c);
        });
        if (id.isEmpty() || !m_pagar.contains(id))
            return;
        const ContaModelo& c = m_pagar[id];
        const qint64 saldo = c.valor - c.pago;
        // One time in three the whole balance, otherwise 1 cent up to the balance: with 10000 open
        // and centavos 123456, 123456 % 10000 = 3456, plus 1 is 34,57. The max keeps the modulo
        // from dividing by 0 when nothing is open.
        qint64 v = p.b % 3 == 0 ? saldo : 1 + std::abs(p.centavos) % std::max<qint64>(saldo, 1);
        // Overrides the amount when c is a multiple of 9. Should the service accept it, the
        // payment is booked like any other, and the check of paid against amount in verificar
        // reports it.
        if (p.c % 9 == 0)
            v = saldo + 1 + p.c % 500; // over the balance: refused
        m_descricao = QStringLiteral("pagar %1 da conta %2 (saldo %3)").arg(brl(v), id.left(8), brl(saldo));
        const Answer a = escrever(envioDePagamento(id, v));
        if (ok(a))
            aplicarPagamento(id, v);
        else if (a.status != 422 && a.status != 409)
            m_falhaDoPasso = QStringLiteral("pagamento respondido %1").arg(a.status);
    }

    // Picks wallet items of the payable's boat and, when c is odd, adds 1 to 100000 cents in cash;
    // with neither there is no call. Nothing is paid yet: the items only move from carteira to
    // pacote, and boxes and payable change in pagarPacote.
    void montarPacote(const Passo& p) {
        const QString id = contaEscolhida(p, [](const QJsonObject& c) {
            return c.value("status").toString() != "paga" && !pacotePendente(c);
        });
        if (id.isEmpty() || !m_pagar.contains(id))
            return;
        const QString barco = m_pagar[id].barco;
        const QString fornecedor = m_pagar[id].fornecedor;
        QJsonArray cheques, creditos;
        QStringList usados;
        int bit = 0;
        // A supplier's credit pays only that supplier's payables.
        for (const QString& id : chavesOnde(m_itens, [&](const QString&, const ItemModelo& i) {
                 return i.lugar == "carteira" && i.barco == barco &&
                        (i.tipo == "cheque" || (!fornecedor.isEmpty() && i.fornecedor == fornecedor));
             })) {
            if (p.b & (1u << (bit++ % 32))) {
                (m_itens[id].tipo == "cheque" ? cheques : creditos).append(id);
                usados << id;
            }
        }
        const qint64 complemento = p.c % 2 ? valorDoPasso(p, 100000) : 0;
        if (usados.isEmpty() && complemento == 0)
            return;
        m_descricao = QStringLiteral("montar pacote de %1 itens e %2 em dinheiro para a conta %3")
                          .arg(usados.size())
                          .arg(brl(complemento), id.left(8));
        const Answer a = escrever({"dono", "POST", "/contas-pagar/pacotes-cheque",
                                   QJsonObject{{"conta_pagar_id", id},
                                               {"cheque_ids", cheques},
                                               {"credito_ids", creditos},
                                               {"complemento_dinheiro", reais(complemento)}},
                                   novaChave()});
        if (!ok(a))
            return;
        PacoteModelo m{id, usados, complemento, false};
        for (const QString& i : usados)
            m_itens[i].lugar = "pacote";
        m_pacotes.insert(a.object().value("id").toString(), m);
    }

    // The call carries no amount, because the bundle fixes it. Example with 100,00 open, a cheque
    // of 80,00 and 50,00 in cash: the bundle is worth 130,00, the payable gets 100,00, the main
    // box loses 50,00, and the 30,00 left over must appear in the wallet as one new credit.
    void pagarPacote(const Passo& p) {
        const QString id = contaEscolhida(p, [](const QJsonObject& c) {
            return c.value("status").toString() == "autorizada" && pacotePendente(c);
        });
        if (id.isEmpty() || !m_pagar.contains(id))
            return;
        m_descricao = "pagar com o pacote a conta " + id.left(8);
        const Answer a = escrever({"dono", "POST", "/contas-pagar/" + id + "/pagar",
                                   QJsonObject{{"data_pagamento", m_hoje}}, novaChave()});
        if (!ok(a))
            return;
        ContaModelo& c = m_pagar[id];
        for (auto it = m_pacotes.begin(); it != m_pacotes.end(); ++it) {
            if (it->conta != id || it->pago)
                continue;
            it->pago = true;
            qint64 total = it->complemento;
            for (const QString& i : it->itens) {
                m_itens[i].lugar = "usado";
                total += m_itens[i].valor;
            }
            // Taken before pago changes, as the excess test further down needs the balance the
            // bundle met.
            const qint64 saldo = std::max<qint64>(0, c.valor - c.pago);
            c.pago += std::min(total, saldo);
            c.pagoEmDinheiro += it->complemento;
            m_caixas[caixa(c.barco, "principal")] -= it->complemento;
            if (!c.emprestimo)
                m_despesas += it->complemento;
            if (total > saldo) {
                // Adopting the new credit here also stores its originating bundle, which
                // reabrirPagar uses to remove it again.
                const QStringList novos = novosItensDaCarteira();
                qint64 credito = 0;
                for (const QString& n : novos)
                    credito += m_itens[n].valor;
                if (novos.size() != 1 || credito != total - saldo)
                    m_falhaDoPasso = QStringLiteral("o excedente de %1 do pacote deveria virar um crédito na "
                                                    "carteira; apareceram %2 itens somando %3")
                                         .arg(brl(total - saldo))
                                         .arg(novos.size())
                                         .arg(brl(credito));
            }
        }
    }

    // Undoes all payments of the payable at once, by value and by bundle. The main box gets back
    // only pagoEmDinheiro; cheques and credits return to the wallet as items. In the example of
    // pagarPacote that is 50,00 to the box, the cheque of 80,00 to the wallet, and the credit of
    // 30,00 gone.
    void reabrirPagar(const Passo& p) {
        const QString id = contaEscolhida(p, [](const QJsonObject& c) {
            return c.value("valor_pago").toDouble() > 0 || !c.value("pacotes").toArray().isEmpty();
        });
        if (id.isEmpty() || !m_pagar.contains(id))
            return;
        m_descricao = "reabrir a conta " + id.left(8);
        const Answer a = escrever({"dono", "POST", "/contas-pagar/" + id + "/reabrir", {}, {}});
        if (!ok(a))
            return;
        ContaModelo& c = m_pagar[id];
        m_caixas[caixa(c.barco, "principal")] += c.pagoEmDinheiro;
        if (!c.emprestimo)
            m_despesas -= c.pagoEmDinheiro;
        c.pago = 0;
        c.pagoEmDinheiro = 0;
        // No increment in the loop header: erase returns the next bundle, and only the skipped
        // ones advance by hand. A bundle still pending is dissolved as well.
        for (auto it = m_pacotes.begin(); it != m_pacotes.end();) {
            if (it->conta != id) {
                ++it;
                continue;
            }
            for (const QString& i : it->itens)
                m_itens[i].lugar = "carteira";
            const QString pacote = it.key();
            for (const QString& credito : chavesOnde(
                     m_itens, [&](const QString&, const ItemModelo& i) { return i.pacoteOrigem == pacote; }))
                m_itens.remove(credito);
            it = m_pacotes.erase(it);
        }
    }

    // Tries any payable, as admin, even those that belong to an expense. For these the service
    // must answer 409 with a message that sends the user to the expense; anything else fails the
    // step. For the others a refusal is accepted and the model is left alone.
    void excluirPagar(const Passo& p) {
        const QString id = contaEscolhida(p, [](const QJsonObject&) { return true; });
        if (id.isEmpty())
            return;
        m_descricao = "excluir a conta " + id.left(8);
        const Answer a = escrever({"admin", "DELETE", "/contas-pagar/" + id, {}, {}, false});
        // A payable that records an expense goes only with its expense.
        bool daDespesa = false;
        for (const DespesaModelo& d : std::as_const(despesas_avulsas_))
            daDespesa = daDespesa || d.conta == id;
        if (daDespesa) {
            if (a.status != 409 || !a.object().value("message").toString().contains("exclua a despesa"))
                m_falhaDoPasso = QStringLiteral("a conta %1 de uma despesa foi excluída sozinha (%2)")
                                     .arg(id.left(8))
                                     .arg(a.status);
            return;
        }
        if (ok(a))
            m_pagar.remove(id);
    }

    // Returns the call and, through the last three parameters, the split the model will book.
    // Example with 10000 open, b = 5 and c = 7: alvo is 10000 + 1 + 7 = 10008, cash 10008 / 3 =
    // 3336, cheque 10008 / 4 = 2502, and PIX the remaining 4170. PIX takes the rest, so integer
    // division loses no cent.
    Envio envioDeRecebimento(const QString& id, const Passo& p, qint64 saldo, qint64& dinheiro, qint64& pix,
                             qint64& cheque) {
        // Split against the open amount: short of it, on it, or beyond it (a customer credit).
        const qint64 alvo = p.b % 3 == 0   ? saldo
                            : p.b % 3 == 1 ? std::max<qint64>(1, saldo / 2)
                                           : saldo + 1 + p.c % 5000;
        dinheiro = p.c % 2 ? alvo / 3 : 0;
        cheque = p.c % 3 ? alvo / 4 : 0;
        pix = alvo - dinheiro - cheque;
        QJsonArray partes;
        if (dinheiro > 0)
            partes.append(QJsonObject{{"forma_pagamento", "Dinheiro"}, {"valor", reais(dinheiro)}});
        if (pix > 0)
            partes.append(QJsonObject{{"forma_pagamento", "PIX"}, {"valor", reais(pix)}});
        if (cheque > 0)
            partes.append(QJsonObject{{"forma_pagamento", "CH"},
                                      {"valor", reais(cheque)},
                                      {"numero_cheque", QString::number(900000 + ++m_chaves)},
                                      {"vencimento_cheque", m_hoje}});
        return {"dono", "POST", "/contas-receber/" + id + "/receber",
                QJsonObject{{"pagamentos", partes}, {"forma_pagamento", "Dinheiro"}}, novaChave()};
    }

    // Booked from the split, not from the answer. With 100,00 open and 100,08 received, recebido
    // stops at 100,00 and 0,08 becomes customer credit. Only cash and PIX enter the box and the
    // income; a cheque goes to the wallet and waits for compensar.
    void aplicarRecebimento(const QString& id, qint64 dinheiro, qint64 pix, qint64 cheque) {
        ReceberModelo& r = m_receber[id];
        // Must be read before recebido changes, or the excess would come out wrong.
        const qint64 saldo = r.valor - r.recebido;
        const qint64 total = dinheiro + pix + cheque;
        r.recebido = std::min(r.valor, r.recebido + total);
        r.dinheiro += dinheiro + pix;
        m_caixas[caixa(r.barco, "principal")] += dinheiro + pix;
        m_receitas += dinheiro + pix;
        if (total > saldo) {
            r.creditoGerado += total - saldo;
            m_creditosClientes += total - saldo;
        }
        if (cheque > 0) {
            const QStringList novos = novosItensDaCarteira();
            if (novos.size() != 1 || m_itens[novos.first()].valor != cheque)
                m_falhaDoPasso =
                    QStringLiteral("o cheque de %1 deveria entrar uma vez na carteira; entraram %2 itens")
                        .arg(brl(cheque))
                        .arg(novos.size());
        }
    }

    void receber(const Passo& p) {
        QStringList ids;
        for (const QJsonValue& v : todos("/contas-receber")) {
            const QString s = v.toObject().value("status").toString();
            if ((s == "aberta" || s == "vencida" || s == "parcial") &&
                v.toObject().value("valor").toDouble() > 0)
                ids << v.toObject().value("id").toString();
        }
        if (ids.isEmpty())
            return;
        const QString id = escolher(p, ids);
        if (!m_receber.contains(id))
            return;
        const ReceberModelo& r = m_receber[id];
        qint64 dinheiro = 0, pix = 0, cheque = 0;
        const Envio e = envioDeRecebimento(id, p, r.valor - r.recebido, dinheiro, pix, cheque);
        m_descricao = QStringLiteral("receber da conta %1 (saldo %2): dinheiro %3, PIX %4, cheque %5")
                          .arg(id.left(8), brl(r.valor - r.recebido), brl(dinheiro), brl(pix), brl(cheque));
        if (ok(escrever(e)))
            aplicarRecebimento(id, dinheiro, pix, cheque);
    }

    // Takes back what was received: cash and PIX from the box and the income, the excess from the
    // customer credits, and the cheques from the wallet, found by the receivable's id. The
    // candidates come from the model, which knows recebido.
    void reabrirReceber(const Passo& p) {
        const QStringList ids =
            chavesOnde(m_receber, [](const QString&, const ReceberModelo& r) { return r.recebido > 0; });
        if (ids.isEmpty())
            return;
        const QString id = escolher(p, ids);
        m_descricao = "estornar a conta a receber " + id.left(8);
        const Answer a = escrever({"dono", "POST", "/contas-receber/" + id + "/reabrir", {}, {}});
        if (!ok(a))
            return;
        ReceberModelo& r = m_receber[id];
        m_caixas[caixa(r.barco, "principal")] -= r.dinheiro;
        m_receitas -= r.dinheiro;
        m_creditosClientes -= r.creditoGerado;
        r.recebido = 0;
        r.dinheiro = 0;
        r.creditoGerado = 0;
        for (const QString& i : chavesOnde(
                 m_itens, [&](const QString&, const ItemModelo& item) { return item.contaReceber == id; }))
            m_itens.remove(i);
    }

    // This is the moment a cheque becomes money: box and income rise by its amount, which the
    // receipt had left out. The item stays in m_itens as compensado, so that verificar can insist
    // that the service shows it nowhere.
    void compensar(const Passo& p) {
        const QStringList ids = chavesOnde(m_itens, [](const QString&, const ItemModelo& i) {
            return i.tipo == "cheque" && i.lugar == "carteira";
        });
        if (ids.isEmpty())
            return;
        const QString id = escolher(p, ids);
        ItemModelo& i = m_itens[id];
        m_descricao = QStringLiteral("compensar cheque de %1").arg(brl(i.valor));
        if (!ok(escrever({"dono", "POST", "/caixa-cheques/" + id + "/compensar", {}, {}})))
            return;
        i.lugar = "compensado";
        m_caixas[caixa(i.barco, "principal")] += i.valor;
        m_receitas += i.valor;
    }

    // An adjustment changes the box and nothing else. Were the service to count it as income or
    // spending, the totals in verificar would no longer match.
    void acerto(const Passo& p) {
        const QString barco = m_barcos[int(p.b % m_barcos.size())];
        const bool entrada = p.c % 2;
        const qint64 v = valorDoPasso(p);
        m_descricao = QStringLiteral("acerto de caixa (%1) de %2").arg(entrada ? "entrada" : "saida", brl(v));
        if (ok(escrever({"dono", "POST", "/caixa/acertos",
                         QJsonObject{{"barco_id", barco},
                                     {"tipo", entrada ? "entrada" : "saida"},
                                     {"valor", reais(v)},
                                     {"justificativa", "Conferência"}},
                         novaChave()})))
            m_caixas[caixa(barco, "principal")] += entrada ? v : -v;
    }

    void transferencia(const Passo& p) {
        if (m_barcos.size() < 2)
            return;
        const int o = int(p.b % m_barcos.size());
        // Gives a boat other than o, since the offset runs from 1 to size - 1. With three boats, o
        // = 2 and c = 5: 5 % 2 = 1, and (2 + 1 + 1) % 3 = 1. The early return above keeps size - 1
        // from being 0.
        const int d = (o + 1 + int(p.c % (m_barcos.size() - 1))) % m_barcos.size();
        const qint64 v = valorDoPasso(p);
        m_descricao = QStringLiteral("transferir %1 do barco %2 ao %3").arg(brl(v)).arg(o).arg(d);
        if (ok(escrever({"dono", "POST", "/caixa/transferencias",
                         QJsonObject{{"barco_origem_id", m_barcos[o]},
                                     {"barco_destino_id", m_barcos[d]},
                                     {"valor", reais(v)},
                                     {"justificativa", "Reforço"}},
                         novaChave()}))) {
            m_caixas[caixa(m_barcos[o], "principal")] -= v;
            m_caixas[caixa(m_barcos[d], "principal")] += v;
        }
    }

    // A loan is cash in the box against a new payable, not income. The payable is marked as a
    // loan, so paying it later does not count as spending either.
    void emprestimo(const Passo& p) {
        const QString barco = m_barcos[int(p.b % m_barcos.size())];
        const qint64 v = valorDoPasso(p, 1000000);
        m_descricao = QStringLiteral("empréstimo de %1").arg(brl(v));
        const Answer a =
            escrever({"dono", "POST", "/caixa/emprestimos",
                      QJsonObject{{"barco_id", barco},
                                  {"valor", reais(v)},
                                  {"vencimento", companyToday().addDays(30).toString(Qt::ISODate)},
                                  {"descricao", "Banco"}},
                      novaChave()});
        if (!ok(a))
            return;
        m_caixas[caixa(barco, "principal")] += v;
        m_pagar.insert(a.object().value("conta_pagar_id").toString(), ContaModelo{v, 0, 0, barco, true});
    }

    // The last write again with its key: the first answer comes back and nothing is booked twice.
    void repetir() {
        if (!m_ultimo || m_ultimo->chave.isEmpty())
            return;
        m_descricao = QStringLiteral("reenviar %1 %2 com a mesma chave")
                          .arg(QString::fromStdString(m_ultimo->metodo), m_ultimo->caminho);
        const Answer primeira = *m_ultimaResposta;
        const Answer a = enviar(*m_ultimo);
        m_descricao += QStringLiteral(" -> %1").arg(a.status);
        // Status and body must both be identical. A first answer that was a refusal sets no
        // expectation.
        if (ok(primeira) && (a.status != primeira.status || a.body != primeira.body))
            m_falhaDoPasso =
                QStringLiteral("o reenvio com a mesma chave respondeu %1 em vez da primeira resposta (%2)")
                    .arg(a.status)
                    .arg(primeira.status);
    }

    // Two people pay one payable in full at the same moment (each its own key), and one of them also sends
    // its call twice at once: the balance leaves once, and a refusal says the payable is already paid.
    void pagarAoMesmoTempo(const Passo& p) {
        const QString id = contaEscolhida(p, [](const QJsonObject& c) {
            return c.value("status").toString() == "autorizada" && !pacotePendente(c);
        });
        if (id.isEmpty() || !m_pagar.contains(id))
            return;
        const qint64 saldo = m_pagar[id].valor - m_pagar[id].pago;
        const Envio um = envioDePagamento(id, saldo);
        const Envio outro = envioDePagamento(id, saldo);
        token("dono");
        Answer r[3];
        std::thread t1([&] { r[0] = enviar(um); });
        std::thread t2([&] { r[1] = enviar(outro); });
        std::thread t3([&] { r[2] = enviar(um); });
        t1.join();
        t2.join();
        t3.join();
        m_descricao = QStringLiteral("pagar %1 da conta %2 por dois ao mesmo tempo -> %3, %4, %5")
                          .arg(brl(saldo), id.left(8))
                          .arg(r[0].status)
                          .arg(r[1].status)
                          .arg(r[2].status);
        // r[0] and r[2] carry the same key, so success of either or both is one payment. If outro
        // were accepted too, the model would book the balance a second time, and verificar would
        // report the payable.
        const bool umPagou = ok(r[0]) || ok(r[2]);
        if (umPagou)
            aplicarPagamento(id, saldo);
        if (ok(r[1]))
            aplicarPagamento(id, saldo);
        for (const Answer& a : {r[0], r[1], r[2]})
            if (a.status == 409 && a.object().value("message").toString().contains("autorizado"))
                m_falhaDoPasso = "um pagamento recusado diz que a conta não foi autorizada, mas ela foi: " +
                                 a.object().value("message").toString();
    }

    // A payable its reserve box already paid is never paid again from the main box, however the screens would
    // try: by value, by a bundle with cash, reopened, or sent through authorisation. Each is refused and
    // nothing changes (checked by the invariants).
    void pagarContaDaReserva(const Passo& p) {
        const QString id = contaEscolhida(
            p, [](const QJsonObject& c) { return kReservas.contains(c.value("origem").toString()); });
        if (id.isEmpty() || !m_pagar.contains(id))
            return;
        const qint64 valor = m_pagar[id].valor;
        std::vector<Envio> envios;
        switch (p.b % 4) {
        case 0:
            m_descricao = "pagar pelo caixa a conta da reserva " + id.left(8);
            envios.push_back(envioDePagamento(id, valor));
            break;
        case 1:
            m_descricao = "montar pacote com dinheiro para a conta da reserva " + id.left(8);
            envios.push_back({"dono", "POST", "/contas-pagar/pacotes-cheque",
                              QJsonObject{{"conta_pagar_id", id}, {"complemento_dinheiro", reais(valor)}},
                              novaChave()});
            break;
        case 2:
            m_descricao = "reabrir a conta da reserva " + id.left(8);
            envios.push_back({"dono", "POST", "/contas-pagar/" + id + "/reabrir", {}, {}});
            break;
        // Sends request, authorisation and payment in order and carries on after a refusal, so
        // that the later calls are tried as well.
        default:
            m_descricao = "pedir e dar autorização à conta da reserva " + id.left(8);
            envios.push_back({"dono", "POST", "/contas-pagar/" + id + "/solicitar-autorizacao", {}, {}});
            envios.push_back({"dono", "POST", "/contas-pagar/" + id + "/autorizar-pagamento", {}, {}});
            envios.push_back(envioDePagamento(id, valor));
        }
        for (const Envio& e : envios) {
            const Answer a = escrever(e);
            if (ok(a))
                m_falhaDoPasso =
                    QStringLiteral("%1 foi aceito (%2) para uma conta que a caixa de reserva já pagou")
                        .arg(e.caminho)
                        .arg(a.status);
            else if (a.status != 409 && a.status != 422 && m_falhaDoPasso.isEmpty())
                m_falhaDoPasso =
                    QStringLiteral("%1 respondeu %2, não 409 ou 422").arg(e.caminho).arg(a.status);
        }
    }

    // An administrator closes the boat's maintenance year on the cycle's balance as the dashboard works it
    // out (its default shares): once, the next time 409. The closing moves no money; the movements it counts
    // stay as they are from then on, and a later change of a counted expense is corrected in the open cycle.
    void fecharManutencao(const Passo& p) {
        const QString barco = m_barcos[int(p.b % m_barcos.size())];
        const int ano = QDate::fromString(m_hoje, Qt::ISODate).year();
        QList<ManutencaoFechamentoPersistido> fechamentos;
        for (const QJsonValue& v : ler("/acertos/manutencao/?barco_id=" + barco).json.toArray())
            fechamentos << ManutencaoFechamentoPersistido::fromJson(v.toObject());
        // Decided from the list read before the call: a closing of this year for the boat makes
        // 409 the only right answer, otherwise 201.
        const bool jaFechado =
            std::any_of(fechamentos.begin(), fechamentos.end(),
                        [ano](const ManutencaoFechamentoPersistido& f) { return f.ano == ano; });
        const Answer registro = ler("/ajustes/caixa-reservas?barco_id=" + barco);
        QList<CaixaReservaItem> caixas;
        for (const QJsonValue& v :
             registro.json.isArray() ? registro.json.toArray() : registro.object().value("items").toArray())
            caixas << CaixaReservaItem::fromJson(v.toObject());
        QList<MovimentoCaixa> movimentos;
        for (const QJsonValue& v : todos("/caixa?barco_id=" + barco + "&origem=caixa_manutencao"))
            movimentos << MovimentoCaixa::fromJson(v.toObject());
        const double saldo =
            saldoManutencaoCicloSemFechamento(fechamentos, caixas, movimentos, ano).aoCentavo().valor();
        const QJsonObject corpo =
            QJsonDocument::fromJson(manutencaoFechamentoBody(
                                        barco, manutencaoPdfDataPainel("Barco", saldo, std::nullopt, {}, ano))
                                        .toJson())
                .object();
        m_descricao = QStringLiteral("fechar a manutenção de %1 do barco %2 com %3")
                          .arg(ano)
                          .arg(m_barcos.indexOf(barco))
                          .arg(brl(cents(saldo)));
        const Answer a = escrever({"dono", "POST", "/acertos/manutencao/fechar", corpo, novaChave()});
        if (a.status != (jaFechado ? 409 : 201) && m_falhaDoPasso.isEmpty())
            m_falhaDoPasso =
                QStringLiteral("o fechamento respondeu %1: %2").arg(a.status).arg(QString(a.body));
        m_fechouAgora = ok(a);
    }

    // An amount the ledger cannot hold: refused with 422, and nothing changes (checked by the invariants).
    void valorInvalido(const Passo& p) {
        const double ruins[] = {1e308, 1e-9, 0.001, -5, 12.345, 1e12};
        const double v = ruins[p.b % 6];
        const QString barco = m_barcos[int(p.a % m_barcos.size())];
        Envio e;
        switch (p.c % 3) {
        case 0:
            e = {"dono", "POST", "/caixa/acertos",
                 QJsonObject{{"barco_id", barco}, {"tipo", "entrada"}, {"valor", v}, {"justificativa", "x"}},
                 novaChave()};
            break;
        case 1:
            e = {"dono", "POST", "/despesas",
                 QJsonObject{{"barco_id", barco},
                             {"categoria", "Teste"},
                             {"valor", v},
                             {"data", m_hoje},
                             {"origem", "caixa_manutencao"}},
                 novaChave()};
            break;
        default:
            e = {"dono", "POST", "/caixa/emprestimos",
                 QJsonObject{
                     {"barco_id", barco}, {"valor", v}, {"vencimento", m_hoje}, {"descricao", "Banco"}},
                 novaChave()};
        }
        m_descricao = QStringLiteral("enviar o valor %1 a %2").arg(v, 0, 'g', 17).arg(e.caminho);
        const Answer a = enviar(e);
        m_descricao += QStringLiteral(" -> %1").arg(a.status);
        if (a.status != 422)
            m_falhaDoPasso =
                QStringLiteral("o valor %1 foi respondido com %2, não 422").arg(v, 0, 'g', 17).arg(a.status);
    }

    // ----- the invariants -----

    QString verificar() {
        QStringList f;
        const QJsonArray pagar = todos("/contas-pagar");
        const QJsonArray receber = todos("/contas-receber");
        const QJsonArray carteira = ler("/caixa-cheques").json.toArray();
        const QJsonObject consolidado = ler("/financeiro/consolidado").object();
        // A field that is missing is passed over; only one that is present has to hold whole
        // cents.
        auto centavos = [&](const QJsonObject& o, std::initializer_list<const char*> chaves,
                            const QString& onde) {
            for (const char* k : chaves)
                if (o.contains(QLatin1String(k)) && !centavosInteiros(o.value(QLatin1String(k)).toDouble()))
                    f << QStringLiteral("%1: \"%2\" = %3 não é um número inteiro de centavos")
                             .arg(onde, QLatin1String(k))
                             .arg(o.value(QLatin1String(k)).toDouble(), 0, 'g', 17);
        };

        // Every record gets its name from the step that made it (the seed's, before any step).
        for (const QJsonArray* lista : {&pagar, &receber, &carteira})
            for (const QJsonValue& v : *lista)
                visto(v.toObject().value("id").toString());
        const QJsonArray despesas = todos("/despesas");
        for (const QJsonValue& v : despesas)
            visto(v.toObject().value("id").toString());

        // Each box: its movements add up to its opening balance and what the model booked since.
        QMap<QString, qint64> pagamentos;
        QList<QJsonObject> reservas;
        const QMap<QString, qint64> caixas = caixasDoServico(&f, &pagamentos, &reservas);
        // Keys from both sides, so a box only the service has, or only the model has, is compared
        // too, with 0 for the missing side.
        QSet<QString> todas(m_caixas.keyBegin(), m_caixas.keyEnd());
        for (auto it = caixas.cbegin(); it != caixas.cend(); ++it)
            todas.insert(it.key());
        for (const QString& k : todas)
            if (caixas.value(k) != m_caixas.value(k))
                f << QStringLiteral("caixa %1: movimentos somam %2, o modelo espera %3")
                         .arg(k, brl(caixas.value(k)), brl(m_caixas.value(k)));

        // Payables: the same ones, each paid what its payments add up to.
        QSet<QString> vistas;
        qint64 aPagar = 0;
        QSet<QString> emPacote, usados;
        for (const QJsonValue& v : pagar) {
            const QJsonObject c = v.toObject();
            const QString id = c.value("id").toString();
            vistas.insert(id);
            centavos(c, {"valor", "valor_pago", "saldo_pendente"}, "conta a pagar " + id.left(8));
            const qint64 valor = cents(c.value("valor").toDouble()),
                         pago = cents(c.value("valor_pago").toDouble());
            if (c.value("status").toString() != "paga")
                aPagar += valor - pago;
            if (pago > valor)
                f << QStringLiteral("conta %1 paga %2 acima do valor %3")
                         .arg(id.left(8), brl(pago), brl(valor));
            // Once something is paid, status and amounts must say the same: 40,00 of 100,00 marked
            // paga fails, and so does 100,00 of 100,00 under another status. With nothing paid the
            // status is not judged here.
            if ((c.value("status").toString() == "paga") != (pago == valor && valor > 0) && pago > 0)
                f << QStringLiteral("conta %1 com status %2 e %3 pagos de %4")
                         .arg(id.left(8), c.value("status").toString(), brl(pago), brl(valor));
            if (!m_pagar.contains(id)) {
                f << "conta a pagar inesperada " + id.left(8);
                continue;
            }
            const ContaModelo& m = m_pagar[id];
            if (m.valor != valor || m.pago != pago)
                f << QStringLiteral("conta %1: valor %2 e pago %3; o modelo espera %4 e %5")
                         .arg(id.left(8), brl(valor), brl(pago), brl(m.valor), brl(m.pago));
            for (const QJsonValue& pv : c.value("pacotes").toArray()) {
                const QJsonObject pac = pv.toObject();
                // Items of a pending bundle and of a paid one go to separate sets, which the
                // wallet section compares with lugar.
                for (const char* k : {"cheques", "creditos"})
                    for (const QJsonValue& i : pac.value(QLatin1String(k)).toArray())
                        (pac.value("pago_em").isNull() ? emPacote : usados)
                            .insert(i.toObject().value("id").toString());
            }
        }
        for (auto it = m_pagar.cbegin(); it != m_pagar.cend(); ++it)
            if (!vistas.contains(it.key()))
                f << "conta a pagar sumiu: " + it.key().left(8);

        // Receivables: the same ones, each received what came in for it; credits apart.
        vistas.clear();
        qint64 aReceber = 0, creditos = 0;
        for (const QJsonValue& v : receber) {
            const QJsonObject c = v.toObject();
            const QString id = c.value("id").toString();
            centavos(c, {"valor", "valor_recebido", "saldo_pendente", "credito_gerado"},
                     "conta a receber " + id.left(8));
            const QString s = c.value("status").toString();
            if (s == "credito") {
                creditos += cents(c.value("valor").toDouble());
                continue;
            }
            vistas.insert(id);
            if (s == "aberta" || s == "vencida" || s == "parcial")
                aReceber += cents(c.value("valor").toDouble()) - cents(c.value("valor_recebido").toDouble());
            if (!m_receber.contains(id)) {
                f << "conta a receber inesperada " + id.left(8);
                continue;
            }
            if (m_receber[id].recebido != cents(c.value("valor_recebido").toDouble()))
                f << QStringLiteral("conta a receber %1 com %2 recebidos; o modelo espera %3")
                         .arg(id.left(8), brl(cents(c.value("valor_recebido").toDouble())),
                              brl(m_receber[id].recebido));
        }
        for (auto it = m_receber.cbegin(); it != m_receber.cend(); ++it)
            if (!vistas.contains(it.key()))
                f << "conta a receber sumiu: " + it.key().left(8);
        if (creditos != m_creditosClientes)
            f << QStringLiteral("créditos de clientes somam %1; o modelo espera %2")
                     .arg(brl(creditos), brl(m_creditosClientes));

        // The wallet: every cheque and credit is in exactly one place.
        QSet<QString> naCarteira;
        for (const QJsonValue& v : carteira) {
            centavos(v.toObject(), {"valor"}, "item da carteira");
            naCarteira.insert(v.toObject().value("id").toString());
        }
        for (auto it = m_itens.cbegin(); it != m_itens.cend(); ++it) {
            const bool carteira = naCarteira.contains(it.key()), pacote = emPacote.contains(it.key()),
                       usado = usados.contains(it.key());
            // An item the service shows nowhere gives an empty text. For a cleared cheque that is
            // the right answer; for any other item it differs from lugar and is reported.
            const QString onde = carteira ? "carteira" : pacote ? "pacote" : usado ? "usado" : "";
            if (it->lugar == "compensado" ? !onde.isEmpty() : onde != it->lugar)
                f << QStringLiteral("item %1 de %2 está em \"%3\"; o modelo espera \"%4\"")
                         .arg(it.key().left(8), brl(it->valor), onde.isEmpty() ? "nenhum lugar" : onde,
                              it->lugar);
        }
        for (const QString& id : naCarteira)
            if (!m_itens.contains(id))
                f << "item inesperado na carteira " + id.left(8);

        // The consolidated figures agree with the lists and the boxes.
        const QJsonObject totais = consolidado.value("totais").toObject();
        centavos(totais, {"receitas", "a_receber", "a_pagar", "resultado"}, "consolidado");
        // a_receber and a_pagar are checked against the sums of the service's own lists, whereas
        // receitas and resultado are checked against the model.
        if (cents(totais.value("a_receber").toDouble()) != aReceber)
            f << QStringLiteral("consolidado: a receber %1, as contas somam %2")
                     .arg(brl(cents(totais.value("a_receber").toDouble())), brl(aReceber));
        if (cents(totais.value("a_pagar").toDouble()) != aPagar)
            f << QStringLiteral("consolidado: a pagar %1, as contas somam %2")
                     .arg(brl(cents(totais.value("a_pagar").toDouble())), brl(aPagar));
        if (cents(totais.value("receitas").toDouble()) != m_receitas)
            f << QStringLiteral("consolidado: receitas %1; o modelo espera %2")
                     .arg(brl(cents(totais.value("receitas").toDouble())), brl(m_receitas));
        if (cents(totais.value("resultado").toDouble()) != m_receitas - m_despesas)
            f << QStringLiteral("consolidado: resultado %1; o modelo espera %2")
                     .arg(brl(cents(totais.value("resultado").toDouble())), brl(m_receitas - m_despesas));
        for (const QJsonValue& v : consolidado.value("por_barco").toArray()) {
            const QJsonObject b = v.toObject();
            centavos(b, {"receita", "lucro", "saldo_caixa"}, "consolidado do barco");
            const QString k = caixa(b.value("barco_id").toString(), "principal");
            if (cents(b.value("saldo_caixa").toDouble()) != caixas.value(k))
                f << QStringLiteral("consolidado: saldo do barco %1 é %2, o extrato soma %3")
                         .arg(b.value("barco").toString(), brl(cents(b.value("saldo_caixa").toDouble())),
                              brl(caixas.value(k)));
        }

        // Each boat-level expense's movements net to its amount out of the boat's boxes: an approved
        // reserve-box one's out of its box alone (one outflow, until a maintenance closing counts it; then
        // corrections of it in the open cycle), which is its payable's one payment (the payable "paga" for
        // the amount, and nothing of the main box for it); any other's to nothing in every reserve box, paid
        // by its payable, never beyond its amount. What an expense no longer listed moved nets to nothing.
        QMap<QString, QMap<QString, qint64>> liquidos; // expense -> box -> cents out
        for (const QJsonObject& m : std::as_const(reservas)) {
            if (m.value("referencia_tipo").toString() != "despesa")
                continue;
            const qint64 c = cents(m.value("valor").toDouble());
            liquidos[m.value("referencia_id").toString()]
                    [caixa(m.value("barco_id").toString(), m.value("origem").toString())] +=
                m.value("tipo").toString() == "saida" ? c : -c;
        }
        // A box whose movements cancel out must equal a box without any, but comparing maps would
        // tell a 0 entry from a missing one. It works on its own copy.
        const auto semZeros = [](QMap<QString, qint64> m) {
            for (auto it = m.begin(); it != m.end();)
                it = it.value() == 0 ? m.erase(it) : std::next(it);
            return m;
        };
        const auto textoDe = [](const QMap<QString, qint64>& m) {
            QStringList partes;
            for (auto it = m.cbegin(); it != m.cend(); ++it)
                partes << it.key().section('|', 1) + " " + brl(it.value());
            return partes.isEmpty() ? QStringLiteral("nada") : partes.join(", ");
        };
        QHash<QString, QJsonObject> contas;
        for (const QJsonValue& v : pagar)
            contas.insert(v.toObject().value("id").toString(), v.toObject());
        for (const QJsonValue& v : despesas) {
            const QJsonObject d = v.toObject();
            const QString id = d.value("id").toString();
            const qint64 valor = cents(d.value("valor").toDouble());
            const QString contaId = d.value("conta_pagar_id").toString();
            const qint64 doPrincipal = pagamentos.value(contaId);
            const bool daReserva = d.value("viagem_id").isNull() &&
                                   d.value("status").toString() == "aprovada" &&
                                   kReservas.contains(d.value("origem").toString());
            // Only reserve spending waits for approval, and what waits is no debt yet.
            if (d.value("status").toString() == "pendente" &&
                (!kReservas.contains(d.value("origem").toString()) || !contaId.isEmpty()))
                f << QStringLiteral("despesa %1 (%2) pendente com a conta \"%3\"")
                         .arg(id.left(8), d.value("origem").toString(), contaId.left(8));
            // take removes the entry, so what remains in liquidos after this loop belongs to
            // expenses no longer listed and is examined there.
            const QMap<QString, qint64> liquido = semZeros(liquidos.take(id));
            QMap<QString, qint64> esperado;
            if (daReserva)
                esperado.insert(caixa(d.value("barco_id").toString(), d.value("origem").toString()), valor);
            if (liquido != esperado || (daReserva && doPrincipal != 0))
                f << QStringLiteral(
                         "despesa %1 de %2 (%3, %4) tirou das caixas de reserva %5 e do caixa principal "
                         "%6; o modelo espera %7")
                         .arg(id.left(8), brl(valor), d.value("origem").toString(),
                              d.value("status").toString(), textoDe(liquido), brl(doPrincipal),
                              textoDe(esperado));
            // The payable must be paga with amount and paid both equal to the expense, and no
            // bundle may hang on it. A payable missing from the list gives an empty object and
            // fails the same test.
            if (daReserva) {
                const QJsonObject c = contas.value(contaId);
                if (c.value("status").toString() != "paga" ||
                    cents(c.value("valor_pago").toDouble()) != valor ||
                    cents(c.value("valor").toDouble()) != valor || !c.value("pacotes").toArray().isEmpty())
                    f << QStringLiteral(
                             "a conta %1 da despesa %2 da reserva está %3 com %4 pagos de %5; a saída da "
                             "caixa a paga por inteiro")
                             .arg(contaId.left(8), id.left(8),
                                  c.isEmpty() ? "ausente" : c.value("status").toString(),
                                  brl(cents(c.value("valor_pago").toDouble())),
                                  brl(cents(c.value("valor").toDouble())));
            } else {
                // Cash beyond the balance in a bundle is the supplier's credit, still the boat's money.
                qint64 credito = 0;
                // Finds the excess credits by their bundle, wherever they are now, since a used
                // credit stays in m_itens. With 130,00 in cash for a payable of 100,00, the credit
                // is 30,00, and 130,00 - 30,00 = 100,00 is within the amount.
                for (auto pk = m_pacotes.cbegin(); pk != m_pacotes.cend(); ++pk)
                    if (pk->conta == contaId)
                        for (const ItemModelo& i : m_itens)
                            if (i.pacoteOrigem == pk.key())
                                credito += i.valor;
                if (doPrincipal - credito > valor)
                    f << QStringLiteral("despesa %1 de %2: o caixa pagou %3 por ela, %4 deles em crédito")
                             .arg(id.left(8), brl(valor), brl(doPrincipal), brl(credito));
            }
        }
        // A deleted expense may leave an outflow and its return behind; those cancel out and pass.
        for (auto it = liquidos.cbegin(); it != liquidos.cend(); ++it)
            if (!semZeros(it.value()).isEmpty())
                f << QStringLiteral("movimentos de caixa de reserva da despesa excluída %1 somam %2")
                         .arg(it.key().left(8), textoDe(semZeros(it.value())));

        // A closed maintenance cycle never changes: every movement a closing counted stays as it was counted,
        // and only a closing marks one.
        QSet<QString> contados;
        for (const QJsonObject& m : std::as_const(reservas)) {
            const QString id = m.value("id").toString();
            // A null fechamento_ano means not counted. Losing the mark after having had it is a
            // change of a closed cycle.
            if (m.value("fechamento_ano").isNull()) {
                if (m_contados.contains(id))
                    f << "movimento contado " + id.left(8) + " saiu do seu fechamento";
                continue;
            }
            contados.insert(id);
            const QString assinatura =
                QStringList{m.value("barco_id").toString(), m.value("origem").toString(),
                            m.value("tipo").toString(), brl(cents(m.value("valor").toDouble())),
                            QString::number(m.value("fechamento_ano").toInt())}
                    .join('|');
            if (!m_contados.contains(id)) {
                // New marks are taken in at the opening state or right after an accepted closing;
                // at any other time a mark has no closing to explain it.
                if (m_noInicio || m_fechouAgora)
                    m_contados.insert(id, assinatura);
                else
                    f << "movimento " + id.left(8) + " marcado sem um fechamento: " + assinatura;
            } else if (m_contados.value(id) != assinatura) {
                f << QStringLiteral("movimento contado %1 mudou de %2 para %3")
                         .arg(id.left(8), m_contados.value(id), assinatura);
            }
        }
        for (auto it = m_contados.cbegin(); it != m_contados.cend(); ++it)
            if (!contados.contains(it.key()))
                f << "movimento contado " + it.key().left(8) + " sumiu";
        m_fechouAgora = false;

        return f.join("; ");
    }
};

} // namespace

// The same seed gives the same steps with the same standard library: the engine is fixed by the
// standard, while the distribution's algorithm is left to the library. The draws of a step happen
// in a fixed order, because braces evaluate from left to right. Adding or moving a draw changes
// what a seed produces.
std::vector<Passo> sequencia(quint64 semente, int passos) {
    std::mt19937_64 rng(semente);
    std::discrete_distribution<int> tipo(std::begin(kPesos), std::end(kPesos));
    std::vector<Passo> out;
    out.reserve(size_t(passos));
    for (int i = 0; i < passos; ++i) {
        Passo p{tipo(rng), quint32(rng()), quint32(rng()), quint32(rng()), qint64(rng() % 2000000)};
        // The position in the full sequence. It stays with the step when others are dropped, which
        // keeps the names of its records usable.
        p.id = quint32(i);
        out.push_back(p);
    }
    return out;
}

// Each run gets a new Execucao with its own fixture and model; reduzir depends on runs that do not
// build on one another.
Resultado executar(const std::vector<Passo>& passos) {
    Execucao e;
    return e.rodar(passos);
}

// Returns the shortest failing sequence found within the budget, with its steps pinned; one that
// passes comes back unchanged. Any failure counts as still failing, whatever its message. The
// first run is not charged to tentativas. Example: of 8 steps only the one at index 5 matters.
// Cutting after the failure leaves 6 and n is 3; dropping indexes 0 to 2 still fails, dropping all
// the rest passes, n becomes 1, and two single drops leave the one step.
std::vector<Passo> reduzir(std::vector<Passo> passos, int tentativas, const Executor& executar,
                           std::optional<std::chrono::milliseconds> prazo) {
    const Executor rodar = executar ? executar : Executor(&ledger_modelo::executar);
    QElapsedTimer relogio;
    relogio.start();
    // Checked between runs only: a run already started is finished even past the deadline. Without
    // prazo only the number of attempts limits the search.
    const auto resta = [&] { return tentativas > 0 && (!prazo || relogio.elapsed() < prazo->count()); };
    const Resultado r = rodar(passos);
    if (r.ok)
        return passos;
    // A step picks its record among those that exist when it runs: with steps before it dropped it would pick
    // another one, and the failure would be lost. Pinned to the record it acted on in the failing run, it
    // keeps acting on that one as long as the step that made it stays; each shorter failing run pins them
    // again, to what fails now.
    const auto fixar = [](std::vector<Passo>& seq, const Resultado& como) {
        for (size_t i = 0; i < seq.size() && i < size_t(como.alvos.size()); ++i)
            seq[i].alvo = como.alvos[int(i)];
        if (como.passoQueFalhou >= 0)
            seq.resize(size_t(como.passoQueFalhou) + 1);
    };
    fixar(passos, r);
    // Runs of steps dropped while it still fails, the longest first; a length that dropped something is tried
    // again, and single steps until none can go.
    size_t n = std::max<size_t>(1, passos.size() / 2);
    while (resta() && passos.size() > 1) {
        bool tirou = false;
        // i moves on only when a block turns out to be needed. After a successful drop the
        // following steps have slid to i, so the same position is tried again.
        for (size_t i = 0; i < passos.size() && resta() && passos.size() > 1;) {
            const size_t fim = std::min(passos.size(), i + n);
            std::vector<Passo> menor = passos;
            menor.erase(menor.begin() + long(i), menor.begin() + long(fim));
            --tentativas;
            const Resultado t = rodar(menor);
            if (!t.ok) {
                fixar(menor, t);
                passos = std::move(menor);
                tirou = true;
            } else {
                i = fim;
            }
        }
        // After a pass without any drop the block is halved, and at length 1 the search is over.
        // After a pass that dropped something the length is kept, but limited to half of what is
        // left: n = 3 with 3 steps left becomes 1.
        if (!tirou) {
            if (n == 1)
                break;
            n = std::max<size_t>(1, n / 2);
        } else {
            n = std::min(n, std::max<size_t>(1, passos.size() / 2));
        }
    }
    return passos;
}

// The failing step is shown counting from 1, while passoQueFalhou counts from 0. The first line
// describes the original failure; the step list and the closing message come from the short run,
// so they belong together and may differ from the original's.
QString relatorio(quint64 semente, const Resultado& original, const std::vector<Passo>& curta,
                  const Resultado& daCurta) {
    QString s = QStringLiteral("semente %1: falhou no passo %2: %3\nsequência mais curta (%4 passos):\n")
                    .arg(semente)
                    .arg(original.passoQueFalhou + 1)
                    .arg(original.falha)
                    .arg(curta.size());
    for (int i = 0; i < daCurta.descricao.size(); ++i)
        s += QStringLiteral("  %1. %2\n").arg(i + 1).arg(daCurta.descricao[i]);
    s += QStringLiteral("  => %1\n").arg(daCurta.falha);
    return s;
}

} // namespace ledger_modelo
