#pragma once

#include "design/tokens/app_colors.h"
#include "features/acertos/presentation/acerto_telas_logica.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_page_scaffold.h"

#include <QByteArray>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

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

// The pieces the settlement screens share. They are built anew on each render from the figures given; none
// holds data of its own.
namespace acerto_pecas {

inline QColor navy() {
    return QColor(0x0A, 0x17, 0x33);
}
inline QColor branco(int pct) {
    QColor c(Qt::white);
    c.setAlphaF(pct / 100.0);
    return c;
}
// Green for 0 or more, red below.
QColor corValor(const AppColorsOf& c, double v);
// The light green of amounts on the dark cards.
QColor verdeClaro();
QColor vermelhoClaro();

QLabel* texto(const QString& t, QColor cor, int pt = 0, int peso = -1);
// A dark card: the title small, the value large and bold in its colour, the subtitle small.
QWidget* navyCard(const QString& titulo, const QString& valor, QColor corValor, const QString& subtitulo);
// A dark card holding rows.
QWidget* navyBox(QVBoxLayout** layout);
QWidget* navyDataRow(const QString& rotulo, const QString& valor, QColor corValor = branco(70));
// Label at the left in the primary colour, value at the right in bold in its colour.
QWidget* dataRow(const AppColorsOf& c, const QString& rotulo, const QString& valor, QColor corValor,
                 const QString& nome = QString());
// A card titled `titulo` (bold) whose rows the caller adds, with dividers between them.
QWidget* cartao(const QString& titulo, QVBoxLayout** layout);
// A tinted box with an icon and a text: info (blue), aviso (amber), sucesso (green).
enum class Caixa { Info, Aviso, Sucesso, Erro };
QWidget* caixa(const AppColorsOf& c, Caixa tipo, const QString& texto, const QString& nome = QString());
// The message of an empty screen, centred.
QWidget* mensagemCentral(const AppColorsOf& c, const QString& texto);
// An outlined button of the document row.
AppAsyncActionButton* botaoContorno(const AppColorsOf& c, const QString& rotulo, const QString& ocupado,
                                    AsyncAction acao, bool habilitado, const QString& nome);
// Two widgets of equal width side by side.
QWidget* lado(QWidget* a, QWidget* b);

} // namespace acerto_pecas

// A whole line that runs its action when clicked, tinted under the pointer.
class AcertoLinhaClicavel : public QWidget {
    Q_OBJECT
public:
    AcertoLinhaClicavel(std::function<void()> acao, QColor hover, QWidget* parent = nullptr);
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

// The frame of a settlement screen: the page scaffold with its narrow bars and its wide heading, and one
// section over what the screen reads (the boats, then the boat's trips and settlements, then its own
// figures), whose body is made again on every change of those (or of the theme and the width). While any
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
    // Fills the body; watches through consumer() (plain holders) and fontes() (reads that load). The derived
    // constructor calls render() once it is ready.
    virtual void montar(QVBoxLayout* corpo) = 0;
    // Only inside montar().
    Consumer& consumer();
    AppAsyncSources& fontes();
    void setTitulos(const QString& titulo, const QString& subtitulo);
    // The narrow top bar's chip (a tap does nothing); none hides it.
    void setChip(const std::optional<QString>& texto);
    bool estreita() const;
    // The boat chosen for the screen: none while the boats load, fail (the section shows which) or are none
    // (then the body says `semBarco`).
    std::optional<Barco> barcoDaTela(QVBoxLayout* corpo, const QString& semBarco);
    // False (the section then shows the spinner or the failure) while what the engine reads for the boat is
    // not there yet.
    bool fontesProntas(QVBoxLayout* corpo, const QString& barcoId);

    ProviderContainer& m_container;
    Router& m_router;

private:
    void construir(AppAsyncSources& fontes);

    AppAsyncSources* m_fontes = nullptr;
    AppAsyncMultiSection* m_secao = nullptr;
    QWidget* m_host = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    QWidget* m_corpo = nullptr;
};
