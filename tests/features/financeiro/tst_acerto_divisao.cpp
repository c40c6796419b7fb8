#include "features/acertos/data/acerto_fechar.h"
#include "features/acertos/data/acerto_figuras.h"
#include "features/acertos/data/acerto_pdf_data.h"
#include "features/acertos/presentation/acerto_telas_logica.h"
#include "fechamento_redividido.h"
#include "standin/standin_client.h"
#include "support/standin_fixture.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>
#include <QTime>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

qint64 cents(double v) {
    return std::llround(v * 100.0);
}
qint64 cents(Dinheiro d) {
    return cents(d.valor());
}

struct Leitor : AcertoLeitor {
    AcertoConfigMap configs;
    QDateTime agora() const override { return QDateTime(QDate(2025, 6, 15), QTime(10, 0), Qt::UTC); }
    AcertoConfigMap configuracoes() const override { return configs; }
    QList<Viagem> viagens() const override { return {}; }
    QList<ContaPagar> contasPagar() const override { return {}; }
    QList<AcertoPersistido> acertos(const QString&) const override { return {}; }
    QList<AcertoTripulacaoPersistido> acertosTripulacao(const QString&) const override { return {}; }
    QList<AcertoDonoPersistido> acertosDono(const QString&) const override { return {}; }
    std::optional<QList<BarcoAlocacao>> alocacoes(const QString&) const override { return std::nullopt; }
    std::optional<QJsonObject> dre(const QString&) const override { return std::nullopt; }
};

const QString kBarco = QStringLiteral("barco-p");
const QString kNome = QStringLiteral("Pargo");
const AcertoUsuario kDono{QStringLiteral("admin"), std::nullopt};

// One open settlement of random trips (profits and losses, in cents), a random owner share with two
// decimals, 0 to 4 receivers adding to 100 %, less or more, and a random owner balance carried in.
struct Caso {
    QList<qint64> resultados;
    QString pctDono;
    QString pctTrip;
    QList<int> receptores;
    qint64 saldoDonoAnterior = 0;

    static Caso sortear(QRandomGenerator& g) {
        Caso c;
        const int viagens = 1 + g.bounded(4);
        for (int i = 0; i < viagens; ++i)
            c.resultados << qint64(g.bounded(4000000)) - 1000000;
        const int pct = g.bounded(10001); // hundredths of a percent
        c.pctDono = QString::number(pct / 100.0, 'f', 2).replace('.', ',');
        c.pctTrip = QString::number((10000 - pct) / 100.0, 'f', 2).replace('.', ',');
        const int n = g.bounded(5);
        switch (g.bounded(3)) {
        case 0: // adding to 100: the cuts of n − 1 random points of 1..99
            if (n > 0) {
                QList<int> cortes{0, 100};
                while (cortes.size() < n + 1) {
                    const int p = 1 + g.bounded(99);
                    if (!cortes.contains(p))
                        cortes << p;
                }
                std::sort(cortes.begin(), cortes.end());
                for (qsizetype i = 1; i < cortes.size(); ++i)
                    c.receptores << cortes[i] - cortes[i - 1];
            }
            break;
        case 1: // less than 100
            for (int i = 0, resta = 99; i < n && resta > 0; ++i) {
                const int p = 1 + g.bounded(resta);
                c.receptores << p;
                resta -= p;
            }
            break;
        default: // any, often more than 100
            for (int i = 0; i < n; ++i)
                c.receptores << 1 + g.bounded(100);
        }
        c.saldoDonoAnterior = qint64(g.bounded(2000000)) - 500000;
        return c;
    }
    int somaReceptores() const {
        int s = 0;
        for (int p : receptores)
            s += p;
        return s;
    }
    AcertoConfig config() const {
        AcertoConfig c;
        c.viagens = QString::number(resultados.size());
        c.pctDono = pctDono;
        c.pctTrip = pctTrip;
        for (qsizetype i = 0; i < receptores.size(); ++i)
            c.receptores << AcertoReceptor{QStringLiteral("Receptor %1").arg(i + 1),
                                           QString::number(receptores[i])};
        return c;
    }
    Leitor leitor() const {
        Leitor l;
        l.configs.insert(kNome, config());
        return l;
    }
    Acerto acerto() const {
        Acerto a;
        a.status = EstadoAcerto::Aberto;
        a.dataInicio = QStringLiteral("2025-03-01");
        a.dataFim = QStringLiteral("2025-03-31");
        for (qsizetype i = 0; i < resultados.size(); ++i) {
            AcertoViagem v;
            v.id = QStringLiteral("v%1").arg(i + 1);
            v.num = int(i + 1);
            v.data = QStringLiteral("2025-03-%1").arg(10 + i);
            v.status = EtapaViagem::Fechada;
            v.resultado = Dinheiro(resultados[i] / 100.0);
            v.receitas = Dinheiro(std::max<qint64>(resultados[i], 0) / 100.0 + 5000);
            v.despesas = v.receitas - v.resultado;
            a.viagens << v;
        }
        a.saldoDonoAnterior = Dinheiro(saldoDonoAnterior / 100.0);
        return a;
    }
    // The same settlement as the service sees it: the first window of a boat whose last closed settlement
    // (of a trip before these) carried the owner's balance in; its period runs from 1900 to the reader's day.
    Acerto acertoNoServico() const {
        Acerto a = acerto();
        a.dataInicio = QStringLiteral("1900-01-01");
        a.dataFim = QStringLiteral("2025-06-15");
        a.periodo = QStringLiteral("Março/2025");
        return a;
    }
    qint64 lucro() const {
        qint64 s = 0;
        for (qint64 r : resultados)
            s += r;
        return s;
    }
    QString descrever() const {
        QStringList r;
        for (qint64 v : resultados)
            r << QString::number(v);
        QStringList p;
        for (int v : receptores)
            p << QString::number(v);
        return QStringLiteral("viagens [%1] dono %2 receptores [%3] saldo anterior %4")
            .arg(r.join(','), pctDono, p.join(','))
            .arg(saldoDonoAnterior);
    }
};

// The parts, their whole and their exact shares; what breaks, or empty.
QString partesQuebradas(const QList<qint64>& partes, qint64 resto, qint64 todo, const QList<double>& exatas) {
    qint64 soma = resto;
    for (qint64 p : partes)
        soma += p;
    if (soma != todo)
        return QStringLiteral("partes somam %1 de %2").arg(soma).arg(todo);
    for (qsizetype i = 0; i < partes.size(); ++i) {
        if (std::fabs(partes[i] - exatas[i]) >= 1.0 + 1e-6)
            return QStringLiteral("parte %1: %2 para %3 exatos").arg(i).arg(partes[i]).arg(exatas[i]);
    }
    return {};
}

QJsonObject corpo(const Caso& c) {
    const Leitor l = c.leitor();
    const Acerto a = c.acertoNoServico();
    const AcertoFiguras f = figurasAcerto(l, a, kBarco, kNome, kDono);
    return corpoFecharAcerto(a, kBarco, f, l.agora()).toQJson().toObject();
}

// The organisation the stand-in starts with for a case: the boat, its closed trips and their statements,
// and its settlement configuration.
QByteArray semente(const Caso& c) {
    QJsonArray viagens;
    QJsonObject dre;
    const Acerto a = c.acerto();
    for (const AcertoViagem& v : a.viagens) {
        viagens.append(QJsonObject{{"id", v.id},
                                   {"barco_id", kBarco},
                                   {"numero", v.num},
                                   {"status", "fechada"},
                                   {"data_saida", v.data},
                                   {"data_retorno", v.data}});
        dre.insert(v.id, QJsonObject{{"total_receitas", v.receitas.valor()},
                                     {"total_despesas", v.despesas.valor()},
                                     {"resultado", v.resultado.valor()}});
    }
    // The boat's last closed settlement, of an earlier trip, leaves the owner's balance to carry in.
    const QJsonObject anterior{{"id", "anterior"},
                               {"barco_id", kBarco},
                               {"numero", 1},
                               {"status", "fechado"},
                               {"valor_dono_liquido", c.saldoDonoAnterior / 100.0},
                               {"total_retiradas_dono", 0.0},
                               {"saldo_dono_anterior", 0.0},
                               {"viagens_snapshot", QJsonArray{QJsonObject{{"num", 0}}}}};
    return QJsonDocument(QJsonObject{{"barcos", QJsonArray{QJsonObject{{"id", kBarco}, {"nome", kNome}}}},
                                     {"viagens", viagens},
                                     {"dre", dre},
                                     {"acertos", QJsonArray{anterior}},
                                     {"acerto_config", QJsonObject{{kNome, c.config().toJson()}}}})
        .toJson();
}

quint64 sementeAleatoria() {
    return qEnvironmentVariableIsSet("DIVISAO_SEED") ? qEnvironmentVariable("DIVISAO_SEED").toULongLong()
                                                     : QRandomGenerator::global()->generate64();
}

} // namespace

// A settlement's money splits that are booked or carried on: the result between the owner side and the crew,
// and the owner side (and the owner's balance carried in) among the receivers.
class TstAcertoDivisao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Over random settlements, every split adds up to its whole to the cent with each part within a cent of
    // its exact share, and the close request, the screen and the document carry the same parts.
    void partsAddUpAndAgreeEverywhere() {
        const quint64 s = sementeAleatoria();
        QRandomGenerator g(s);
        for (int n = 0; n < 3000; ++n) {
            const Caso c = Caso::sortear(g);
            const QString onde = QStringLiteral("semente %1, caso %2: %3").arg(s).arg(n).arg(c.descrever());
            const Leitor l = c.leitor();
            const Acerto a = c.acerto();
            const AcertoFiguras f = figurasAcerto(l, a, kBarco, kNome, kDono);
            const double pctDono = f.regra.pctDono;
            const double lucro = double(c.lucro());
            QString quebra =
                partesQuebradas({cents(f.valorDonoBruto), cents(f.valorTripulacao)}, 0, c.lucro(),
                                {lucro * pctDono / 100, lucro * (100 - pctDono) / 100});
            QVERIFY2(quebra.isEmpty(), qPrintable(onde + QStringLiteral(" (dono e tripulação): ") + quebra));

            const QJsonObject b = corpoFecharAcerto(a, kBarco, f, l.agora()).toQJson().toObject();
            const QJsonArray rs = b.value("receptores_snapshot").toArray();
            QCOMPARE(rs.size(), c.receptores.size());
            const qint64 bruto = cents(b.value("valor_dono_bruto").toDouble());
            QCOMPARE(bruto, cents(f.valorDonoBruto));
            // Each receiver takes its percentage. Beyond 100 % their total is the sum of the percentages of
            // the whole, rounded to the cent, shared in proportion; the owner keeps what is left, below
            // nothing.
            const int soma = c.somaReceptores();
            const auto totalDasPartes = [soma](qint64 todo) {
                return soma <= 100 ? double(todo) * soma / 100
                                   : double(std::llround(double(std::llabs(todo)) * soma / 100) *
                                            (todo < 0 ? -1 : 1));
            };
            QList<qint64> partes, saldos;
            QList<double> exatasPartes, exatasSaldos;
            for (qsizetype i = 0; i < rs.size(); ++i) {
                partes << cents(rs[i].toObject().value("parte").toDouble());
                saldos << cents(rs[i].toObject().value("saldo_anterior").toDouble());
                exatasPartes << totalDasPartes(bruto) * c.receptores[i] / std::max(soma, 1);
                exatasSaldos << totalDasPartes(c.saldoDonoAnterior) * c.receptores[i] / std::max(soma, 1);
            }
            quebra =
                partesQuebradas(partes, cents(b.value("valor_dono_liquido").toDouble()), bruto, exatasPartes);
            QVERIFY2(quebra.isEmpty(), qPrintable(onde + QStringLiteral(" (receptores): ") + quebra));
            const qint64 restoSaldo =
                c.saldoDonoAnterior - std::accumulate(saldos.begin(), saldos.end(), qint64(0));
            quebra = partesQuebradas(saldos, restoSaldo, c.saldoDonoAnterior, exatasSaldos);
            QVERIFY2(quebra.isEmpty(), qPrintable(onde + QStringLiteral(" (saldo anterior): ") + quebra));
            if (soma >= 100) {
                // The owner keeps what the receivers' own percentages leave: nothing at 100 %, less than
                // nothing beyond it.
                QVERIFY2(restoSaldo == c.saldoDonoAnterior - qint64(totalDasPartes(c.saldoDonoAnterior)),
                         qPrintable(onde));
                QVERIFY2(cents(f.valorDonoLiquido) == bruto - qint64(totalDasPartes(bruto)),
                         qPrintable(onde));
            }

            const AcertoPdfData pdf = AcertoPdfData::fromAcertoAberto(
                a, acertoPdfAbertoDeFiguras(kBarco, kNome, f, AcertoPdfTipo::dono), l.agora());
            QCOMPARE(pdf.receptores.size(), rs.size());
            for (qsizetype i = 0; i < rs.size(); ++i) {
                const AcertoReceptorConta tela = contaReceptorAcerto(a, f, kBarco, f.receptores[i]);
                QVERIFY2(cents(tela.parte) == partes[i] && cents(tela.saldoAnterior) == saldos[i],
                         qPrintable(onde + QStringLiteral(" (tela, receptor %1)").arg(i)));
                QVERIFY2(cents(pdf.receptores[i].value("parte").toDouble()) == partes[i] &&
                             cents(pdf.receptores[i].value("saldo_anterior").toDouble()) == saldos[i],
                         qPrintable(onde + QStringLiteral(" (documento, receptor %1)").arg(i)));
            }
        }
    }

    // The stand-in splits as the client does: it keeps the client's close of random settlements (receivers
    // below, at and beyond 100 %), figure for figure, and refuses the same close with one cent moved between
    // two parts that still add up, with the sides left in fractions of a cent, re-split at another owner's
    // share or other receivers than the boat's rule, or with a receiver's share of the carried balance moved.
    void theServiceKeepsTheClientsPartsAndNoOthers() {
        const quint64 s = sementeAleatoria();
        QRandomGenerator g(s);
        for (int n = 0; n < 12; ++n) {
            const Caso c = Caso::sortear(g);
            const QString onde = QStringLiteral("semente %1, caso %2: %3").arg(s).arg(n).arg(c.descrever());
            StandinFixture::Config config;
            config.seedDocument = semente(c);
            config.clock = Leitor().agora(); // the close is dated on the reader's day
            StandinFixture f(config);
            const QString token = f.signIn("dono").value("access_token").toString();
            const auto fechar = [&](const QJsonObject& b) {
                httplib::Headers h{
                    {"Idempotency-Key", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()}};
                return call(f.port(), "POST", "/v1/acertos/fechar", json(b), token, 10000, h);
            };
            const QJsonObject b = corpo(c);

            QJsonObject lados = b;
            const double centavo = b.value("valor_dono_bruto").toDouble() >= 0 ? 0.01 : -0.01;
            lados.insert("valor_dono_bruto", b.value("valor_dono_bruto").toDouble() - centavo);
            lados.insert("valor_tripulacao", b.value("valor_tripulacao").toDouble() + centavo);
            Answer a = fechar(lados);
            QVERIFY2(a.status == 422, qPrintable(onde + QString::fromUtf8(a.body)));
            // Each side as its percentage of the result, unrounded, as closes were sent before.
            const double lucro = b.value("lucro_bruto").toDouble();
            QJsonObject antigos = b;
            antigos.insert("valor_dono_bruto", b.value("pct_dono").toDouble() * lucro / 100);
            antigos.insert("valor_tripulacao", b.value("pct_tripulacao").toDouble() * lucro / 100);
            const auto fracao = [](double v) { return std::fabs(v * 100 - std::round(v * 100)) > 1e-6; };
            if (fracao(antigos.value("valor_dono_bruto").toDouble()) ||
                fracao(antigos.value("valor_tripulacao").toDouble())) {
                a = fechar(antigos);
                QVERIFY2(a.status == 422, qPrintable(onde + QString::fromUtf8(a.body)));
            }
            if (!c.receptores.isEmpty()) {
                QJsonObject receptores = b;
                QJsonArray rs = b.value("receptores_snapshot").toArray();
                QJsonObject r = rs[0].toObject();
                r.insert("parte", r.value("parte").toDouble() + 0.01);
                rs[0] = r;
                receptores.insert("receptores_snapshot", rs);
                receptores.insert("valor_dono_liquido", b.value("valor_dono_liquido").toDouble() - 0.01);
                a = fechar(receptores);
                QVERIFY2(a.status == 422, qPrintable(onde + QString::fromUtf8(a.body)));
            }

            // A direct call that moves money between the sides at another owner's share, every figure
            // re-split so that the body still adds up: refused, as the boat's rule says otherwise.
            const double outroDono = b.value("pct_dono").toDouble() >= 50 ? 0 : 100;
            a = fechar(redividirFechamento(b, outroDono));
            QVERIFY2(a.status == 422 && a.object().value("message").toString().startsWith(
                                            "Os percentuais do acerto não são os da regra do barco"),
                     qPrintable(onde + QString::fromUtf8(a.body)));
            if (!c.receptores.isEmpty()) {
                // One receiver a point more (or one more receiver), the owner's side re-split among them.
                QList<double> pcts;
                for (int p : c.receptores)
                    pcts << p;
                pcts[0] += 1;
                a = fechar(redividirFechamento(b, b.value("pct_dono").toDouble(), pcts));
                QVERIFY2(a.status == 422 && a.object().value("message").toString().startsWith(
                                                "Os receptores do acerto não são os da regra do barco"),
                         qPrintable(onde + QString::fromUtf8(a.body)));
                // The owner's carried balance: a cent more to one receiver, its amount following.
                QJsonObject saldos = b;
                QJsonArray rs = b.value("receptores_snapshot").toArray();
                QJsonObject r = rs[0].toObject();
                r.insert("saldo_anterior", r.value("saldo_anterior").toDouble() + 0.01);
                r.insert("valor", r.value("valor").toDouble() + 0.01);
                rs[0] = r;
                saldos.insert("receptores_snapshot", rs);
                a = fechar(saldos);
                QVERIFY2(a.status == 422 && a.object().value("message").toString().contains("saldo anterior"),
                         qPrintable(onde + QString::fromUtf8(a.body)));
            }

            a = fechar(b);
            QVERIFY2(a.status == 200 || a.status == 201, qPrintable(onde + QString::fromUtf8(a.body)));
            // What the service carried in is the balance the client split among the receivers.
            QCOMPARE(cents(a.object().value("saldo_dono_anterior").toDouble()), c.saldoDonoAnterior);
            const QJsonObject guardado = a.object();
            for (const char* k : {"valor_dono_bruto", "valor_tripulacao", "valor_dono_liquido"})
                QVERIFY2(cents(guardado.value(k).toDouble()) == cents(b.value(k).toDouble()),
                         qPrintable(onde + QLatin1String(k)));
            QCOMPARE(guardado.value("receptores_snapshot"), b.value("receptores_snapshot"));
        }
    }
};

QTEST_GUILESS_MAIN(TstAcertoDivisao)
#include "tst_acerto_divisao.moc"
