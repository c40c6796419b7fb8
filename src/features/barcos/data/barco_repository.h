#pragma once

#include "core/http/idempotency_key.h"
#include "features/barcos/data/barco.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class HttpClient;

// Texts of a boat being created; each is sent as given, an empty text included, and none as null.
struct BarcoNovo {
    QString nome;
    std::optional<QString> tieRegistro;
    std::optional<QString> ano;
    std::optional<QString> comprimentoM;
    bool ativo = true;
};

// Fields of an update; one left out is not sent, so the service keeps it. Only `ativo` false deactivates.
struct BarcoAlteracao {
    bool ativo = true;
    std::optional<QString> nome;
    std::optional<QString> tieRegistro;
    std::optional<QString> ano;
    std::optional<QString> comprimentoM;
};

class BarcoRepository {
public:
    virtual ~BarcoRepository() = default;
    virtual QCoro::Task<QList<Barco>> list() = 0;
    // The POSTs take the key of the user's save, kept by the caller across its retries.
    virtual QCoro::Task<Barco> create(BarcoNovo barco, IdempotencyKey key) = 0;
    virtual QCoro::Task<Barco> update(QString id, BarcoAlteracao alteracao) = 0;
    // Sends the picked photo, shrunk to the upload limit where possible, as "barco.jpg".
    virtual QCoro::Task<Barco> uploadFoto(QString id, QString fotoPath, IdempotencyKey key) = 0;
};

class HttpBarcoRepository final : public BarcoRepository {
public:
    explicit HttpBarcoRepository(std::shared_ptr<HttpClient> http) : m_http(std::move(http)) {}

    QCoro::Task<QList<Barco>> list() override;
    QCoro::Task<Barco> create(BarcoNovo barco, IdempotencyKey key) override;
    QCoro::Task<Barco> update(QString id, BarcoAlteracao alteracao) override;
    QCoro::Task<Barco> uploadFoto(QString id, QString fotoPath, IdempotencyKey key) override;

    const std::shared_ptr<HttpClient>& http() const { return m_http; }

private:
    std::shared_ptr<HttpClient> m_http;
};

// The request bodies: a create always sends its five keys; an update only what was given, then "ativo".
QJsonObject barcoCreateBody(const BarcoNovo& barco);
QJsonObject barcoUpdateBody(const BarcoAlteracao& alteracao);

// The boats in an answer body: a list of boats or an object whose "items" is one. Any other shape throws
// JsonReadError "Resposta inválida ao listar barcos"; an element that is not a readable boat fails the read.
QList<Barco> barcosFromBody(const QByteArray& body);
