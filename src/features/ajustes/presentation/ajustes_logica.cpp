/*
 * Turns the lists read for the settings screen into what its pages show: names grouped by initial,
 * entries gathered by boat, second lines of text, totals and lookups between names and ids. The
 * functions keep no state and, apart from the sort done in place, return new values. Unknown ids,
 * empty texts and unreadable numbers give an empty text, no value or zero instead of an error, so
 * one odd record does not stop a list from being drawn.
 */
#include "features/ajustes/presentation/ajustes_logica.h"

#include "core/http/app_exception.h"
#include "core/numeros/numero_texto.h"
#include "features/cadastros/data/decimal_text.h"

#include <QHash>
#include <algorithm>

namespace ajustes_logica {

QString letraDe(const QString& nome) {
    const QString t = nome.trimmed();
    if (t.isEmpty())
        return QStringLiteral("#");
    const QChar c = t.at(0).toUpper();
    // "élio" gives É, which lies past Z in Unicode, so the name goes to "#" and not to E.
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        return QString(c);
    return QStringLiteral("#");
}

// Sorts positions, not names, so each row can still point into the caller's list. For {"bruno",
// "Ana", "Álvaro"} the result is header A, row 1, header B, row 0, header "#", row 2.
QList<LinhaAgrupada> agruparPorInicial(const QStringList& nomes) {
    QList<int> ordem;
    for (int i = 0; i < nomes.size(); ++i)
        ordem.append(i);
    QStringList letras, chaves;
    for (const QString& n : nomes) {
        letras.append(letraDe(n));
        chaves.append(n.toLower());
    }
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        const bool aHash = letras[a] == QLatin1String("#"), bHash = letras[b] == QLatin1String("#");
        // When just one of the two is "#", a comes first exactly when b is the "#" one.
        if (aHash != bHash)
            return bHash;
        return chaves[a] < chaves[b];
    });
    QList<LinhaAgrupada> out;
    QString ultima;
    bool primeira = true;
    for (int i : ordem) {
        // The sort looks at the untrimmed name, so a letter can open twice: {" Bia", "ana",
        // "bruno"} gives the headers B, A, B.
        if (primeira || letras[i] != ultima) {
            out.append({letras[i], -1});
            ultima = letras[i];
            primeira = false;
        }
        out.append({QString(), i});
    }
    return out;
}

QString effectiveBarco(const QStringList& nomes, const QString& nome) {
    // first() may not be called on an empty list.
    if (nomes.isEmpty())
        return {};
    return nomes.contains(nome) ? nome : nomes.first();
}

namespace {
// When two boats share an id, the later one's name stays.
QHash<QString, QString> nomesPorId(const QList<Barco>& barcos) {
    QHash<QString, QString> out;
    for (const Barco& b : barcos)
        out.insert(b.id, b.nome);
    return out;
}
} // namespace

FixasPorBarco despesasFixasPorBarco(const QList<DespesaFixaItem>& fixas, const QList<Barco>& barcos,
                                    const QList<FornecedorItem>& fornecedores) {
    const QHash<QString, QString> barcoNome = nomesPorId(barcos);
    QHash<QString, QString> fornecedorNome;
    for (const FornecedorItem& f : fornecedores)
        if (f.id && !f.id->isEmpty())
            fornecedorNome.insert(*f.id, f.nome);
    FixasPorBarco out;
    // Each expense is copied, so filling in the supplier's name leaves the caller's list as it
    // was.
    for (DespesaFixaItem d : fixas) {
        const QString nome = barcoNome.value(d.barcoId.value_or(QString()));
        if (nome.isEmpty())
            continue;
        if (d.fornecedor.isEmpty())
            d.fornecedor = fornecedorNome.value(d.fornecedorId.value_or(QString()));
        // Boats with the same name share one list, because the key is the name and not the id.
        QList<DespesaFixaItem> lista = out.value(nome);
        lista.append(d);
        out.insert(nome, lista);
    }
    return out;
}

CaixasPorBarco caixaReservasPorBarco(const QList<CaixaReservaItem>& caixas, const QList<Barco>& barcos) {
    const QHash<QString, QString> barcoNome = nomesPorId(barcos);
    CaixasPorBarco out;
    for (const CaixaReservaItem& c : caixas) {
        const QString nome = barcoNome.value(c.barcoId.value_or(QString()));
        // A reserve whose boat is unknown or nameless has no key to go under and is left out.
        if (nome.isEmpty())
            continue;
        QList<CaixaReservaItem> lista = out.value(nome);
        lista.append(c);
        out.insert(nome, lista);
    }
    return out;
}

void ordenarCategorias(QList<DespesaCategoriaItem>& categorias) {
    // The order is by character code, so "água" comes after "viagem"; names equal but for case
    // keep their order.
    std::stable_sort(categorias.begin(), categorias.end(),
                     [](const DespesaCategoriaItem& a, const DespesaCategoriaItem& b) {
                         return a.nome.toLower() < b.nome.toLower();
                     });
}

QList<DespesaCategoriaItem> despesasVariaveis(const QList<DespesaCategoriaItem>& categorias) {
    QList<DespesaCategoriaItem> out;
    for (const DespesaCategoriaItem& c : categorias)
        if (!c.mensal)
            out.append(c);
    ordenarCategorias(out);
    return out;
}

QString juntarMeta(const QStringList& partes) {
    QStringList cheias;
    // Blank parts are dropped before joining, so {"Mestre", " "} gives "Mestre" with no dangling
    // separator.
    for (const QString& p : partes)
        if (!p.trimmed().isEmpty())
            cheias.append(p.trimmed());
    return cheias.join(QStringLiteral(" · "));
}

QString funcaoExibicao(const PescadorItem& p, const QList<FuncaoItem>& funcoes) {
    if (!p.funcao.trimmed().isEmpty())
        return p.funcao.trimmed();
    // Without the check for an empty id, it could match a role that also has an empty one.
    if (p.funcaoId && !p.funcaoId->isEmpty())
        for (const FuncaoItem& f : funcoes)
            if (f.id == p.funcaoId)
                return f.nome;
    return {};
}

QString pescadorMeta(const PescadorItem& p, const QList<FuncaoItem>& funcoes) {
    return juntarMeta({funcaoExibicao(p, funcoes), p.doc});
}

QString barcoMeta(const Barco& b) {
    const QString tie = b.tieRegistro.value_or(QString()).trimmed();
    const QString ano = b.ano.value_or(QString()).trimmed();
    const QString comp = b.comprimentoM.value_or(QString()).trimmed();
    return juntarMeta({tie.isEmpty() ? QString() : QStringLiteral("TIE/Reg: ") + tie, ano,
                       comp.isEmpty() ? QString() : comp + QStringLiteral("m")});
}

double partesValor(const QString& partes) {
    // " 1,5 " becomes "1.5" and counts 1.5. Nothing is refused here: partesValidas decides what
    // may be sent.
    return numtexto::lerC(numtexto::virgulaComoPonto(partes.trimmed())).value_or(0.0);
}

bool partesValidas(const QString& partes) {
    return problemaDasPartes(partes).isEmpty();
}

QString totalPartesTexto(double total) {
    // 3.0 is shown as "3", while 2.5 is shown as "2.50".
    if (total == double(qint64(total)))
        return QString::number(qint64(total));
    return QString::number(total, 'f', 2);
}

double totalMensalAtivo(const QList<DespesaFixaItem>& fixas) {
    double total = 0;
    for (const DespesaFixaItem& d : fixas) {
        if (!d.ativo)
            continue;
        // The stored text is read without the comma replacement partesValor makes; an unreadable
        // amount adds zero.
        total += numtexto::lerC(d.valor.trimmed()).value_or(0.0);
    }
    return total;
}

std::optional<QString> fornecedorIdPorNome(const QList<FornecedorItem>& fornecedores, const QString& nome) {
    const QString alvo = nome.trimmed().toLower();
    if (alvo.isEmpty())
        return std::nullopt;
    // The first match ends the search, even when that supplier has no id to give.
    for (const FornecedorItem& f : fornecedores)
        if (f.nome.trimmed().toLower() == alvo)
            return f.id;
    return std::nullopt;
}

QString fornecedorNomePorId(const QList<FornecedorItem>& fornecedores, const std::optional<QString>& id) {
    if (!id || id->isEmpty())
        return {};
    for (const FornecedorItem& f : fornecedores)
        if (f.id == id)
            return f.nome;
    return {};
}

QStringList formasParaFornecedor(const QList<PagamentoItem>& pagamentos, const QString& formaAtual) {
    QStringList out;
    // The supplier's own method is compared exactly, case included, and keeps its place in the
    // list.
    for (const PagamentoItem& p : pagamentos)
        if (p.ativo || (!formaAtual.isEmpty() && p.nome == formaAtual))
            out.append(p.nome);
    return out;
}

QString semPrefixo(const QString& texto) {
    return AppException::withoutPrefix(texto);
}

} // namespace ajustes_logica
