#pragma once

#include "core/json/json_fields.h"
#include "core/numeros/dinheiro.h"
#include "features/financeiro/data/financeiro_status.h"
#include "shared/utils/data_iso.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <utility>

// The money records as the service sends them. The client never edits one in place. A record that cannot
// be read fails with JsonReadError, which the repository lets through to its caller.
using FinanceiroReadError = JsonReadError;

// A JSON object whose keys keep the order they were put in: QJsonObject sorts its keys, and the service's
// bodies and the records' written form list them in a fixed order.
class OrderedJson {
public:
    OrderedJson& put(const QString& key, const QJsonValue& value);
    OrderedJson& put(const QString& key, const QString& value) { return put(key, QJsonValue(value)); }
    OrderedJson& put(const QString& key, double value) { return put(key, QJsonValue(value)); }
    OrderedJson& put(const QString& key, Dinheiro value) { return put(key, value.valor()); }
    OrderedJson& put(const QString& key, const std::optional<QString>& value); // absent as null
    OrderedJson& put(const QString& key, const QList<OrderedJson>& list);

    QStringList keys() const;
    bool contains(const QString& key) const;
    // The value under a key; a nested list comes back as an array of (unordered) objects.
    QJsonValue value(const QString& key) const;
    // Compact JSON text in the order the keys were put.
    QByteArray toJson() const;

private:
    struct Entry {
        QString key;
        QJsonValue value;
        QList<OrderedJson> list;
        bool isList = false;
    };
    QList<Entry> m_entries;
};

// A cheque inside a payment bundle.
struct ContaPagarPacoteCheque {
    QString id;
    QString numeroCheque;
    Dinheiro valor;
    QString vencimento;
    QString descricao;
    std::optional<QString> compradorNome;

    static ContaPagarPacoteCheque fromJson(const QJsonObject& o);
    OrderedJson toJson() const;

    bool operator==(const ContaPagarPacoteCheque&) const = default;
};

// A supplier credit inside a payment bundle.
struct ContaPagarPacoteCredito {
    QString id;
    Dinheiro valor;
    QString descricao;
    std::optional<QString> fornecedorId;
    std::optional<QString> fornecedorNome;
    std::optional<QString> origemPacoteId; // the bundle the credit comes from

    static ContaPagarPacoteCredito fromJson(const QJsonObject& o);
    OrderedJson toJson() const;

    bool operator==(const ContaPagarPacoteCredito&) const = default;
};

// Cheques, supplier credits and cash offered together as the payment of one payable.
struct ContaPagarPacote {
    QString id;
    QString contaPagarId;
    std::optional<QString> fornecedorId;
    std::optional<QString> barcoId;
    Dinheiro complementoDinheiro; // the cash part
    Dinheiro totalCheques;
    Dinheiro totalCreditos;
    Dinheiro totalPacote;
    std::optional<QString> pagoEm;
    QList<ContaPagarPacoteCheque> cheques;
    QList<ContaPagarPacoteCredito> creditos;

    static ContaPagarPacote fromJson(const QJsonObject& o);
    OrderedJson toJson() const;

    bool operator==(const ContaPagarPacote&) const = default;
};

// An immutable block of fields that most records leave empty: none is held when all are empty, and copies
// of a record share the one block (it may be read from any thread). Compared by value.
template <class T> class BlocoPartilhado {
public:
    BlocoPartilhado() = default;
    // None when `valor` equals an empty block.
    explicit BlocoPartilhado(T valor) {
        if (!(valor == T()))
            m_bloco = std::make_shared<const T>(std::move(valor));
    }
    const T& operator*() const { return m_bloco ? *m_bloco : vazio(); }
    const T* operator->() const { return &**this; }
    friend bool operator==(const BlocoPartilhado& a, const BlocoPartilhado& b) {
        return a.m_bloco == b.m_bloco || *a == *b;
    }

private:
    static const T& vazio() {
        static const T v;
        return v;
    }
    std::shared_ptr<const T> m_bloco;
};

// What a payable seldom carries and the client only writes back: the expense it comes from, its month, its
// fixed expense, and who asked for and authorised its payment.
struct ContaPagarTramite {
    std::optional<QString> despesaId;
    std::optional<QString> competenciaMes;
    std::optional<QString> despesaFixaMensalId;
    std::optional<QString> solicitadoPor;
    std::optional<QString> solicitadoEm;
    std::optional<QString> autorizadoPagamentoEm;
    std::optional<QString> autorizadoPagamentoPor;

    bool operator==(const ContaPagarTramite&) const = default;
};

struct ContaPagar {
    QString id;
    QString categoria;
    QString descricao;
    Dinheiro valor;
    Dinheiro valorPago;
    Dinheiro saldoPendente;
    // The due date. A payable sent without one (or with an empty one) has none: it is shown and paid like
    // any other instead of failing the whole list.
    DataDoServico vencimento;
    ContaPagarStatus status;
    // What a list reads of every payable (its texts, amounts, dates, status, bundles and supplier) lies
    // together at the start: a pass over a large list reads each record's first lines instead of jumping to
    // its end too.
    std::optional<DataDoServico> pagoEm;
    QList<ContaPagarPacote> pacotes;
    std::optional<QString> fornecedorId;
    std::optional<QString> barcoId;
    std::optional<QString> origem;
    BlocoPartilhado<ContaPagarTramite> tramite;
    // The service's version of the payable as listed: an authorisation names it, so that a payable changed
    // since it was shown is not authorised blind. None when the service sent none.
    std::optional<qint64> versao;

    static ContaPagar fromJson(const QJsonObject& o);
    OrderedJson toJson() const;

    // Every field alike: a list read again that brings equal records tells nothing new.
    bool operator==(const ContaPagar&) const = default;
};
// Moved as bytes when a list grows: none of its members points into itself.
Q_DECLARE_TYPEINFO(ContaPagar, Q_RELOCATABLE_TYPE);

struct ContaReceber {
    QString id;
    QString categoria;
    QString descricao;
    Dinheiro valor;
    Dinheiro valorRecebido;
    Dinheiro saldoPendente;
    Dinheiro creditoGerado;
    std::optional<QString> vencimento;
    ContaReceberStatus status;
    std::optional<QString> barcoId;
    std::optional<QString> compradorId;
    std::optional<QString> compradorNome;
    std::optional<QString> fornecedorId;
    std::optional<QString> fornecedorNome;
    std::optional<QString> vendaId;
    std::optional<QString> recebidoEm;

    static ContaReceber fromJson(const QJsonObject& o);
    OrderedJson toJson() const;

    // Every field alike: a list read again that brings equal records tells nothing new.
    bool operator==(const ContaReceber&) const = default;
};

struct MovimentoCaixa {
    QString id;
    QString tipo; // "entrada" or "saida"; balances leave any other out
    Dinheiro valor;
    QString descricao;
    QString data;
    std::optional<QString> caixaOrigem;
    std::optional<QString> origem; // "caixa_13", "caixa_ferias", "caixa_manutencao" for the reserve boxes
    std::optional<QString> referenciaTipo;
    std::optional<QString> referenciaId;
    // Of the maintenance box: the year of the closing that counted it; none while its cycle is open.
    std::optional<int> fechamentoAno;

    static MovimentoCaixa fromJson(const QJsonObject& o);
    OrderedJson toJson() const;
};

// An expense of a boat, a trip or a reserve box. Writes send their own bodies.
struct Despesa {
    QString id;
    QString barcoId;
    std::optional<QString> viagemId;
    std::optional<QString> fornecedorId;
    std::optional<QString> fornecedorNome;
    std::optional<QString> formaPagamentoId;
    std::optional<QString> formaPagamentoNome;
    QString categoria;
    QString descricao;
    Dinheiro valor;
    QString data;
    DespesaStatus status;
    std::optional<QString> origem;
    std::optional<QString> competenciaMes;
    // The service's version of the expense as listed: an approval names it (see ContaPagar::versao).
    std::optional<qint64> versao;
    // The newest maintenance closing that counted a box movement of the expense: a change still goes
    // through, the closed year stays as it was and the difference enters the open cycle.
    std::optional<int> fechamentoAno;

    static Despesa fromJson(const QJsonObject& o);
};

// An item of the cheque wallet: a received cheque or a credit a supplier owes.
struct CaixaCheque {
    QString tipo = QStringLiteral("cheque");
    QString id;
    QString numeroCheque;
    Dinheiro valor;
    std::optional<QString> vencimento;
    QString descricao;
    std::optional<QString> barcoId;
    std::optional<QString> compradorNome;
    std::optional<QString> fornecedorId;
    std::optional<QString> fornecedorNome;

    bool isCreditoFornecedor() const { return tipo == QLatin1String("credito_fornecedor"); }
    static CaixaCheque fromJson(const QJsonObject& o);
};

// The closed yearly distribution of one boat's maintenance box.
struct ManutencaoFechamentoPersistido {
    QString barcoId;
    int ano = 0;
    Dinheiro saldoAtual;      // the box balance at closing
    Dinheiro saldoProximoAno; // carried into the next year
    double pctNovoCaixa = 0;
    double pctDistribuicao = 0;
    double pctMestre = 0;
    double pctDono = 0;
    Dinheiro valorNovoCaixa;
    Dinheiro valorDistribuicao;
    Dinheiro valorMestre;
    Dinheiro valorDono;
    QList<QVariantMap> receptoresSnapshot;
    QString fechadoEm;

    static ManutencaoFechamentoPersistido fromJson(const QJsonObject& o);
};

// One payment part of a receipt.
struct RecebimentoPagamento {
    QString formaPagamento; // "Dinheiro", "PIX" or "CH"
    Dinheiro valor;
    std::optional<QString> numeroCheque;
    std::optional<QString> vencimentoCheque; // yyyy-MM-dd

    OrderedJson toJson() const;
};
