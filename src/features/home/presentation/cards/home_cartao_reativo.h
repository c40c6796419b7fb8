#pragma once

#include "design/tokens/app_colors.h"
#include "features/acertos/data/acerto_leitor_holders.h"
#include "features/home/presentation/cards/home_card_contexto.h"
#include "features/home/presentation/cards/home_cartao_pecas.h"
#include "features/home/presentation/cards/home_documentos.h"
#include "shared/widgets/app_async_action_button.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <utility>

class Consumer;
class HomePdfExportRow;
class QVBoxLayout;

// A dashboard card that draws itself again whenever a holder it watched changes or the theme or width
// changes. The card widget stays; only its content is replaced, so what it started keeps running. The
// dashboard's document flag redraws nothing: it only takes the actions off the card's document row.
class HomeCartaoReativo : public QWidget {
    Q_OBJECT
public:
    explicit HomeCartaoReativo(const HomeCardContexto& contexto, QWidget* parent = nullptr);
    // The card's content as last drawn.
    QWidget* conteudo() const { return m_conteudo; }
    bool documentosOcupados() const;

protected:
    // Fills the card's body; watch holders through consumer().
    virtual void montar(QVBoxLayout* corpo) = 0;
    // Call from the subclass's constructor, once the subclass is built.
    void iniciar();
    Consumer& consumer() const { return *m_consumer; }
    const HomeCardContexto& contexto() const { return m_contexto; }
    AppColorsOf cores() const;
    // The card's document row under `corpo`, with these actions (none: nothing to print yet); it follows the
    // dashboard's document flag from now on.
    HomePdfExportRow* linhaDocumentos(QVBoxLayout* corpo, AsyncAction onPdf, AsyncAction onExport);
    // "PDF" opens `dados` as `abrir` says, "Exportar" shares it as `compartilhar` says, through the
    // dashboard's one document at a time.
    std::pair<AsyncAction, AsyncAction> acoesDocumento(std::optional<DadosDocumentoHome> dados,
                                                       PedidoDocumentoHome abrir,
                                                       PedidoDocumentoHome compartilhar) const;
    // Draws the card again now (a flag of the card changed).
    void redesenhar() { render(); }

private:
    void render();

    HomeCardContexto m_contexto;
    Consumer* m_consumer = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_conteudo = nullptr;
    QPointer<HomePdfExportRow> m_documentos;
};

namespace home_cartao {

// A text in the given size (px), weight and colour, for a card drawn again on every change; wraps unless
// `umaLinha`.
QLabel* texto(const QString& t, qreal tamanho, QFont::Weight peso, const QColor& cor, bool italico = false,
              bool umaLinha = false);

// A failed input: its text and "Tentar novamente", which reads every failed input again.
QWidget* falha(ProviderContainer* container, const QList<AcertoEntradaFalha>& falhas);

} // namespace home_cartao
