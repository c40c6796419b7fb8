#pragma once

#include "core/numeros/dinheiro.h"
#include "features/acertos/data/acerto_figuras.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <utility>
#include <vector>

// A JSON value whose objects keep their keys in the order they were added, for bodies whose key order is
// part of what the service and its logs expect. Doubles are written with a fraction (10 as 10.0), whole
// numbers as integers.
class JsonOrdenado {
public:
    JsonOrdenado() = default; // null
    static JsonOrdenado objeto();
    static JsonOrdenado lista();
    static JsonOrdenado texto(const QString& s);
    static JsonOrdenado numero(double d);
    static JsonOrdenado numero(Dinheiro d) { return numero(d.valor()); }
    static JsonOrdenado inteiro(qint64 i);
    static JsonOrdenado booleano(bool b);
    // A plain JSON value; objects inside it in their stored order. Numbers holding a whole value are written
    // as integers.
    static JsonOrdenado de(const QJsonValue& v);

    JsonOrdenado& add(const QString& chave, JsonOrdenado valor); // objects
    JsonOrdenado& append(JsonOrdenado valor);                    // lists

    QByteArray toJson() const;
    QJsonValue toQJson() const;
    const JsonOrdenado* value(const QString& chave) const;
    const std::vector<std::pair<QString, JsonOrdenado>>& campos() const { return m_campos; }
    const std::vector<JsonOrdenado>& itens() const { return m_itens; }

private:
    enum class Tipo { Nulo, Objeto, Lista, Texto, Numero, Inteiro, Booleano };
    void escrever(QByteArray& out) const;
    Tipo m_tipo = Tipo::Nulo;
    QString m_texto;
    double m_numero = 0;
    qint64 m_inteiro = 0;
    bool m_booleano = false;
    std::vector<std::pair<QString, JsonOrdenado>> m_campos;
    std::vector<JsonOrdenado> m_itens;
};

// The start date shown and sent for a settlement: its own when it is a real date (year above 1900), else its
// earliest trip date, else its end.
QString dataInicioExibicaoAcerto(const Acerto& a, const QDateTime& agora);

// The body of the close request, keys in the service's order. Every figure is the set's; the crew balance is
// this settlement's alone, without what was carried in.
JsonOrdenado corpoFecharAcerto(const Acerto& a, const QString& barcoId, const AcertoFiguras& f,
                               const QDateTime& agora);
