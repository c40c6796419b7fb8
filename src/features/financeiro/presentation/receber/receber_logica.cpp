/*
 * Decides from a receivable's status how it is read: its tab, label, badge, permitted actions,
 * date and the total its amount counts in. Lists go through receberOrdem, which filters and orders
 * positions, and receberFiltradas turns those positions into rows. Totals are built in two steps,
 * receberParte picking amount and figure and juntarReceber adding them, so the two must agree on
 * the codes passed between them. A receipt being typed takes a separate path: RecebimentoEntrada
 * yields the sum and the parts, resumoRecebimento sets the sum against a reference, and
 * pagamentosDe converts the parts into payments.
 */
#include "features/financeiro/presentation/receber/receber_logica.h"

#include "core/http/app_exception.h"
#include "features/financeiro/presentation/caixa/caixa_logica.h"
#include "features/financeiro/presentation/lista/financeiro_ordem.h"
#include "shared/utils/formatters.h"

#include <QDateTime>
#include <algorithm>

QString receberTabLabel(ReceberTab tab) {
    switch (tab) {
    case ReceberTab::Todas:
        return QStringLiteral("Todas");
    case ReceberTab::AReceber:
        return QStringLiteral("A receber");
    case ReceberTab::Atrasados:
        return QStringLiteral("Atrasados");
    case ReceberTab::Recebidos:
        return QStringLiteral("Recebidos");
    }
    return {};
}

// The tabs split receivables by status, so one whose status is none of the five tested here shows
// up under Todas alone. Credits are listed with the open ones, although receberParte counts them
// apart from aReceber; the rows of that tab therefore need not add up to that figure.
bool receberNaTab(const ContaReceber& c, ReceberTab tab) {
    const ContaReceberStatus& s = c.status;
    switch (tab) {
    case ReceberTab::Todas:
        return true;
    case ReceberTab::AReceber:
        return s == EstadoContaReceber::Aberta || s == EstadoContaReceber::Parcial ||
               s == EstadoContaReceber::Credito;
    case ReceberTab::Atrasados:
        return s == EstadoContaReceber::Vencida;
    case ReceberTab::Recebidos:
        return s == EstadoContaReceber::Recebida;
    }
    return false;
}

Dinheiro valorMostradoReceber(const ContaReceber& c) {
    // A received row without a positive valorRecebido falls back to valor, so it does not read as
    // zero. receberParte makes the same choice, which keeps the rows and the received total in
    // step.
    if (c.status == EstadoContaReceber::Recebida)
        return c.valorRecebido > Dinheiro() ? c.valorRecebido : c.valor;
    return saldoReceber(c);
}

Dinheiro referenciaRecebimento(const ContaReceber& c) {
    const Dinheiro s = saldoReceber(c);
    return s > Dinheiro() ? s : c.valor;
}

QString receberStatusLabel(const ContaReceberStatus& status) {
    // toString() copies the characters, so this result stays valid after the status is gone,
    // unlike the view it is made from.
    return receberStatusRotulo(status).toString();
}

QStringView receberStatusRotulo(const ContaReceberStatus& status) {
    if (status == EstadoContaReceber::Aberta)
        return u"A receber";
    if (status == EstadoContaReceber::Parcial)
        return u"Parcial";
    if (status == EstadoContaReceber::Vencida)
        return u"Atrasado";
    if (status == EstadoContaReceber::Recebida)
        return u"Recebido";
    if (status == EstadoContaReceber::Credito)
        return u"Credito";
    // This view points into the status's own text, so the caller must not keep it longer than that
    // status.
    return status.textoFora();
}

AppBadgeVariant receberStatusVariant(const ContaReceberStatus& status) {
    if (status == EstadoContaReceber::Aberta)
        return AppBadgeVariant::Warning;
    if (status == EstadoContaReceber::Parcial)
        return AppBadgeVariant::Info;
    if (status == EstadoContaReceber::Vencida)
        return AppBadgeVariant::Error;
    if (status == EstadoContaReceber::Recebida || status == EstadoContaReceber::Credito)
        return AppBadgeVariant::Success;
    return AppBadgeVariant::Neutral;
}

ReceberAcoes receberAcoes(const ContaReceber& c, const ReceberPermissoes& p) {
    ReceberAcoes a;
    const ContaReceberStatus& s = c.status;
    const bool aberta = s == EstadoContaReceber::Aberta || s == EstadoContaReceber::Vencida;
    const bool parcial = s == EstadoContaReceber::Parcial;
    const bool recebida = s == EstadoContaReceber::Recebida;
    // A partly received payable amount can be both received further and reversed, but not deleted:
    // with all three permissions, Parcial gives baixar and estornar, while Aberta gives baixar and
    // excluir. A credit is in none of the three groups above, so deletion is all it can offer.
    a.baixar = (aberta || parcial) && p.baixar && c.valor > Dinheiro();
    a.estornar = (parcial || recebida) && p.reabrir;
    a.excluir = !parcial && !recebida && p.excluir;
    return a;
}

QString fmtDateReceber(const QString& text) {
    if (text.trimmed().isEmpty())
        return QStringLiteral("sem vencimento definido");
    if (text.count(QLatin1Char('-')) < 2)
        return text;
    const QStringList p = text.split(QLatin1Char('-'));
    // Works on the text alone and does not check that it is a real date. Taking two characters of
    // the third piece drops a time that follows the day: "2024-03-15T10:00" splits into "2024",
    // "03" and "15T10:00" and gives "15/03/24".
    return p.value(2).left(2) + QLatin1Char('/') + p.value(1) + QLatin1Char('/') + p.value(0).mid(2);
}

QString receberFriendlyError(const QString& errorText, const FailureInfo& falha) {
    // The permission case is tested first, so it wins over the transport text whatever the
    // failure's source.
    if (falha.forbidden())
        return QStringLiteral("Voce ainda nao tem permissao para fazer isso.");
    if (falha.source == FailureInfo::Source::Transport)
        return QStringLiteral("Nao foi possivel concluir a operacao. Tente novamente.");
    return AppException::withoutPrefix(errorText);
}

namespace {
// Tries the readings in turn: the plain ISO form, then the first ten characters, then the whole
// text as a date and time. Blank or unreadable text ends as no date rather than an invalid QDate,
// so callers need only test the optional.
std::optional<QDate> lerData(const std::optional<QString>& t) {
    if (!t || t->trimmed().isEmpty())
        return std::nullopt;
    if (const std::optional<QDate> simples = dataIsoSimples(*t))
        return simples;
    QDate d = QDate::fromString(t->left(10), Qt::ISODate);
    if (!d.isValid()) {
        const QDateTime dt = QDateTime::fromString(*t, Qt::ISODate);
        if (dt.isValid())
            d = dt.date();
    }
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}
} // namespace

// A received one lacking a readable recebidoEm does not fall back to its due date; it counts as
// undated.
std::optional<QDate> dataContaReceber(const ContaReceber& c) {
    if (c.status == EstadoContaReceber::Recebida)
        return lerData(c.recebidoEm);
    return lerData(c.vencimento);
}

std::vector<int> receberOrdem(const QList<ContaReceber>& contas, const ReceberFiltros& f,
                              const std::function<void(int, const ContaReceber&)>& cadaMantida) {
    return ordemMaisRecentes(
        contas, &dataContaReceber,
        [&f](const ContaReceber& c, const std::optional<QDate>& d) {
            if (f.compradorId && c.compradorId != f.compradorId)
                return false;
            if (f.inicio || f.fim) {
                // Once either bound is set, an undated receivable is dropped, since it cannot be
                // shown to lie in the period. With no bounds it stays in the list.
                if (!d)
                    return false;
                if (f.inicio && *d < *f.inicio)
                    return false;
                if (f.fim && *d > *f.fim)
                    return false;
            }
            return true;
        },
        cadaMantida);
}

QList<ContaReceber> receberFiltradas(const QList<ContaReceber>& contas, const ReceberFiltros& f) {
    QList<ContaReceber> out;
    for (const int i : receberOrdem(contas, f))
        out.append(contas.at(i));
    return out;
}

namespace {

// Which figure a receivable's amount goes to, by its status.
enum class ValorDaReceberEm : std::uint8_t { Nenhum, Creditos, AReceber, Atrasado, Recebido };

} // namespace

std::uint8_t receberParte(const ContaReceber& c, ReceberParte& parte) {
    const ContaReceberStatus& s = c.status;
    ValorDaReceberEm onde = ValorDaReceberEm::Nenhum;
    // Cleared first so that a reused parte does not carry over the previous receivable's amount
    // when the status matches no branch.
    parte.valor = Dinheiro();
    // A customer credit is owed to the customer: it never adds to what is to be received.
    if (s == EstadoContaReceber::Credito) {
        onde = ValorDaReceberEm::Creditos;
        parte.valor = c.valor;
    } else if (s == EstadoContaReceber::Aberta || s == EstadoContaReceber::Parcial) {
        onde = ValorDaReceberEm::AReceber;
        parte.valor = saldoReceber(c);
    } else if (s == EstadoContaReceber::Vencida) {
        onde = ValorDaReceberEm::Atrasado;
        parte.valor = saldoReceber(c);
    } else if (s == EstadoContaReceber::Recebida) {
        onde = ValorDaReceberEm::Recebido;
        parte.valor = c.valorRecebido > Dinheiro() ? c.valorRecebido : c.valor;
    }
    // The code is the numeric value of an enum private to this file, so callers should only hand
    // it back to juntarReceber, together with the parte filled in the same call.
    return std::uint8_t(onde);
}

void juntarReceber(ReceberTotais& t, const ReceberParte& parte, std::uint8_t onde) {
    switch (ValorDaReceberEm(onde)) {
    case ValorDaReceberEm::Creditos:
        t.creditos += parte.valor;
        break;
    case ValorDaReceberEm::AReceber:
        t.aReceber += parte.valor;
        break;
    case ValorDaReceberEm::Atrasado:
        t.atrasado += parte.valor;
        break;
    case ValorDaReceberEm::Recebido:
        t.recebido += parte.valor;
        break;
    case ValorDaReceberEm::Nenhum:
        break;
    }
}

// Goes through the same two steps a caller may run separately, so both ways give the same sums.
void somarReceber(ReceberTotais& t, const ContaReceber& c) {
    ReceberParte parte;
    const std::uint8_t onde = receberParte(c, parte);
    juntarReceber(t, parte, onde);
}

ReceberTotais receberTotais(const QList<ContaReceber>& contas) {
    ReceberTotais t;
    for (const ContaReceber& c : contas)
        somarReceber(t, c);
    return t;
}

// The typed cheque counts only once number, positive amount and due date are all there. Until then
// it is absent from both lancado() and partes(), and confirmavel() refuses the receipt.
std::optional<RecebimentoDraft> RecebimentoEntrada::chequePendente() const {
    if (!chequeCompleto())
        return std::nullopt;
    return RecebimentoDraft{QStringLiteral("CH"), valorCheque, numero.trimmed(), vencimento};
}

// Includes the completed cheque not yet added to the list, as partes() does. Cash 100, PIX 50, an
// added cheque of 200 and a pending one of 300 give 650.
Dinheiro RecebimentoEntrada::lancado() const {
    Dinheiro t = dinheiro + pix;
    for (const RecebimentoDraft& c : cheques)
        t += c.valor;
    if (const auto p = chequePendente())
        t += p->valor;
    return t;
}

QList<RecebimentoDraft> RecebimentoEntrada::partes() const {
    QList<RecebimentoDraft> out;
    if (dinheiro > Dinheiro())
        out.append({QStringLiteral("Dinheiro"), dinheiro, {}, {}});
    if (pix > Dinheiro())
        out.append({QStringLiteral("PIX"), pix, {}, {}});
    out.append(cheques);
    if (const auto p = chequePendente())
        out.append(*p);
    return out;
}

ResumoRecebimento resumoRecebimento(Dinheiro referencia, Dinheiro lancado) {
    ResumoRecebimento r;
    r.lancado = lancado;
    // The remainder may go below zero, while the credit is held at zero or above. Against a
    // reference of 100, entering 130 gives restante -30 and credito 30; entering 40 gives 60 and
    // 0.
    r.restante = referencia - lancado;
    r.credito = std::max(Dinheiro(), lancado - referencia);
    return r;
}

QString textoLancado(const ResumoRecebimento& r) {
    return QStringLiteral("Lancado: ") + fmtBrlPrefixed(r.lancado);
}

// An overpaid receipt has a negative remainder and also reads as zero here; the excess appears in
// textoCredito instead.
QString textoRestante(const ResumoRecebimento& r) {
    // Fractions of a cent left by the sum of doubles are not an amount still to be received.
    return r.restante.compararAoCentavo(Dinheiro()) > 0
               ? QStringLiteral("Restante: ") + fmtBrlPrefixed(r.restante)
               : QStringLiteral("Restante: R$\u00A00,00");
}

QString textoCredito(const ResumoRecebimento& r) {
    return r.credito.compararAoCentavo(Dinheiro()) > 0
               ? QStringLiteral("Credito do cliente: ") + fmtBrlPrefixed(r.credito)
               : QString();
}

QString formaPagamentoDe(const QList<RecebimentoDraft>& partes) {
    // A lone cheque gives "CH", while a cheque with PIX, or an empty list, gives "Dinheiro". The
    // form of each part is still kept by pagamentosDe.
    return partes.size() == 1 ? partes.first().forma : QStringLiteral("Dinheiro");
}

QList<RecebimentoPagamento> pagamentosDe(const QList<RecebimentoDraft>& partes) {
    QList<RecebimentoPagamento> out;
    for (const RecebimentoDraft& d : partes) {
        RecebimentoPagamento p;
        p.formaPagamento = d.forma;
        p.valor = d.valor;
        // Cheque number and due date are copied for "CH" parts only; other forms leave those
        // fields at their defaults.
        if (d.forma == QLatin1String("CH")) {
            p.numeroCheque = d.numeroCheque;
            if (d.vencimentoCheque)
                p.vencimentoCheque = isoDate(*d.vencimentoCheque);
        }
        out.append(p);
    }
    return out;
}

QString textoSucessoRecebimento(const QList<RecebimentoDraft>& partes) {
    bool cheque = false, principal = false;
    for (const RecebimentoDraft& d : partes)
        (d.forma == QLatin1String("CH") ? cheque : principal) = true;
    if (cheque && principal)
        return QStringLiteral("Recebimento registrado no Caixa Principal e Caixa Cheque.");
    if (cheque)
        return QStringLiteral("Recebimento registrado no Caixa Cheque.");
    return QStringLiteral("Recebimento registrado no Caixa Principal.");
}

bool operacaoCaixaConfirmavel(double valor, const QString& texto) {
    // Spaces at the ends do not count towards the length: " ab " has two characters left and is
    // refused.
    return valor > 0 && texto.trimmed().size() >= 3;
}
