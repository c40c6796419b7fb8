/*
 * Builds the JSON body that closes a settlement, along with the order-keeping JSON value it is
 * made of. corpoFecharAcerto takes a settlement and its already computed figures, fills nested
 * lists for fishermen, receivers, trips, advances and withdrawals, and then moves them into the
 * outer object. JsonOrdenado holds its pairs in a vector because QJsonObject sorts its keys, and a
 * recursive writer turns the tree into bytes. The calls to add decide the key order of the body,
 * so moving one changes what is sent.
 */
#include "features/acertos/data/acerto_fechar.h"

#include "features/acertos/data/acerto_numeros.h"
#include "features/acertos/data/acerto_periodo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

// The factories set the type tag along with its one matching field; the writer looks only at the
// field the tag selects, and the others keep their defaults.
JsonOrdenado JsonOrdenado::objeto() {
    JsonOrdenado j;
    j.m_tipo = Tipo::Objeto;
    return j;
}
JsonOrdenado JsonOrdenado::lista() {
    JsonOrdenado j;
    j.m_tipo = Tipo::Lista;
    return j;
}
JsonOrdenado JsonOrdenado::texto(const QString& s) {
    JsonOrdenado j;
    j.m_tipo = Tipo::Texto;
    j.m_texto = s;
    return j;
}
JsonOrdenado JsonOrdenado::numero(double d) {
    JsonOrdenado j;
    j.m_tipo = Tipo::Numero;
    j.m_numero = d;
    return j;
}
// Kept apart from numero so that counts are written as 3 and not 3.0, and so that large 64-bit
// values are not rounded through a double.
JsonOrdenado JsonOrdenado::inteiro(qint64 i) {
    JsonOrdenado j;
    j.m_tipo = Tipo::Inteiro;
    j.m_inteiro = i;
    return j;
}
JsonOrdenado JsonOrdenado::booleano(bool b) {
    JsonOrdenado j;
    j.m_tipo = Tipo::Booleano;
    j.m_booleano = b;
    return j;
}

// Copies the value recursively, converting nested lists and objects on the way; null and undefined
// both end as null through the default case.
JsonOrdenado JsonOrdenado::de(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Bool:
        return booleano(v.toBool());
    case QJsonValue::Double: {
        // The variant's type tells whether the number is held as an integer. An amount of 1500.0
        // copied this way is written as 1500, which is why the close body adds its amounts with
        // numero instead.
        const QVariant var = v.toVariant();
        if (var.typeId() == QMetaType::LongLong || var.typeId() == QMetaType::Int)
            return inteiro(var.toLongLong());
        return numero(v.toDouble());
    }
    case QJsonValue::String:
        return texto(v.toString());
    case QJsonValue::Array: {
        JsonOrdenado l = lista();
        for (const QJsonValue& e : v.toArray())
            l.append(de(e));
        return l;
    }
    case QJsonValue::Object: {
        JsonOrdenado o = objeto();
        const QJsonObject obj = v.toObject();
        // QJsonObject iterates in sorted key order, so the order in which its keys were first
        // inserted cannot be recovered here.
        for (auto it = obj.begin(); it != obj.end(); ++it)
            o.add(it.key(), de(it.value()));
        return o;
    }
    default:
        return {};
    }
}

// Does not look for an existing key: adding one twice writes it twice, while value() returns the
// first. Meant for objects, as the pairs of any other type are not written.
JsonOrdenado& JsonOrdenado::add(const QString& chave, JsonOrdenado valor) {
    m_campos.emplace_back(chave, std::move(valor));
    return *this;
}

JsonOrdenado& JsonOrdenado::append(JsonOrdenado valor) {
    m_itens.push_back(std::move(valor));
    return *this;
}

// Searches the pairs one by one and returns null when the key is not there. The pointer refers to
// this object's own storage, so a later add can invalidate it.
const JsonOrdenado* JsonOrdenado::value(const QString& chave) const {
    for (const auto& [k, v] : m_campos) {
        if (k == chave)
            return &v;
    }
    return nullptr;
}

namespace {
void escreverTexto(QByteArray& out, const QString& s) {
    // QJsonDocument escapes a one-element array; strip the brackets to keep its exact string escaping.
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    // For the text ab the array is ["ab"], six bytes; taking four from position 1 leaves "ab" with
    // its quotes.
    out += a.mid(1, a.size() - 2);
}
} // namespace

// Appends this value to the buffer and calls itself for children, so one buffer serves the whole
// tree.
void JsonOrdenado::escrever(QByteArray& out) const {
    switch (m_tipo) {
    case Tipo::Nulo:
        out += "null";
        break;
    case Tipo::Booleano:
        out += m_booleano ? "true" : "false";
        break;
    case Tipo::Inteiro:
        out += QByteArray::number(m_inteiro);
        break;
    case Tipo::Numero: {
        // JSON has no notation for infinity or NaN, so both are written as null to keep the body
        // parseable.
        if (!std::isfinite(m_numero)) {
            out += "null";
            break;
        }
        // The shortest form uses just the digits needed to read back the same double, and the C
        // locale fixes the decimal mark as a point whatever the user's settings.
        QByteArray s = QLocale::c().toString(m_numero, 'f', QLocale::FloatingPointShortest).toLatin1();
        // A whole double comes out without a point: 1500 becomes 1500.0 here, while 0.1 stays as
        // it is.
        if (!s.contains('.') && !s.contains('e') && !s.contains('E'))
            s += ".0";
        out += s;
        break;
    }
    case Tipo::Texto:
        escreverTexto(out, m_texto);
        break;
    case Tipo::Lista: {
        out += '[';
        bool primeiro = true;
        for (const JsonOrdenado& e : m_itens) {
            if (!primeiro)
                out += ',';
            primeiro = false;
            e.escrever(out);
        }
        out += ']';
        break;
    }
    case Tipo::Objeto: {
        out += '{';
        bool primeiro = true;
        for (const auto& [k, v] : m_campos) {
            if (!primeiro)
                out += ',';
            primeiro = false;
            // Keys get the same escaping as texts, so a quote inside a key cannot break the
            // object.
            escreverTexto(out, k);
            out += ':';
            v.escrever(out);
        }
        out += '}';
        break;
    }
    }
}

QByteArray JsonOrdenado::toJson() const {
    QByteArray out;
    escrever(out);
    return out;
}

QJsonValue JsonOrdenado::toQJson() const {
    // The brackets let a bare text or number be parsed as part of a list. Objects in the result
    // are plain QJsonObject values, so the added key order is lost in them.
    return QJsonDocument::fromJson("[" + toJson() + "]").array().at(0);
}

QString dataInicioExibicaoAcerto(const Acerto& a, const QDateTime& agora) {
    // Only the first ten characters, the day part of an ISO text, are parsed, so a time after it
    // does not make the date invalid.
    const QDate inicio = QDate::fromString(a.dataInicio.trimmed().left(10), Qt::ISODate);
    // The stored text is returned unchanged, with any time or spaces it has; the parsed day serves
    // only this check.
    if (inicio.isValid() && inicio.year() > 1900)
        return a.dataInicio;
    std::optional<QDateTime> primeira;
    for (const AcertoViagem& v : a.viagens) {
        // Trips are compared as moments and not as texts, and those whose date cannot be read are
        // passed over. If none can be read, the end date is returned.
        const auto d = lerMomentoAcerto(v.data, agora);
        if (d && (!primeira || *d < *primeira))
            primeira = d;
    }
    return primeira ? isoDiaAcerto(*primeira) : a.dataFim;
}

namespace {
// One shape serves the crew's advances, each receiver's advances and the owner's withdrawals.
JsonOrdenado vale(const AcertoVale& v) {
    JsonOrdenado o = JsonOrdenado::objeto();
    o.add("descricao", JsonOrdenado::texto(v.descricao));
    o.add("data", JsonOrdenado::texto(v.data));
    o.add("valor", JsonOrdenado::numero(v.valor));
    // The payable it settles: a later window's close leaves it out.
    o.add("conta_pagar_id", JsonOrdenado::texto(v.contaPagarId));
    return o;
}

// Crew rows and fishermen keep the key order their builders define.
JsonOrdenado linha(const QJsonObject& row, std::initializer_list<const char*> ordem) {
    JsonOrdenado o = JsonOrdenado::objeto();
    for (const char* k : ordem) {
        const QString chave = QLatin1String(k);
        // An absent key is left out rather than sent as null, and keys of the row that are not in
        // the list are not copied.
        if (row.contains(chave))
            o.add(chave, JsonOrdenado::de(row.value(chave)));
    }
    return o;
}

// These two overloads let the body pass a double or a Dinheiro alike and have both written with a
// fraction.
JsonOrdenado numero(double d) {
    return JsonOrdenado::numero(d);
}
JsonOrdenado numero(Dinheiro d) {
    return JsonOrdenado::numero(d);
}
} // namespace

// Long on purpose: the close request's body key by key, in the order the service reads it.
JsonOrdenado corpoFecharAcerto(const Acerto& a, const QString& barcoId, const AcertoFiguras& f,
                               const QDateTime& agora) {
    JsonOrdenado pescadores = JsonOrdenado::lista();
    for (const QJsonObject& p : pescadoresAcertoSnapshot(a.viagens, f.pctTripulacao)) {
        JsonOrdenado o = linha(p, {"pescador_id", "nome", "funcao"});
        // The numeric fields are added outside linha, because copying them through it would write
        // whole amounts as integers. A missing one becomes 0.0 here instead of being left out.
        o.add("partes", numero(p.value(QLatin1String("partes")).toDouble()));
        o.add("salario", numero(p.value(QLatin1String("salario")).toDouble()));
        o.add("valor", numero(p.value(QLatin1String("valor")).toDouble()));
        o.add("qtd_viagens", JsonOrdenado::inteiro(p.value(QLatin1String("qtd_viagens")).toInt()));
        JsonOrdenado viagens = JsonOrdenado::lista();
        for (const QJsonValue& v : p.value(QLatin1String("viagens")).toArray()) {
            const QJsonObject vo = v.toObject();
            JsonOrdenado item = JsonOrdenado::objeto();
            item.add("num", JsonOrdenado::inteiro(vo.value(QLatin1String("num")).toInt()));
            item.add("data", JsonOrdenado::texto(vo.value(QLatin1String("data")).toString()));
            item.add("valor", numero(vo.value(QLatin1String("valor")).toDouble()));
            item.add("partes", numero(vo.value(QLatin1String("partes")).toDouble()));
            viagens.append(std::move(item));
        }
        o.add("viagens", std::move(viagens));
        pescadores.append(std::move(o));
    }

    JsonOrdenado receptores = JsonOrdenado::lista();
    // Both splits run over the same receivers in the same order, so entry i of each belongs to
    // receiver i in the loop below. The list must not be filtered or sorted in between.
    const QList<Dinheiro> partes = repartirEntreReceptores(f.valorDonoBruto, f.receptores).partes;
    const QList<Dinheiro> saldos = repartirEntreReceptores(a.saldoDonoAnterior, f.receptores).partes;
    for (qsizetype i = 0; i < f.receptores.size(); ++i) {
        const AcertoReceptorCalculado& r = f.receptores.at(i);
        // When the rule does not discount advances individually the list stays empty, so the total
        // is zero and the receiver's amount is the part plus the carried balance.
        const QList<AcertoVale> vales =
            f.regra.descontarValesIndividual
                ? valesReceptorDoPeriodo(f.contas, barcoId, a.dataInicio, a.dataFim, r.usuario)
                : QList<AcertoVale>{};
        Dinheiro totalVales;
        JsonOrdenado valesJson = JsonOrdenado::lista();
        for (const AcertoVale& v : vales) {
            totalVales += v.valor;
            valesJson.append(vale(v));
        }
        const Dinheiro parte = partes.at(i);
        const Dinheiro saldoAnterior = saldos.at(i);
        JsonOrdenado o = JsonOrdenado::objeto();
        o.add("usuario", JsonOrdenado::texto(r.usuario));
        o.add("perfil", JsonOrdenado::texto(r.perfil));
        o.add("pct", numero(double(r.pct)));
        o.add("parte", numero(parte));
        o.add("total_vales", numero(totalVales));
        o.add("saldo_anterior", numero(saldoAnterior));
        // With a part of 5000, advances of 1200 and 300 carried in, the receiver gets 4100.
        // Advances larger than the rest make it negative, since nothing here stops at zero.
        o.add("valor", numero(semResiduoAcerto(parte - totalVales + saldoAnterior)));
        o.add("vales", std::move(valesJson));
        receptores.append(std::move(o));
    }

    JsonOrdenado viagens = JsonOrdenado::lista();
    JsonOrdenado ids = JsonOrdenado::lista();
    // The ids and the trip rows are filled in the same pass, so "viagem_ids" and
    // "viagens_snapshot" cover the same trips in the same order.
    for (const AcertoViagem& v : a.viagens) {
        ids.append(JsonOrdenado::texto(v.id));
        JsonOrdenado o = JsonOrdenado::objeto();
        o.add("num", JsonOrdenado::inteiro(v.num));
        o.add("data", JsonOrdenado::texto(v.data));
        o.add("lucro", numero(v.resultado));
        JsonOrdenado linhas = JsonOrdenado::lista();
        // The rows use the same crew percentage as the per-fisherman totals above, so the two
        // lists rest on one basis; changing only one would make them disagree.
        for (const QJsonObject& row : pescadoresSnapshotParaViagem(v, f.pctTripulacao)) {
            JsonOrdenado l = linha(row, {"pescador_id", "nome", "funcao"});
            l.add("partes", numero(row.value(QLatin1String("partes")).toDouble()));
            l.add("salario", numero(row.value(QLatin1String("salario")).toDouble()));
            l.add("valor", numero(row.value(QLatin1String("valor")).toDouble()));
            l.add("viagem_num", JsonOrdenado::inteiro(row.value(QLatin1String("viagem_num")).toInt()));
            l.add("viagem_data", JsonOrdenado::texto(row.value(QLatin1String("viagem_data")).toString()));
            linhas.append(std::move(l));
        }
        o.add("pescadores", std::move(linhas));
        viagens.append(std::move(o));
    }

    JsonOrdenado vales = JsonOrdenado::lista();
    for (const AcertoVale& v : a.vales)
        vales.append(vale(v));
    JsonOrdenado retiradas = JsonOrdenado::lista();
    // Taken from the computed figures and not from the settlement, whose own list may be absent;
    // figurasAcerto then searches the payables of the period.
    for (const AcertoVale& v : f.retiradas)
        retiradas.append(vale(v));

    // The lists are moved in below, so they must be complete by now and not be used afterwards.
    JsonOrdenado corpo = JsonOrdenado::objeto();
    corpo.add("barco_id", JsonOrdenado::texto(barcoId));
    corpo.add("viagem_ids", std::move(ids));
    corpo.add("periodo_label", JsonOrdenado::texto(a.periodo));
    corpo.add("meses_acerto", JsonOrdenado::inteiro(a.mesesAcerto));
    // May differ from the settlement's stored start, which the search for receivers' advances
    // above uses as it is.
    corpo.add("data_inicio", JsonOrdenado::texto(dataInicioExibicaoAcerto(a, agora)));
    corpo.add("data_fim", JsonOrdenado::texto(a.dataFim));
    corpo.add("pct_dono", numero(f.pctDono));
    corpo.add("pct_tripulacao", numero(f.pctTripulacao));
    corpo.add("descontar_vales", JsonOrdenado::booleano(f.regra.descontarVales));
    corpo.add("total_receitas", numero(f.totalReceitas));
    corpo.add("total_despesas", numero(f.totalDespesas));
    corpo.add("lucro_bruto", numero(f.lucro));
    corpo.add("valor_dono_bruto", numero(f.valorDonoBruto));
    corpo.add("total_retiradas_dono", numero(f.totalRetiradas));
    corpo.add("valor_dono_liquido", numero(f.valorDonoLiquido));
    corpo.add("valor_tripulacao", numero(f.valorTripulacao));
    corpo.add("total_vales", numero(f.totalVales));
    corpo.add("saldo_tripulacao", numero(f.saldoTripulacao));
    corpo.add("viagens_snapshot", std::move(viagens));
    corpo.add("pescadores_snapshot", std::move(pescadores));
    corpo.add("receptores_snapshot", std::move(receptores));
    corpo.add("vales_snapshot", std::move(vales));
    corpo.add("retiradas_dono_snapshot", std::move(retiradas));
    return corpo;
}
