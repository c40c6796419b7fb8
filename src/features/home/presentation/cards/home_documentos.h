#pragma once

#include "features/acertos/data/acerto_pdf_data.h"
#include "features/acertos/documents/acerto_documentos.h"
#include "features/acertos/documents/manutencao_fechamento_pdf_builder.h"
#include "shared/pdf/document_io.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <optional>
#include <variant>

class AppMutation;
struct HomePainelEstado;
class QWidget;

// The dashboard's one document at a time: every document the dashboard opens or shares, and the
// maintenance year closing, run under this flag. While it is set no other starts (a request made meanwhile
// is dropped, not queued) and every document row of the dashboard is shown without actions.
class HomeDocumentos : public QObject {
    Q_OBJECT
public:
    explicit HomeDocumentos(HomePainelEstado* estado, QObject* parent = nullptr);
    bool ocupado() const;
    // Sets the flag and returns true when nothing runs; false (and nothing changes) otherwise.
    bool comecar();
    void terminar();
    // The maintenance closing's write, owned by the dashboard so a card rebuilt meanwhile does not end it.
    AppMutation* mutacaoFechamento();

Q_SIGNALS:
    void mudou(bool ocupado);

private:
    HomePainelEstado* m_estado;
    bool m_ocupado = false;
    AppMutation* m_fechamento = nullptr;
};

enum class AcaoDocumentoHome { Abrir, Compartilhar };

struct PedidoDocumentoHome {
    AcaoDocumentoHome acao = AcaoDocumentoHome::Abrir;
    QString nomeArquivo;
    QString assunto;
    // Before the failure's text in the error snackbar ("Erro ao gerar PDF: "); empty for the text alone.
    QString prefixoErro;
};

using DadosDocumentoHome = std::variant<AcertoPdfData, ManutencaoFechamentoPdfData>;

// The flag's owner (the dashboard) is the screen the document belongs to.
// Runs one document under the flag: nothing when another runs; no data: the flag comes back without a
// message; once the dashboard is gone nothing more is shown or opened and the flag is left to it.
QCoro::Task<void> gerarDocumentoHome(QPointer<HomeDocumentos> guarda, AcertoDocumentoBuilder builder,
                                     DocumentServices io, std::optional<DadosDocumentoHome> dados,
                                     PedidoDocumentoHome pedido);

// The maintenance closing's layout, saved to bytes.
QCoro::Task<QByteArray> documentoManutencaoBytes(ManutencaoFechamentoPdfData d);
