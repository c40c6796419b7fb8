#include "features/relatorios/data/rel_dre_regras.h"

#include "features/acertos/data/acerto_numeros.h"
#include "features/acertos/data/acerto_regra.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/data/viagem_repository.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

const char* const kMesesCurtos[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                    "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

QDate primeiroDoMes(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

} // namespace

std::optional<QDate> relDataIso(const QString& text) {
    if (text.size() == 10) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        return std::nullopt;
    // A time without a zone is read as written; one with a zone or offset counts in UTC.
    if (dt.timeSpec() == Qt::LocalTime)
        return dt.date();
    return dt.toUTC().date();
}

QList<Barco> relBarcosDoEscopo(const QList<Barco>& barcos, const std::optional<QString>& escopo) {
    if (!escopo || *escopo == QLatin1String("todos"))
        return barcos;
    QList<Barco> out;
    for (const Barco& b : barcos)
        if (b.id == *escopo)
            out.append(b);
    return out;
}

std::optional<QString> relBarcoIdDoEscopo(const std::optional<QString>& escopo) {
    if (!escopo || *escopo == QLatin1String("todos"))
        return std::nullopt;
    return escopo;
}

// ---------------------------------------------------------------- Por Viagem

QCoro::Task<QList<Viagem>> fetchAllViagensRelatorio(std::shared_ptr<ViagemRepository> repo, QString barcoId) {
    // No status filter: the service's paging decides what a page holds, the report keeps the closed ones.
    return fetchAllViagens(std::move(repo), std::optional<QString>(std::move(barcoId)), std::nullopt);
}

namespace {
QCoro::Task<QList<Viagem>> carregarFechadas(std::shared_ptr<ViagemRepository> repo, QString barcoId) {
    QList<Viagem> todas = co_await fetchAllViagensRelatorio(std::move(repo), std::move(barcoId));
    co_return relViagensFechadas(std::move(todas));
}
} // namespace

const FutureProviderFamily<QList<Viagem>, QString> relViagemListProvider{
    "relViagemListProvider",
    [](Ref ref, QString barcoId) {
        return carregarFechadas(ref.watch(viagemRepositoryProvider), std::move(barcoId));
    },
    KeepAlive::Yes, relatoriosLifetime()};

QList<Viagem> relViagensFechadas(QList<Viagem> viagens) {
    QList<Viagem> out;
    for (Viagem& v : viagens)
        if (v.status.financeiroFechado())
            out.append(std::move(v));
    std::stable_sort(out.begin(), out.end(),
                     [](const Viagem& a, const Viagem& b) { return a.numero > b.numero; });
    return out;
}

namespace {
// 2024-03-05 shows 05/03/24; a text without three parts comes back as it came.
QString dataCurta(const QString& text) {
    const QStringList partes = text.split(QLatin1Char('-'));
    if (partes.size() < 3)
        return text;
    return partes[2] + QLatin1Char('/') + partes[1] + QLatin1Char('/') + partes[0].mid(2);
}

bool presente(const std::optional<QString>& v) {
    return v && !v->isEmpty();
}
} // namespace

QString relViagemLabel(const Viagem& viagem) {
    QString out = QStringLiteral("Viagem ") + QString::number(viagem.numero);
    if (!presente(viagem.dataSaida))
        return out;
    out += QStringLiteral("  ·  ") + dataCurta(*viagem.dataSaida);
    if (presente(viagem.dataRetorno))
        out += QStringLiteral(" – ") + dataCurta(*viagem.dataRetorno);
    return out;
}

QString relFmtMes(const QString& text) {
    const QStringList partes = text.split(QLatin1Char('-'));
    if (partes.size() < 2)
        return text;
    bool ok = false;
    const int mes = partes[1].toInt(&ok);
    if (!ok || mes < 1 || mes > 12)
        return text;
    return QString::fromLatin1(kMesesCurtos[mes - 1]) + QLatin1Char('/') + partes[0].mid(2);
}

// ---------------------------------------------------------------- Por Barco

QList<Barco> relBarcoEscolhidos(const QList<Barco>& barcos, const QStringList& selecionados) {
    QList<Barco> out;
    for (const Barco& b : barcos)
        if (selecionados.contains(b.id))
            out.append(b);
    return out;
}

bool relBarcoTodos(const QList<Barco>& barcos, const QStringList& selecionados) {
    return !barcos.isEmpty() && selecionados.size() == barcos.size();
}

QStringList relBarcoAlternar(QStringList selecionados, const QString& id) {
    if (selecionados.contains(id))
        selecionados.removeAll(id);
    else
        selecionados.append(id);
    return selecionados;
}

QStringList relBarcoSelecionarTodos(const QStringList& selecionados, const QList<Barco>& barcos) {
    QStringList todos;
    for (const Barco& b : barcos)
        if (!todos.contains(b.id))
            todos.append(b.id);
    return selecionados.size() == todos.size() ? QStringList{} : todos;
}

namespace {
Dinheiro campo(const QHash<QString, QMap<QString, Dinheiro>>& agregados, const QString& id,
               const char* chave) {
    return agregados.value(id).value(QLatin1String(chave));
}
} // namespace

QList<Barco> relBarcoRanking(QList<Barco> escolhidos,
                             const QHash<QString, QMap<QString, Dinheiro>>& agregados) {
    std::stable_sort(escolhidos.begin(), escolhidos.end(), [&](const Barco& a, const Barco& b) {
        return campo(agregados, a.id, "resultado") > campo(agregados, b.id, "resultado");
    });
    return escolhidos;
}

bool relBarcoTemFiguras(const QList<Barco>& escolhidos,
                        const QHash<QString, QMap<QString, Dinheiro>>& agregados) {
    for (const Barco& b : escolhidos)
        if (campo(agregados, b.id, "resultado") != Dinheiro() ||
            campo(agregados, b.id, "receitas") != Dinheiro())
            return true;
    return false;
}

// ---------------------------------------------------------------- Anual Acumulado

namespace {
std::optional<int> anoDoResumo(const RelatorioDreViagemResumo& r) {
    if (!r.dataReferencia)
        return std::nullopt;
    const std::optional<QDate> d = relDataIso(*r.dataReferencia);
    return d ? std::optional<int>(d->year()) : std::nullopt;
}

QSet<QString> idsDe(const QList<Barco>& barcos) {
    QSet<QString> ids;
    for (const Barco& b : barcos)
        ids.insert(b.id);
    return ids;
}
} // namespace

QList<int> relAnualAnos(const QList<RelatorioDreViagemResumo>& resumos, const QList<Barco>& barcosEscopo) {
    // Only the scope's boats make years: a year of other boats alone would be a line of zeros that lowers
    // the averages.
    const QSet<QString> ids = idsDe(barcosEscopo);
    QList<int> anos;
    for (const RelatorioDreViagemResumo& r : resumos) {
        if (!ids.contains(r.barcoId))
            continue;
        if (const auto ano = anoDoResumo(r); ano && !anos.contains(*ano))
            anos.append(*ano);
    }
    std::sort(anos.begin(), anos.end(), std::greater<int>());
    return anos;
}

QList<AcertoReceptor> relAnualReceptores(const QList<Barco>& barcosEscopo, const AcertoConfigMap& configs,
                                         bool consolidado) {
    if (consolidado || barcosEscopo.isEmpty())
        return {};
    QList<AcertoReceptor> out;
    for (const AcertoReceptor& r : acertoConfigDoBarco(configs, barcosEscopo.front().nome).receptores)
        if (!r.usuario.trimmed().isEmpty() && parsePercentualAcerto(r.pct).value_or(0) > 0)
            out.append(r);
    return out;
}

QList<RelLinhaAnual> relAnualLinhas(const QList<int>& anos, const QList<Barco>& barcosEscopo,
                                    const QList<AcertoReceptor>& receptores, const AcertoConfigMap& configs,
                                    const QList<RelatorioDreViagemResumo>& resumos) {
    QHash<int, qsizetype> indice;
    QList<RelLinhaAnual> linhas;
    for (int ano : anos) {
        indice.insert(ano, linhas.size());
        RelLinhaAnual l;
        l.label = QString::number(ano);
        linhas.append(l);
    }
    for (const Barco& barco : barcosEscopo) {
        const AcertoRegraCalculada regra = regraAcertoCalculada(configs, barco.nome);
        for (const RelatorioDreViagemResumo& r : resumos) {
            if (r.barcoId != barco.id)
                continue;
            const auto ano = anoDoResumo(r);
            if (!ano || !indice.contains(*ano))
                continue;
            RelLinhaAnual& l = linhas[indice.value(*ano)];
            l.receitas += r.totalReceitas;
            l.despesas += r.totalDespesas;
            l.tt += r.resultado;
            l.tripulacao += r.resultado * regra.pctTripulacao / 100;
            l.ll += r.resultado * regra.pctDono / 100;
        }
    }
    for (RelLinhaAnual& l : linhas)
        for (const AcertoReceptor& rec : receptores)
            l.receptores.append(parsePercentualAcerto(rec.pct).value_or(0) * l.ll / 100);
    return linhas;
}

RelLinhaAnual relAnualSomar(const QList<RelLinhaAnual>& linhas) {
    RelLinhaAnual s;
    s.label = QStringLiteral("Acumulado");
    for (const RelLinhaAnual& l : linhas) {
        s.receitas += l.receitas;
        s.despesas += l.despesas;
        s.tt += l.tt;
        s.tripulacao += l.tripulacao;
        s.ll += l.ll;
        for (qsizetype i = 0; i < l.receptores.size(); ++i) {
            if (s.receptores.size() <= i)
                s.receptores.append(Dinheiro());
            s.receptores[i] += l.receptores[i];
        }
    }
    return s;
}

RelLinhaAnual relAnualDividir(const RelLinhaAnual& linha, int divisor, const QString& label) {
    const double d = divisor < 1 ? 1 : divisor;
    RelLinhaAnual out;
    out.label = label;
    out.receitas = linha.receitas / d;
    out.despesas = linha.despesas / d;
    out.tt = linha.tt / d;
    out.tripulacao = linha.tripulacao / d;
    out.ll = linha.ll / d;
    for (Dinheiro v : linha.receptores)
        out.receptores.append(v / d);
    return out;
}

// ---------------------------------------------------------------- Por Pescador

double relPescadorPctTripulacao(const AcertoConfig& config) {
    if (const auto t = parsePercentualAcerto(config.pctTrip))
        return *t;
    if (const auto d = parsePercentualAcerto(config.pctDono))
        return std::clamp(100 - *d, 0.0, 100.0);
    return 50;
}

namespace {
// The first of return, departure and creation that is there; an empty text is there and then fails.
std::optional<QDate> dataDaViagem(const Viagem& v) {
    if (v.dataRetorno)
        return relDataIso(*v.dataRetorno);
    if (v.dataSaida)
        return relDataIso(*v.dataSaida);
    return relDataIso(v.criadoEm);
}
} // namespace

bool relViagemNoPeriodo(const Viagem& viagem, const QString& tipo, int ano, const QDate& inicio,
                        const QDate& fim) {
    if (!viagem.status.financeiroFechado())
        return false;
    const std::optional<QDate> d = dataDaViagem(viagem);
    if (!d)
        return false;
    if (tipo == QLatin1String("ano"))
        return d->year() == ano;
    const QDate mes = primeiroDoMes(*d);
    return mes >= primeiroDoMes(inicio) && mes <= primeiroDoMes(fim);
}

qint64 relCentavos(Dinheiro valor) {
    // std::llround rounds halves away from zero.
    return std::llround(valor.valor() * 100);
}

QList<RelPescadorDado> relCalcularRanking(const QList<Viagem>& viagens, int ano,
                                          const BarcosAdmMap& alocacoes, const QList<Barco>& barcosEscopo,
                                          const AcertoConfigMap& configs, const QDate& fim,
                                          const QDate& inicio,
                                          const QHash<QString, RelatorioDreViagemResumo>& resumosPorViagem,
                                          const QString& tipo) {
    QHash<QString, QList<const Viagem*>> porBarco;
    for (const Viagem& v : viagens)
        porBarco[v.barcoId].append(&v);

    QList<RelPescadorDado> linhas;
    QHash<QString, qsizetype> indice;
    for (const Barco& barco : barcosEscopo) {
        const double p = relPescadorPctTripulacao(acertoConfigDoBarco(configs, barco.nome));
        const QList<BarcoAlocacao> aloc = alocacoes.value(barco.nome);
        if (aloc.isEmpty())
            continue;
        QList<double> partes;
        partes.reserve(aloc.size());
        double total = 0;
        for (const BarcoAlocacao& a : aloc) {
            partes.append(parsePartesBonus(a.partes));
            total += partes.back();
        }
        if (!(total > 0))
            continue;
        for (const Viagem* v : porBarco.value(barco.id)) {
            if (!relViagemNoPeriodo(*v, tipo, ano, inicio, fim))
                continue;
            const auto it = resumosPorViagem.constFind(v->id);
            const Dinheiro r = it == resumosPorViagem.constEnd() ? Dinheiro() : it->resultado;
            if (!(r > Dinheiro()))
                continue;
            const Dinheiro porParte = r * p / 100 / total;
            for (qsizetype i = 0; i < aloc.size(); ++i) {
                const BarcoAlocacao& a = aloc[i];
                if (a.pescador.trimmed().isEmpty())
                    continue;
                auto pos = indice.constFind(a.pescador);
                if (pos == indice.constEnd()) {
                    pos = indice.insert(a.pescador, linhas.size());
                    linhas.append(RelPescadorDado{a.pescador, a.funcao, Dinheiro(), 0});
                }
                RelPescadorDado& l = linhas[*pos];
                l.valor += porParte * partes[i];
                l.viagens += 1;
            }
        }
    }
    struct Chave {
        qint64 centavos;
        QString nome;
    };
    QList<std::pair<Chave, RelPescadorDado>> ordenar;
    ordenar.reserve(linhas.size());
    for (RelPescadorDado& l : linhas)
        ordenar.append({Chave{relCentavos(l.valor), l.nome.toLower()}, std::move(l)});
    std::stable_sort(ordenar.begin(), ordenar.end(), [](const auto& a, const auto& b) {
        if (a.first.centavos != b.first.centavos)
            return a.first.centavos > b.first.centavos;
        return a.first.nome < b.first.nome;
    });
    QList<RelPescadorDado> out;
    out.reserve(ordenar.size());
    for (auto& [chave, dado] : ordenar)
        out.append(std::move(dado));
    return out;
}

QList<int> relPescadorAnos(const QList<Viagem>& viagens, int anoAtual) {
    QSet<int> vistos;
    for (const Viagem& v : viagens)
        if (const auto d = dataDaViagem(v))
            vistos.insert(d->year());
    QList<int> anos(vistos.begin(), vistos.end());
    std::sort(anos.begin(), anos.end(), std::greater<int>());
    if (anos.isEmpty())
        anos.append(anoAtual);
    return anos;
}

QString relPescadorParticipacao(Dinheiro valor, Dinheiro total) {
    const double pct = total > Dinheiro() ? valor / total * 100 : 0;
    return QString::number(pct, 'f', 1) + QLatin1Char('%');
}

QString relPescadorSubtitulo(const RelPescadorDado& dado) {
    return dado.funcao + QStringLiteral(" · ") + QString::number(dado.viagens) +
           (dado.viagens == 1 ? QStringLiteral(" viagem") : QStringLiteral(" viagens"));
}

// ---------------------------------------------------------------- Fiscal/Contábil

QMap<int, QHash<QString, Dinheiro>> relFiscalDadosPorAno(const QList<RelatorioDreViagemResumo>& resumos,
                                                         const QList<Barco>& barcosEscopo) {
    const QSet<QString> ids = idsDe(barcosEscopo);
    QMap<int, QHash<QString, Dinheiro>> out;
    for (const RelatorioDreViagemResumo& r : resumos) {
        if (!ids.contains(r.barcoId))
            continue;
        const std::optional<QDate> d = relDataIso(r.dataReferencia.value_or(QString()));
        if (!d)
            continue;
        out[d->year()][r.barcoId] += r.totalReceitas;
    }
    return out;
}

QString relFiscalResumoLabel(int anos, int barcos) {
    return QString::number(anos) + QStringLiteral(" ano") + (anos == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" · ") + QString::number(barcos) + QStringLiteral(" barco") +
           (barcos == 1 ? QString() : QStringLiteral("s"));
}
