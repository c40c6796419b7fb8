#pragma once

#include "features/viagens/data/models/viagem_producao.h"

#include <QList>
#include <QString>
#include <optional>

// Hauls (largadas) of a trip at sea, as the production screen keeps and edits them before each save.

// One fish line of a haul: the species as picked and the count of units as typed.
struct PeixeEntry {
    QString peixe;    // empty while no species is picked
    QString qtdTexto; // the typed count, bound to the line's quantity field

    // `qtd` starts the field written with no decimals (12.6 shows as 13), or empty when none.
    explicit PeixeEntry(QString peixe = {}, std::optional<double> qtd = std::nullopt);

    // The typed count as a number ("." as decimal mark); none when empty or not a number.
    std::optional<double> qtd() const;
};

// One haul as shown and edited.
struct LargadaEntry {
    int numero = 0;
    std::optional<QString> id; // none until first saved
    std::optional<QString> data;
    std::optional<QString> observacoes;
    bool salva = false;
    bool expanded = true;
    QList<PeixeEntry> peixes;
    // Sent with every create of this haul and kept across failures, so a retry is booked once; only a
    // successful save replaces it.
    QString idempotencyKey;

    struct Opcoes {
        std::optional<QString> id;
        std::optional<QString> data;
        std::optional<QString> observacoes;
        bool salva = false;
        bool expanded = true;
        std::optional<QList<PeixeEntry>> peixes; // none: one empty fish line
    };
    // Every new entry takes a fresh Idempotency-Key.
    explicit LargadaEntry(int numero, Opcoes opcoes);
    explicit LargadaEntry(int numero) : LargadaEntry(numero, Opcoes{}) {}

    // Totals over every line, saved or not; the forecast figures are in producao_previsao.h.
    double totalUn() const;

    // After a successful save: the answer's "id", "data" and "observacoes" (each kept when missing; `data`
    // falls back to what was sent), the lines without a species or units dropped, collapsed, and a fresh key.
    void aplicarSalvamento(const Largada& resposta, const Largada& enviada);
};

// A saved, collapsed entry numbered position + 1 from one element of the service's haul list. Only lines with
// a species and a quantity above 0 are kept; none left gives one empty line.
LargadaEntry largadaFromApi(int posicao, const Largada& largada);

// The haul body. "data" defaults to `hoje` (yyyy-MM-dd) and the notes to "Largada " + number; only lines with
// a species and a quantity above 0 travel.
Largada buildLargadaPayload(const LargadaEntry& largada, const QString& hoje);

// At least one line with a species and a quantity above 0.
bool largadaValida(const LargadaEntry& largada);

// The number a new haul takes: one after the highest number on the screen (1 when there is none), so a
// haul added after a delete never repeats a number still in use.
int proximoNumeroLargada(const QList<LargadaEntry>& largadas);
