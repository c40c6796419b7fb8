#pragma once

#include "core/numeros/dinheiro.h"
#include "core/state/provider.h"
#include "features/acertos/data/acerto_figuras.h"
#include "features/acertos/data/acerto_leitor_holders.h"
#include "features/barcos/data/barco.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// What the settlement screens show, derived by the engine over the application's holders. Every figure comes
// from here or from the engine itself; the widgets only format it.

// The key of a boat's settlement holders: its id and its name (the configuration is looked up by name).
QString chaveAcertoBarco(const QString& barcoId, const QString& barcoNome);
QString chaveAcertoSelecionado(const QString& acertoId, const QString& barcoId, const QString& barcoNome);

// The boat's settlements, newest first, recomputed whenever a holder the engine reads changes.
extern const ProviderFamily<QList<Acerto>, QString> acertosCalculadosProvider;

// One settlement with its figure set, as the detail and receiver screens show it; none when the boat has no
// settlement.
struct AcertoDetalhe {
    Acerto acerto;
    AcertoFiguras figuras;
    QDateTime agora;
    // Every holder the figures read has answered without failing (the statements of this settlement's
    // trips among them): the figures are final and may be sent to close the settlement.
    bool figurasFinais = false;
    // Every holder the figures read has an answer that did not fail (one read again keeps its last): the
    // figures may be shown. Until then an input reads as empty and a figure would be partial.
    bool figurasProntas = false;
    // The inputs that failed and keep the figures from being final, each with how to read it again.
    QList<AcertoEntradaFalha> falhas;
};
extern const ProviderFamily<std::optional<AcertoDetalhe>, QString> acertoDetalheProvider;

// Whether what the settlement engine reads for a boat is there yet: the trips and the boat's stored
// records. While one loads for the first time the screens show their indicator, and a failed one its text,
// instead of an empty list that is not true.
struct AcertoFontes {
    bool carregando = false;
    QString erro; // empty: none failed
};

// One owner-side receiver's account in a settlement: a share of the owner's gross part, its own advances
// when the rule discounts them, and its share of the owner balance carried in.
struct AcertoReceptorConta {
    AcertoReceptorCalculado receptor;
    QList<AcertoVale> vales;
    Dinheiro parte;
    Dinheiro totalVales;
    Dinheiro saldoAnterior;
    Dinheiro saldo;
};
AcertoReceptorConta contaReceptorAcerto(const Acerto& a, const AcertoFiguras& f, const QString& barcoId,
                                        const AcertoReceptorCalculado& r);

// Texts of the settlement screens.
// A whole number without decimals, any other with one decimal and a comma (33.333 is "33,3", 12.96 "13,0").
QString fmtPctAcerto(double x);
// A date (with or without a time) as dd/MM/yyyy from its own fields; "—" when it does not read.
QString fmtDataDetalheAcerto(const QString& text);
// "2024-03-05" as "05/03/24"; a text without three "-" parts as it is.
QString fmtDataValeAcerto(const QString& text);
// Shares: a whole number without decimals, else at most two decimals without trailing zeros, with a comma.
QString fmtPartesAcerto(double x);
// "- " and the amount's magnitude.
QString fmtDeducaoAcerto(Dinheiro x);

// The detail screen's subtitle: boat · start · [extra date ·] status word.
QString subtituloDetalheAcerto(const QString& barcoNome, const Acerto& a, const AcertoFiguras& f,
                               const QDateTime& agora);

// The document kinds the settlement screens make.
enum class AcertoDocumentoTipo { Tripulacao, Dono, BonusMestre, BonusDecimo };
QString rotuloDocumentoAcerto(AcertoDocumentoTipo t);
// prefix, "_previa" for a preview, "_", the boat name with blanks as "_", ".pdf".
QString nomeArquivoDocumentoAcerto(AcertoDocumentoTipo t, bool previa, const QString& barcoNome);
// "Prévia <kind> - <boat>" for a preview, else "<kind> <period> - <boat>".
QString assuntoDocumentoAcerto(AcertoDocumentoTipo t, bool previa, const QString& periodo,
                               const QString& barcoNome);
