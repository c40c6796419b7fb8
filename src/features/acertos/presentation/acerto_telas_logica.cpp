/*
 * Turns the settlement engine's results into what the settlement screens show: cached readings
 * reached by a composed key, one receiver's account, and the texts, file names and subjects built
 * from them. A provider splits its key, wraps its Ref in a reader and passes that reader to the
 * engine, so the settlement, its figures and the flags on its inputs all come from the same
 * reader. The remaining functions work from their arguments alone. The key builders and the
 * providers must agree on the separator and on the order of the fields.
 */
#include "features/acertos/presentation/acerto_telas_logica.h"

#include "features/acertos/data/acerto_fechar.h"
#include "features/acertos/data/acerto_leitor_holders.h"
#include "features/acertos/data/acerto_numeros.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/utils/formatters.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace {
// A control character, so ids and names with spaces, dashes or slashes still split into the right
// fields. decimoQuartoProvider splits its key on the same character written out, so a change here
// has to be made there too.
const QChar kSeparador(0x1f);
}

QString chaveAcertoBarco(const QString& barcoId, const QString& barcoNome) {
    return barcoId + kSeparador + barcoNome;
}

// An empty acertoId still leaves its separator in the key, so the boat's id stays at index 1 and
// its name at index 2.
QString chaveAcertoSelecionado(const QString& acertoId, const QString& barcoId, const QString& barcoNome) {
    return acertoId + kSeparador + barcoId + kSeparador + barcoNome;
}

const ProviderFamily<QList<Acerto>, QString> acertosCalculadosProvider{
    "acertosCalculadosProvider", [](Ref ref, QString chave) {
        // Fields are taken with value(), which gives an empty string for a missing index, so a
        // short key does not read past the list.
        const QStringList p = chave.split(kSeparador);
        AcertoLeitorHolders leitor(ref);
        return acertosCalculadosPorBarco(leitor, p.value(0), p.value(1));
    }};

const ProviderFamily<std::optional<AcertoDetalhe>, QString> acertoDetalheProvider{
    "acertoDetalheProvider", [](Ref ref, QString chave) -> std::optional<AcertoDetalhe> {
        const QStringList p = chave.split(kSeparador);
        AcertoLeitorHolders leitor(ref);
        const std::optional<Acerto> a =
            acertoSelecionadoCalculado(leitor, p.value(0), p.value(1), p.value(2));
        if (!a)
            return std::nullopt;
        AcertoDetalhe d;
        d.acerto = *a;
        d.figuras = figurasAcerto(leitor, *a, p.value(1), p.value(2), leitor.usuario());
        d.agora = leitor.agora();
        // The flags below are asked for this settlement's trips only, so a slow or failed
        // statement of another trip does not hold these figures back.
        QStringList viagemIds;
        for (const AcertoViagem& v : d.acerto.viagens)
            viagemIds.append(v.id);
        d.figurasFinais = leitor.completo(viagemIds);
        d.figurasProntas = leitor.respondido(viagemIds);
        // Final figures have no failed input, so the list stays empty for them. It can also be
        // empty when the figures are not final, while inputs are still loading.
        if (!d.figurasFinais)
            d.falhas = leitor.falhas(viagemIds);
        return d;
    }};

AcertoReceptorConta contaReceptorAcerto(const Acerto& a, const AcertoFiguras& f, const QString& barcoId,
                                        const AcertoReceptorCalculado& r) {
    AcertoReceptorConta c;
    c.receptor = r;
    // When the rule does not discount advances, the list stays empty and the total below adds
    // nothing to the account.
    if (f.regra.descontarValesIndividual)
        c.vales = valesReceptorDoPeriodo(f.contas, barcoId, a.dataInicio, a.dataFim, r.usuario);
    // The receiver's place among the settlement's receivers (the first of its name and share), so the screen
    // shows the parts the close books; one not among them is split alone.
    const qsizetype i = f.receptores.indexOf(r);
    const QList<AcertoReceptorCalculado> receptores = i >= 0 ? f.receptores : QList{r};
    const qsizetype k = i >= 0 ? i : 0;
    // Both splits use the same list and the same k, so the part and the carried balance belong to
    // one receiver. This relies on the split returning one part per receiver, in the list's order.
    c.parte = repartirEntreReceptores(f.valorDonoBruto, receptores).partes.at(k);
    for (const AcertoVale& v : c.vales)
        c.totalVales += v.valor;
    c.saldoAnterior = repartirEntreReceptores(a.saldoDonoAnterior, receptores).partes.at(k);
    // A part of 1000 with advances of 200 and a carried balance of -50 gives 750. The residue step
    // comes last, on the finished sum and not on each term.
    c.saldo = semResiduoAcerto(c.parte - c.totalVales + c.saldoAnterior);
    return c;
}

QString fmtPctAcerto(double x) {
    // Infinity equals its own rounding, so without the finite test it would reach the integer
    // cast, which is undefined for it.
    if (std::isfinite(x) && x == std::round(x))
        return QString::number(qint64(x));
    return QString::number(x, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString fmtDataDetalheAcerto(const QString& text) {
    // Month and day may have one digit, and the date must end the text or be followed by "T" or a
    // space: "2024-3-5T10:00" gives "05/03/2024", while "2024-03-055" is refused.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:$|[T ])"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QStringLiteral("—");
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The pattern only counts digits, so a day that does not exist, such as 2023-02-30, is caught
    // here.
    if (!d.isValid())
        return QStringLiteral("—");
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year());
}

QString fmtDataValeAcerto(const QString& text) {
    const QStringList p = text.split(QLatin1Char('-'));
    if (p.size() < 3)
        return text;
    // The parts are swapped as text, without padding: "2024-3-5" gives "5/3/24".
    return p[2] + QLatin1Char('/') + p[1] + QLatin1Char('/') + p[0].mid(2);
}

QString fmtPartesAcerto(double x) {
    if (std::isfinite(x) && x == std::round(x))
        return QString::number(qint64(x));
    QString s = QString::number(x, 'f', 2);
    // The loop stops at the point, so 9.999, rounded to "10.00", is cut to "10." and keeps the
    // zero of its whole part; the bare point goes next. 2.5 goes from "2.50" to "2,5".
    while (s.contains(QLatin1Char('.')) && s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString fmtDeducaoAcerto(Dinheiro x) {
    // The sign is dropped first so that a negative amount does not show two minus signs.
    return QStringLiteral("- ") + fmtBrlPrefixed(Dinheiro(std::abs(x.valor())));
}

QString subtituloDetalheAcerto(const QString& barcoNome, const Acerto& a, const AcertoFiguras& f,
                               const QDateTime& agora) {
    const bool aberto = a.status == EstadoAcerto::Aberto;
    QString status;
    std::optional<QString> extra;
    if (aberto && f.podeFechar) {
        status = QStringLiteral("Finalizada");
        // The date is that of the list's last entry, so it depends on the list's order. The empty
        // test is needed because last() requires an element.
        if (!f.viagensFechadas.isEmpty())
            extra = f.viagensFechadas.last().data;
    } else if (aberto) {
        status = QStringLiteral("Em andamento");
    } else {
        status = QStringLiteral("Fechado");
        extra = a.dataFechamento;
    }
    QString s = barcoNome + QStringLiteral(" · ") + fmtDataDetalheAcerto(dataInicioExibicaoAcerto(a, agora));
    // A date that is present but does not read still takes its place, as "—".
    if (extra)
        s += QStringLiteral(" · ") + fmtDataDetalheAcerto(*extra);
    return s + QStringLiteral(" · ") + status;
}

QString rotuloDocumentoAcerto(AcertoDocumentoTipo t) {
    // There is no default case, so compilers that check enum switches can point out a kind added
    // without a label. The empty return covers a value outside the enum.
    switch (t) {
    case AcertoDocumentoTipo::Tripulacao:
        return QStringLiteral("Acerto Tripulação");
    case AcertoDocumentoTipo::Dono:
        return QStringLiteral("Acerto Dono");
    case AcertoDocumentoTipo::BonusMestre:
        return QStringLiteral("Bônus do Mestre");
    case AcertoDocumentoTipo::BonusDecimo:
        return QStringLiteral("Bônus 14º");
    }
    return {};
}

namespace {
QString prefixoDocumento(AcertoDocumentoTipo t) {
    switch (t) {
    case AcertoDocumentoTipo::Tripulacao:
        return QStringLiteral("acerto_tripulacao");
    case AcertoDocumentoTipo::Dono:
        return QStringLiteral("acerto_dono");
    case AcertoDocumentoTipo::BonusMestre:
        return QStringLiteral("bonus_mestre");
    case AcertoDocumentoTipo::BonusDecimo:
        return QStringLiteral("bonus_14");
    }
    return {};
}
} // namespace

// Each blank becomes its own underscore, so two spaces in a row give two. A preview of the owner's
// document for "Boa Vista" is "acerto_dono_previa_Boa_Vista.pdf".
QString nomeArquivoDocumentoAcerto(AcertoDocumentoTipo t, bool previa, const QString& barcoNome) {
    static const QRegularExpression branco(QStringLiteral("\\s"));
    QString nome = barcoNome;
    nome.replace(branco, QStringLiteral("_"));
    return prefixoDocumento(t) + (previa ? QStringLiteral("_previa") : QString()) + QLatin1Char('_') + nome +
           QStringLiteral(".pdf");
}

QString assuntoDocumentoAcerto(AcertoDocumentoTipo t, bool previa, const QString& periodo,
                               const QString& barcoNome) {
    if (previa)
        return QStringLiteral("Prévia ") + rotuloDocumentoAcerto(t) + QStringLiteral(" - ") + barcoNome;
    return rotuloDocumentoAcerto(t) + QLatin1Char(' ') + periodo + QStringLiteral(" - ") + barcoNome;
}
