/*
 * Reads one payable or a list of them for the payables screen, turning status, amounts, bundles
 * and dates into the tab, label, badge, actions, summary lines, order and totals shown. The
 * payable's status drives nearly all of it, joined by what was already paid and by whether a
 * bundle still lacks its payment date. Permissions pass through pagarAcoes(), whose answer
 * pagarAcaoPrincipal() narrows to the one step the status calls for. Lists are filtered and
 * ordered as positions first and copied only by pagarFiltradas(). Totals are built one payable at
 * a time: pagarParte() extracts the share and juntarPagar() adds it.
 */
#include "features/financeiro/presentation/pagar/pagar_logica.h"

#include "core/http/app_exception.h"
#include "features/financeiro/data/financeiro_saldos.h"
#include "features/financeiro/presentation/lista/financeiro_ordem.h"
#include "shared/utils/formatters.h"

#include <QDateTime>
#include <algorithm>

QString pagarTabLabel(PagarTab tab) {
    switch (tab) {
    case PagarTab::Todas:
        return QStringLiteral("Todas");
    case PagarTab::APagar:
        return QStringLiteral("A pagar");
    case PagarTab::Aguardando:
        return QStringLiteral("Aguardando");
    case PagarTab::Autorizadas:
        return QStringLiteral("Autorizadas");
    case PagarTab::Pagos:
        return QStringLiteral("Pagos");
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // when a new tab is left out of the switch.
    return {};
}

bool pagarNaTab(const ContaPagar& c, PagarTab tab) {
    const ContaPagarStatus& s = c.status;
    switch (tab) {
    case PagarTab::Todas:
        return true;
    case PagarTab::APagar:
        // Overdue payables share this tab with the open ones, so they have no tab of their own.
        return s == EstadoContaPagar::Aberta || s == EstadoContaPagar::Vencida;
    case PagarTab::Aguardando:
        return s == EstadoContaPagar::AguardandoAutorizacao;
    case PagarTab::Autorizadas:
        return s == EstadoContaPagar::Autorizada;
    case PagarTab::Pagos:
        return s == EstadoContaPagar::Paga;
    }
    return false;
}

Dinheiro valorMostradoPagar(const ContaPagar& c) {
    if (c.status == EstadoContaPagar::Paga)
        return c.valor;
    // With valor 100 and valorPago 30, a saldoPendente of 65 shows 65, while a saldoPendente of 0
    // falls back to 100 - 30 = 70.
    return c.saldoPendente > Dinheiro() ? c.saldoPendente : c.valor - c.valorPago;
}

bool pagarParcial(const ContaPagar& c) {
    return c.status != EstadoContaPagar::Paga && c.valorPago > Dinheiro();
}

// A paid payable answers false even if one of its bundles has no payment date, so the status
// outranks the bundles. No bundles at all also gives false.
bool pagarPacotePendente(const ContaPagar& c) {
    if (c.status == EstadoContaPagar::Paga)
        return false;
    return std::any_of(c.pacotes.begin(), c.pacotes.end(),
                       [](const ContaPagarPacote& p) { return !p.pagoEm; });
}

// Returns its own copy of the text, so the label stays valid after the status is gone, unlike the
// view it is made from.
QString pagarStatusLabel(const ContaPagarStatus& status) {
    return pagarStatusRotulo(status).toString();
}

QStringView pagarStatusRotulo(const ContaPagarStatus& status) {
    // One look at the status: the table reads the label of every payable it measures.
    if (const std::optional<EstadoContaPagar> estado = status.valor())
        switch (*estado) {
        case EstadoContaPagar::Aberta:
            return u"A pagar";
        case EstadoContaPagar::Vencida:
            return u"Atrasado";
        case EstadoContaPagar::AguardandoAutorizacao:
            return u"Aguardando";
        case EstadoContaPagar::Autorizada:
            return u"Autorizada";
        case EstadoContaPagar::Paga:
            return u"Pago";
        }
    // Here the view points into the status itself, so the caller must keep that status alive and
    // unchanged while reading it.
    return status.textoFora();
}

AppBadgeVariant pagarStatusVariant(const ContaPagarStatus& status) {
    if (status == EstadoContaPagar::Aberta)
        return AppBadgeVariant::Warning;
    if (status == EstadoContaPagar::Vencida)
        return AppBadgeVariant::Error;
    if (status == EstadoContaPagar::AguardandoAutorizacao)
        return AppBadgeVariant::Warning;
    if (status == EstadoContaPagar::Autorizada || status == EstadoContaPagar::Paga)
        return AppBadgeVariant::Success;
    return AppBadgeVariant::Neutral;
}

PagarAcoes pagarAcoes(const ContaPagar& c, const PagarPermissoes& p) {
    PagarAcoes a;
    // Paid by its reserve box with the expense's approval: it is changed through the expense alone.
    if (contaPagaPelaReserva(c))
        return a;
    // Requesting needs no more than the permission to view. The status is not looked at here;
    // pagarAcaoPrincipal() matches these flags against it.
    a.solicitar = p.ver;
    a.autorizar = p.aprovar;
    a.pagar = p.pagar;
    // Reopening needs something to undo: a paid status, an amount already paid or a bundle, even
    // one still pending.
    a.reabrir =
        p.reabrir && (c.status == EstadoContaPagar::Paga || c.valorPago > Dinheiro() || !c.pacotes.isEmpty());
    // Any payment or bundle blocks deletion. An open payable with nothing paid and no bundle can
    // be deleted but not reopened; once 10 is paid on it, the reverse holds.
    a.excluir = p.excluir && c.valorPago == Dinheiro() && c.pacotes.isEmpty();
    return a;
}

// The order of the tests is the priority: an open payable with a pending bundle offers the request
// first, and reaches payment only when the request is not allowed.
PagarAcaoPrincipal pagarAcaoPrincipal(const ContaPagar& c, const PagarAcoes& a) {
    const bool aberta = c.status == EstadoContaPagar::Aberta || c.status == EstadoContaPagar::Vencida;
    const bool aguardando = c.status == EstadoContaPagar::AguardandoAutorizacao;
    if (aberta && a.solicitar)
        return PagarAcaoPrincipal::Solicitar;
    if (aguardando && a.autorizar)
        return PagarAcaoPrincipal::Autorizar;
    // A pending bundle leads to payment without the authorised status. A paid payable cannot get
    // here, because pagarPacotePendente() is false for it.
    if ((c.status == EstadoContaPagar::Autorizada || pagarPacotePendente(c)) && a.pagar)
        return PagarAcaoPrincipal::Pagar;
    // Tested last, so the waiting text appears only when neither authorising nor paying could be
    // offered.
    if (aguardando)
        return PagarAcaoPrincipal::AguardandoTexto;
    return PagarAcaoPrincipal::Nenhuma;
}

QStringList pagarResumoPacote(const ContaPagar& c) {
    if (c.pacotes.isEmpty())
        return {};
    const bool pendente = pagarPacotePendente(c);
    const Dinheiro s = c.status == EstadoContaPagar::Paga ? Dinheiro() : valorMostradoPagar(c);
    bool algumPago = false;
    Dinheiro aguardando;
    bool algumAguardando = false;
    QList<ContaPagarPacoteCheque> cheques;
    QList<ContaPagarPacoteCredito> creditos;
    for (const ContaPagarPacote& p : c.pacotes) {
        algumPago |= p.pagoEm.has_value();
        if (!p.pagoEm) {
            algumAguardando = true;
            aguardando += p.totalPacote;
        }
        // Cheques and credits are gathered from paid and pending bundles alike, while the awaiting
        // sum takes pending ones only. A paid bundle with a cheque of 100 and a pending one of
        // total 50 with a cheque of 50 give 50 awaiting and 150 in cheques.
        cheques += p.cheques;
        creditos += p.creditos;
    }
    QStringList linhas;
    if (algumPago && c.valorPago > Dinheiro())
        linhas << QStringLiteral("Pago nesta conta via pacote: ") + fmtBrlPrefixed(c.valorPago);
    if (pagarParcial(c) && s > Dinheiro())
        linhas << QStringLiteral("Saldo pendente: ") + fmtBrlPrefixed(s);
    if (algumAguardando)
        linhas << QStringLiteral("Pacote aguardando baixa: ") + fmtBrlPrefixed(aguardando);
    if (!cheques.isEmpty()) {
        Dinheiro soma;
        for (const auto& ch : cheques)
            soma += ch.valor;
        linhas << QStringLiteral("Cheques do pacote: ") + fmtBrlPrefixed(soma);
    }
    if (!creditos.isEmpty()) {
        Dinheiro soma;
        for (const auto& cr : creditos)
            soma += cr.valor;
        linhas << QStringLiteral("Creditos do pacote: ") + fmtBrlPrefixed(soma);
    }
    if (linhas.isEmpty() && !pendente)
        return {};
    for (int i = 0; i < cheques.size() && i < 3; ++i) {
        const auto& ch = cheques.at(i);
        // The four texts go into a single arg() call, which replaces the markers in one pass, so a
        // "%1" inside a name is not taken for a marker.
        linhas << QStringLiteral("CH %1 - %2 - %3 - vence %4")
                      .arg(ch.numeroCheque, ch.compradorNome.value_or(ch.descricao), fmtBrlPrefixed(ch.valor),
                           fmtDatePagar(ch.vencimento));
    }
    for (int i = 0; i < creditos.size() && i < 3; ++i) {
        const auto& cr = creditos.at(i);
        linhas << QStringLiteral("Credito - %1 - %2")
                      .arg(cr.fornecedorNome.value_or(cr.descricao), fmtBrlPrefixed(cr.valor));
    }
    // Five cheques give three detailed lines and then "+2"; the sum above still covers all five.
    if (cheques.size() > 3)
        linhas << QStringLiteral("+%1 cheque(s) no pacote").arg(cheques.size() - 3);
    return linhas;
}

QString fmtDatePagar(const QString& iso) {
    // Read in place (no list of pieces): the table formats the date of every payable it measures. The
    // usual "yyyy-MM-dd" is written straight into its eight characters.
    if (formaDataIso(iso)) {
        // The characters start out uninitialised, so the assignments below must fill all eight
        // positions.
        QString out(8, Qt::Uninitialized);
        QChar* o = out.data();
        const QChar* i = iso.constData();
        // "2024-03-09" gives "09" from 8 and 9, "03" from 5 and 6, and "24" from 2 and 3:
        // "09/03/24".
        o[0] = i[8], o[1] = i[9], o[2] = QLatin1Char('/'), o[3] = i[5], o[4] = i[6], o[5] = QLatin1Char('/');
        o[6] = i[2], o[7] = i[3];
        return out;
    }
    const PedacosData p = pedacosData(iso);
    if (!p.valida)
        return iso;
    QString out;
    // For a four-digit year this is the exact length: the two century digits left out make room
    // for the two slashes.
    out.reserve(p.dia.size() + p.mes.size() + p.ano.size());
    out.append(p.dia).append(QLatin1Char('/')).append(p.mes).append(QLatin1Char('/'));
    if (p.ano.size() > 2)
        out.append(p.ano.sliced(2));
    return out;
}

QString pagarFriendlyError(const QString& errorText, const FailureInfo& falha) {
    if (falha.sessionExpired())
        return QStringLiteral("Sua sessão expirou. Faça login novamente.");
    if (falha.forbidden())
        return QStringLiteral("Você ainda não tem permissão para fazer isso.");
    return AppException::withoutPrefix(errorText);
}

std::optional<QDate> dataContaPagar(const ContaPagar& c) {
    // A paid payable without pagoEm has no date at all; it does not fall back to its due date.
    const DataDoServico* data =
        c.status == EstadoContaPagar::Paga ? (c.pagoEm ? &*c.pagoEm : nullptr) : &c.vencimento;
    if (!data)
        return std::nullopt;
    // A plain date was read where the record was: its text is not touched again.
    if (const std::optional<QDate> simples = data->dataSimples())
        return simples;
    const QString& texto = data->texto();
    if (texto.isEmpty())
        return std::nullopt;
    QDate d = QDate::fromString(texto, Qt::ISODate);
    // A text that does not read as a date is tried as a date and time, of which only the date part
    // is kept.
    if (!d.isValid())
        d = QDateTime::fromString(texto, Qt::ISODate).date();
    return d.isValid() ? std::optional(d) : std::nullopt;
}

std::vector<int> pagarOrdem(const QList<ContaPagar>& contas, const PagarFiltros& f,
                            const std::function<void(int, const ContaPagar&)>& cadaMantida) {
    return ordemMaisRecentes(
        contas, &dataContaPagar,
        [&f](const ContaPagar& c, const std::optional<QDate>& d) {
            if (f.fornecedorId && c.fornecedorId != f.fornecedorId)
                return false;
            // Either bound alone is enough to drop an undated payable; with no bounds it stays in
            // the list.
            if ((f.inicio || f.fim) && !d)
                return false;
            // Both bounds are inclusive: a range ending on 31 March keeps a payable dated that
            // day.
            return !(d && ((f.inicio && *d < *f.inicio) || (f.fim && *d > *f.fim)));
        },
        cadaMantida);
}

QList<ContaPagar> pagarFiltradas(const QList<ContaPagar>& contas, const PagarFiltros& f) {
    QList<ContaPagar> out;
    // The positions index `contas` itself, so the list must be the same one that was passed to
    // pagarOrdem().
    for (const int i : pagarOrdem(contas, f))
        out.append(contas.at(i));
    return out;
}

namespace {

// Where a payable's balance goes, by its status.
enum class SaldoDaPagarEm : std::uint8_t { Nenhum, APagar, APagarEAtrasado, Aguardando };

} // namespace

// Both fields of `parte` are overwritten, so one object can be reused across payables. The
// returned number is a SaldoDaPagarEm and must reach juntarPagar() unchanged, together with the
// `parte` filled in the same call.
std::uint8_t pagarParte(const ContaPagar& c, PagarParte& parte) {
    const ContaPagarStatus& s = c.status;
    // Taken whatever the status, so the paid part of an open payable counts as paid too.
    parte.pago = c.valorPago;
    SaldoDaPagarEm onde = SaldoDaPagarEm::Nenhum;
    if (s == EstadoContaPagar::Aberta)
        onde = SaldoDaPagarEm::APagar;
    else if (s == EstadoContaPagar::Vencida)
        onde = SaldoDaPagarEm::APagarEAtrasado;
    else if (s == EstadoContaPagar::AguardandoAutorizacao || s == EstadoContaPagar::Autorizada)
        onde = SaldoDaPagarEm::Aguardando;
    parte.saldo = onde == SaldoDaPagarEm::Nenhum ? Dinheiro() : saldoPagar(c);
    return std::uint8_t(onde);
}

// An overdue share with saldo 70 and pago 30 adds 70 to both aPagar and atrasado, and 30 to pago.
// Since atrasado is already inside aPagar, PagarTotais::total() leaves it out to avoid counting it
// twice.
void juntarPagar(PagarTotais& t, const PagarParte& parte, std::uint8_t onde) {
    const auto em = SaldoDaPagarEm(onde);
    if (em == SaldoDaPagarEm::APagar || em == SaldoDaPagarEm::APagarEAtrasado)
        t.aPagar += parte.saldo;
    if (em == SaldoDaPagarEm::APagarEAtrasado)
        t.atrasado += parte.saldo;
    if (em == SaldoDaPagarEm::Aguardando)
        t.aguardando += parte.saldo;
    t.pago += parte.pago;
}

// Goes through the same two steps that a caller keeping the shares would use, which is what holds
// both sums equal.
void somarPagar(PagarTotais& t, const ContaPagar& c) {
    PagarParte parte;
    const std::uint8_t onde = pagarParte(c, parte);
    juntarPagar(t, parte, onde);
}

PagarTotais pagarTotais(const QList<ContaPagar>& contas) {
    PagarTotais t;
    for (const ContaPagar& c : contas)
        somarPagar(t, c);
    return t;
}
