#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>
#include <stdexcept>

// The money records as the service sends them. The client never edits one in place.

// A record whose JSON lacks a required field or has one of the wrong kind.
class FinanceiroReadError : public std::runtime_error {
public:
    explicit FinanceiroReadError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct ContaPagar {
    QString id;
    QString categoria;
    QString descricao;
    double valor = 0;
    double valorPago = 0;
    double saldoPendente = 0;
    QString vencimento;
    QString status; // "aberta", "vencida", "aguardando_autorizacao", "autorizada", "paga"
    std::optional<QString> barcoId;
    std::optional<QString> fornecedorId;
    std::optional<QString> despesaId;
    std::optional<QString> origem;
    std::optional<QString> pagoEm;

    static ContaPagar fromJson(const QJsonObject& o);
};

struct ContaReceber {
    QString id;
    QString categoria;
    QString descricao;
    double valor = 0;
    double valorRecebido = 0;
    double saldoPendente = 0;
    double creditoGerado = 0;
    std::optional<QString> vencimento;
    QString status; // "aberta", "parcial", "vencida", "recebida", "credito"
    std::optional<QString> barcoId;
    std::optional<QString> compradorId;
    std::optional<QString> compradorNome;
    std::optional<QString> vendaId;
    std::optional<QString> recebidoEm;

    static ContaReceber fromJson(const QJsonObject& o);
};

struct MovimentoCaixa {
    QString id;
    QString tipo; // "entrada" or "saida"
    double valor = 0;
    QString descricao;
    QString data;
    std::optional<QString> caixaOrigem;
    std::optional<QString> origem; // "caixa_13", "caixa_ferias", "caixa_manutencao" for the reserve boxes
    std::optional<QString> referenciaTipo;
    std::optional<QString> referenciaId;

    static MovimentoCaixa fromJson(const QJsonObject& o);
};
