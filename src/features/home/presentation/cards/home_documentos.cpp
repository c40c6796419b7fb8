/*
 * Runs the dashboard's documents one at a time, from their data to the viewer or the share sheet.
 * gerarDocumentoHome takes the flag with comecar, awaits the bytes from the builder that fits the
 * data, hands them over and returns the flag with terminar. Both calls copy the flag into the
 * shared HomePainelEstado, when there is one, before mudou tells the listeners.
 */
#include "features/home/presentation/cards/home_documentos.h"

#include "core/state/async_value.h"
#include "features/home/presentation/cards/home_card_contexto.h"
#include "shared/pdf/pdf_exporter.h"
#include "shared/pdf/pdf_viewer_io.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_snackbar.h"

#include <QWidget>

HomeDocumentos::HomeDocumentos(HomePainelEstado* estado, QObject* parent)
    : QObject(parent), m_estado(estado) {
    // The state may still hold true from an earlier owner, while m_ocupado starts false: the two
    // must start equal.
    if (m_estado)
        m_estado->gerandoPdf = false;
}

bool HomeDocumentos::ocupado() const {
    return m_ocupado;
}

bool HomeDocumentos::comecar() {
    if (m_ocupado)
        return false;
    m_ocupado = true;
    if (m_estado)
        m_estado->gerandoPdf = true;
    Q_EMIT mudou(true);
    return true;
}

void HomeDocumentos::terminar() {
    if (!m_ocupado)
        return;
    m_ocupado = false;
    if (m_estado)
        m_estado->gerandoPdf = false;
    Q_EMIT mudou(false);
}

AppMutation* HomeDocumentos::mutacaoFechamento() {
    // Built at the first call and then reused. It gets this object's parent as its widget, not the
    // card that asks.
    if (!m_fechamento) {
        AppMutation::Messages mensagens;
        // The success in the theme's own colour.
        mensagens.success = SnackbarOptions{};
        m_fechamento = new AppMutation(qobject_cast<QWidget*>(parent()), mensagens);
    }
    return m_fechamento;
}

QCoro::Task<QByteArray> documentoManutencaoBytes(ManutencaoFechamentoPdfData d) {
    pdf::Document doc = co_await buildManutencaoFechamentoPdf(std::move(d));
    co_return doc.save();
}

QCoro::Task<void> gerarDocumentoHome(QPointer<HomeDocumentos> guarda, AcertoDocumentoBuilder builder,
                                     DocumentServices io, std::optional<DadosDocumentoHome> dados,
                                     PedidoDocumentoHome pedido) {
    if (!guarda || !guarda->comecar())
        co_return;
    // The dashboard owns the flag: a card rebuilt meanwhile does not end the document.
    const QPointer<QWidget> tela = qobject_cast<QWidget*>(guarda->parent());
    // The flag is already taken at this point, so leaving without data has to return it.
    if (!dados) {
        guarda->terminar();
        co_return;
    }
    std::exception_ptr falha;
    try {
        QByteArray bytes;
        if (const auto* acerto = std::get_if<AcertoPdfData>(&*dados)) {
            AcertoPdfData d = *acerto;
            bytes = co_await builder(std::move(d));
        } else {
            ManutencaoFechamentoPdfData d = std::get<ManutencaoFechamentoPdfData>(*dados);
            bytes = co_await documentoManutencaoBytes(std::move(d));
        }
        // Either object may have been destroyed during the await; the QPointers are then null.
        if (!tela || !guarda)
            co_return;
        if (pedido.acao == AcaoDocumentoHome::Abrir)
            co_await openPdfBytes(bytes, pedido.nomeArquivo, io);
        else
            co_await compartilharPdf(bytes, tela, pedido.nomeArquivo, pedido.assunto, io);
    } catch (...) {
        // Only kept here: the message has to wait for the check below that the screen still
        // exists.
        falha = std::current_exception();
    }
    if (!tela || !guarda)
        co_return;
    if (falha) {
        SnackbarOptions o;
        o.isError = true;
        AppSnackbar::show(tela, pedido.prefixoErro + exceptionText(falha), o);
    }
    guarda->terminar();
}

#include "moc_home_documentos.cpp"
