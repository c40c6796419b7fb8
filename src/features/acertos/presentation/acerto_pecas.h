#pragma once

#include "design/tokens/app_colors.h"
#include "features/acertos/data/acerto_pdf_data.h"
#include "features/acertos/presentation/acerto_telas_logica.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_navy_box.h"

#include <QByteArray>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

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
