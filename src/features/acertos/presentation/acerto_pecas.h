#pragma once

#include "design/tokens/app_colors.h"
#include "features/acertos/data/acerto_pdf_data.h"
#include "features/acertos/presentation/acerto_telas_logica.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_navy_box.h"
#include "shared/widgets/app_page_scaffold.h"

#include <QByteArray>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class AppAsyncMultiSection;
class AppAsyncSources;
class AppPageScaffold;
class AppPageTopBar;
class AppPageBottomNav;
class Consumer;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class Router;

// The pieces the settlement screens share, with what gives a piece built once the colours of another face;
// none holds data of its own.
namespace acerto_pecas {

using app_navy::branco;
using app_navy::navy;

// Green for 0 or more, red below.
QColor corValor(const AppColorsOf& c, Dinheiro v);
// The light green of amounts on the dark cards.
QColor verdeClaro();
QColor vermelhoClaro();

using app_navy::texto;
// A text of texto() in another colour (the face changed).
void pintar(QLabel* texto, QColor cor);
// A dark card: the title small, the value large and bold in its colour, the subtitle small.
QWidget* navyCard(const QString& titulo, const QString& valor, QColor corValor, const QString& subtitulo);
// A dark card holding rows.
using app_navy::navyBox;
QWidget* navyDataRow(const QString& rotulo, const QString& valor, QColor corValor = branco(70));
// A row of navyDataRow() with new texts.
void preencherNavyRow(QWidget* linha, const QString& rotulo, const QString& valor,
                      QColor corValor = branco(70));
// Label at the left in the primary colour, value at the right in bold in its colour.
QWidget* dataRow(const AppColorsOf& c, const QString& rotulo, const QString& valor, QColor corValor,
                 const QString& nome = QString());
// A row of dataRow() with new texts and colours.
void preencherDataRow(QWidget* linha, const AppColorsOf& c, const QString& rotulo, const QString& valor,
                      QColor corValor);
// A card titled `titulo` (bold) whose rows the caller adds, with dividers between them.
QWidget* cartao(const QString& titulo, QVBoxLayout** layout);
// A tinted box with an icon and a text: info (blue), aviso (amber), sucesso (green).
enum class Caixa { Info, Aviso, Sucesso, Erro };
QWidget* caixa(const AppColorsOf& c, Caixa tipo, const QString& texto, const QString& nome = QString());
// A box of caixa() in the colours of `c` (the face changed), with its text.
void pintarCaixa(QWidget* caixa, const AppColorsOf& c, Caixa tipo, const QString& texto);
// Under the rows already in a card's layout, a box for rows made again whenever they change (the card
// around them stays), spaced as the card spaces its rows.
QWidget* linhasDoCartao(QVBoxLayout* cartao, const QString& nome);
// Takes out and deletes every item of `layout` but its last `manter` ones.
void esvaziar(QLayout* layout, int manter = 0);
// Shows now the rows just made in `caixa` (Qt would show a child added to a shown widget only at the next
// turn): what a fill puts up is there when it returns.
void mostrarLinhas(QWidget* caixa);
// The message of an empty screen, centred; pintarMensagem() gives it the colours of another face.
QWidget* mensagemCentral(const AppColorsOf& c, const QString& texto);
void pintarMensagem(QWidget* mensagem, const AppColorsOf& c);
// An outlined button of the document row.
AppAsyncActionButton* botaoContorno(const AppColorsOf& c, const QString& rotulo, const QString& ocupado,
                                    AsyncAction acao, bool habilitado, const QString& nome);
// A button of botaoContorno() in the colours of `c` (the face changed).
void pintarContorno(AppAsyncActionButton* botao, const AppColorsOf& c);
// What a settlement screen's document buttons send: the document it shows, its file name and share subject.
struct AcertoDocumentoAtual {
    AcertoPdfData doc;
    QString nomeArquivo;
    QString assunto;
};
// "PDF" (opens) and "Compartilhar" (shares) side by side, sending what `atual` holds when pressed.
struct BotoesDocumento {
    QWidget* linha = nullptr;
    AppAsyncActionButton* pdf = nullptr;
    AppAsyncActionButton* compartilhar = nullptr;
};
BotoesDocumento botoesDocumento(QWidget* tela, ProviderContainer& container, const AppColorsOf& c,
                                std::shared_ptr<const AcertoDocumentoAtual> atual);
// "Voltar ao Início", to the start page.
QWidget* botaoVoltarInicio(QWidget* tela, Router& router);
// Two widgets of equal width side by side.
QWidget* lado(QWidget* a, QWidget* b);

} // namespace acerto_pecas

// A whole line that runs its action when clicked, tinted under the pointer.
class AcertoLinhaClicavel : public QWidget {
    Q_OBJECT
public:
    AcertoLinhaClicavel(std::function<void()> acao, QColor hover, QWidget* parent = nullptr);
    void setHover(QColor hover);
    void clicar() {
        if (m_acao)
            m_acao();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    std::function<void()> m_acao;
    QColor m_hover;
};

// The frame of a settlement screen: the page scaffold with its narrow bars and its wide heading, and the
// kit's section over what the screen reads (the boats, then the boat's trips and settlements, then its own
// figures). A screen builds its widgets once (construir) and fills them on every change of those reads, of
// the theme and of the width (preencher): focus, hover and the rows shown live in those widgets. While any
// read loads the section shows the spinner; a failed one shows its text with "Tentar novamente", which reads
// again only what failed.
class AcertoTelaBase : public QWidget {
    Q_OBJECT
public:
    AppPageScaffold* scaffold() const { return m_scaffold; }
    AppPageTopBar* topbar() const { return m_topbar; }
    QWidget* corpo() const { return m_corpo; }
    AppAsyncMultiSection* secao() const { return m_secao; }
    // Makes the body again now.
    void render();

protected:
    // `iconeInicio`: the narrow top bar's start-page icon, which only the closed settlements list shows.
    AcertoTelaBase(ProviderContainer& container, Router& router, const QString& nome, const QString& titulo,
                   std::function<void()> voltar, QWidget* parent, bool iconeInicio = false);
    // Builds the screen's widgets into the body, once, before the first fill.
    virtual void construir(QVBoxLayout* corpo);
    // Fills the widgets construir() built; watches through consumer() (plain holders) and fontes() (reads
    // that load). The derived constructor calls render() once it is ready.
    virtual void preencher();
    // Only inside preencher().
    Consumer& consumer();
    AppAsyncSources& fontes();
    void setTitulos(const QString& titulo, const QString& subtitulo);
    // The narrow top bar's chip (a tap does nothing); none hides it.
    void setChip(const std::optional<QString>& texto);
    bool estreita() const;
    // The boat chosen for the screen: none while the boats load, fail (the section shows which) or are none
    // (then the body says `semBarco`, when given one).
    std::optional<Barco> barcoDaTela(QVBoxLayout* corpo = nullptr, const QString& semBarco = {});
    // False (the section then shows the spinner or the failure) while what the engine reads for the boat is
    // not there yet.
    bool fontesProntas(QVBoxLayout* corpo, const QString& barcoId);
    // Counts in the section a reading computed from several holders (`prontas` once each has answered, its
    // inputs' failures with their retries); true when the section, with it, shows data.
    bool figurasProntas(bool prontas, const QList<AcertoEntradaFalha>& falhas);

    ProviderContainer& m_container;
    Router& m_router;

private:
    void aoMudar(AppAsyncSources& fontes);

    AppAsyncSources* m_fontes = nullptr;
    AppAsyncMultiSection* m_secao = nullptr;
    QWidget* m_host = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    QWidget* m_corpo = nullptr;
};
