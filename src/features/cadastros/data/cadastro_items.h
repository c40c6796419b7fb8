#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The commercial and crew registers. Readers are strict about kinds (a number where text is expected fails
// the read) and lenient about presence (missing or null gives the default).

// A commercial contact as the registers keep it: who it is and how to reach it. A buyer is exactly this; a
// supplier adds how it is paid and a note.
struct ContatoCadastro {
    std::optional<QString> id;
    QString nome;
    QString doc;
    QString tel;
    QString email;
    QString cidade;
    bool ativo = true;

    static ContatoCadastro fromJson(const QJsonObject& o);
    QJsonObject toJson() const;
    bool operator==(const ContatoCadastro&) const = default;
};
using CompradorItem = ContatoCadastro;

struct CompradorApiItem {
    QString id;
    QString nome;

    static CompradorApiItem fromJson(const QJsonObject& o);
    bool operator==(const CompradorApiItem&) const = default;
};

struct FornecedorItem : ContatoCadastro {
    QString formaPagamento;
    QString observacoes;

    static FornecedorItem fromJson(const QJsonObject& o);
    QJsonObject toJson() const;
    bool operator==(const FornecedorItem&) const = default;
};

struct FornecedorApiItem {
    QString id;
    QString nome;
    std::optional<QString> categoria;

    static FornecedorApiItem fromJson(const QJsonObject& o);
    bool operator==(const FornecedorApiItem&) const = default;
};

struct PeixeItem {
    std::optional<QString> id;
    QString nome;
    QString unidade = QStringLiteral("kg");
    QString precoPadrao;
    bool ativo = true;

    static PeixeItem fromJson(const QJsonObject& o);
    QJsonObject toJson() const;
    bool operator==(const PeixeItem&) const = default;
};

struct PagamentoItem {
    std::optional<QString> id;
    QString nome;
    bool ativo = true;

    static PagamentoItem fromJson(const QJsonObject& o);
    QJsonObject toJson() const;
    bool operator==(const PagamentoItem&) const = default;
};

struct DespesaCategoriaItem {
    std::optional<QString> id;
    QString nome;
    bool mensal = false;
    bool ativo = true;

    static DespesaCategoriaItem fromJson(const QJsonObject& o);
    QJsonObject toJson() const;
    bool operator==(const DespesaCategoriaItem&) const = default;
};

struct FuncaoItem {
    std::optional<QString> id;
    QString nome;
    QString descricao;
    QString salarioBase;
    bool ativo = true;

    static FuncaoItem fromJson(const QJsonObject& o);
    QJsonObject toJson() const;
    bool operator==(const FuncaoItem&) const = default;
};

// Request bodies of the register writes; their keys differ from toJson where the service asks for it.
QJsonObject compradorPayload(const CompradorItem& c);
QJsonObject fornecedorPayload(const FornecedorItem& f);
QJsonObject pagamentoPayload(const PagamentoItem& p);
QJsonObject funcaoPayload(const FuncaoItem& f);
QJsonObject despesaCategoriaCreatePayload(const QString& nome, bool mensal, bool ativo);
QJsonObject despesaCategoriaUpdatePayload(const QString& nome, bool ativo);
