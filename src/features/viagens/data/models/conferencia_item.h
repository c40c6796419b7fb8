#pragma once

#include "features/viagens/data/models/viagem_producao.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <stdexcept>

class Preferences;

// The landing conference's data: the count of each fish against what the hauls recorded, the local draft
// kept while the conference is not confirmed, and the body of the confirm. Fish names are compared exactly.

// A haul or draft that cannot be read: the conference screen shows it as a failed load.
class ConferenciaReadError : public std::runtime_error {
public:
    explicit ConferenciaReadError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// One item of the conference screen, with the texts its card edits (the stored record is ConferenciaItem).
struct ItemConferencia {
    QString peixe;
    double qtdLancada = 0; // 0 for a fish added during the conference
    QString qtdTexto;      // the counted quantity as typed
    QString justificativaTexto;
    bool conferido = false;
    bool expandido = false;
    bool adicionado = false;

    struct Opcoes {
        bool adicionado = false;
        bool conferido = false;
        QString justificativa;
    };
    // The count text starts as `qtdInicial` rounded to a whole number (halves away from zero).
    ItemConferencia(QString peixe, double qtdInicial, double qtdLancada, Opcoes opcoes);
    ItemConferencia(QString peixe, double qtdInicial, double qtdLancada)
        : ItemConferencia(std::move(peixe), qtdInicial, qtdLancada, Opcoes{}) {}

    // The typed count ("." as decimal mark); an empty or unreadable field counts as the produced quantity.
    double qtdConferida() const;
    bool temDivergencia() const { return qtdConferida() != qtdLancada; }
};

using Acumulado = QList<QPair<QString, double>>; // fish name -> produced, in order of first occurrence

// Sums the hauls' fish by exact name; lines without a name or with no units above 0 are left out (a haul
// whose fish list is not a list already failed when it was read).
Acumulado buildAcumulado(const QList<Largada>& largadas);
QList<ItemConferencia> itensFromAcumulado(const Acumulado& acumulado);
// A stored conference's items, every one checked; items without a name are dropped.
QList<ItemConferencia> itensFromConferencia(const Conferencia& conferencia);

// Merges a draft into items just built from the hauls: produced fish take their checks, counts and
// justifications back; added fish that are not produced are appended; anything else is dropped. Throws
// ConferenciaReadError when a used "qtd_conferida" (or an added fish's "qtd_lancada") is not a number.
void aplicarRascunho(QList<ItemConferencia>& itens, const QList<QJsonObject>& rascunho);

QString draftKey(const QString& viagemId);
// The stored draft's objects; none when nothing readable is stored.
std::optional<QList<QJsonObject>> lerRascunho(const Preferences& prefs, const QString& viagemId);
// The JSON text of the draft, one object per item with its keys in a fixed order.
QByteArray rascunhoJson(const QList<ItemConferencia>& itens);
// Writes nothing once the conference is confirmed; failures of the store are ignored.
void salvarRascunho(Preferences& prefs, const QString& viagemId, const QList<ItemConferencia>& itens,
                    bool confirmada);
void limparRascunho(Preferences& prefs, const QString& viagemId);

double totalLancado(const QList<ItemConferencia>& itens);
double totalConferido(const QList<ItemConferencia>& itens);
double totalDiff(const QList<ItemConferencia>& itens);
// False for an empty list.
bool todoConferido(const QList<ItemConferencia>& itens);

// 12 -> "12 un", 12.5 -> "12,5 un", -3 -> "-3 un".
QString fmtQtd(double x);

// The confirm body: the stored date when the conference exists, else `hoje` (yyyy-MM-dd).
Conferencia conferenciaBody(const QList<ItemConferencia>& itens,
                            const std::optional<QString>& dataConferencia, const QString& hoje);
