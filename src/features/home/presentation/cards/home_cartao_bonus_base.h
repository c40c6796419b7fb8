#pragma once

#include "core/numeros/dinheiro.h"
#include "features/home/presentation/cards/home_cartao_section.h"

class AppTapSurface;
class AppTokenLabel;
class HomePdfExportRow;
class QHBoxLayout;
class QVBoxLayout;

// The parts the bonus and 14th cards share, built once: the heading, the state part (a message, or the
// tappable row of figures), the rule, the note on how it is computed, the footer and the document row.
class HomeCartaoBonusBase : public HomeCartaoSection {
    Q_OBJECT
public:
    HomePdfExportRow* pdfRow() const { return m_pdfRow; }

protected:
    HomeCartaoBonusBase(const HomeCardContexto& contexto, QWidget* parent);
    // Builds the card; `linha` is the row of figures (its layout is the caller's), `rodape` what shows
    // under the note while there are figures.
    void montar(AppGlyph icone, const QString& titulo, const QString& nota, QList<QWidget*> rodape);
    void preencherFixos();
    // A message in place of the row; `documentos`: the document row stays (without actions).
    void mostrarMensagem(const QString& texto, bool documentos);
    // The row shown with its figures, the footer and the document row with these actions.
    void mostrarLinha(const QColor& fundo, AsyncAction onPdf, AsyncAction onExport);
    // Loading or failed: the document row stays, without actions.
    void semDados();
    // The right column of the row: its caption and the amount, or "—" with nothing to pay.
    void preencherValor(const QString& legenda, Dinheiro valor);
    QLabel* tituloLinha();
    // A label of rotulo() named `nome` (none: unnamed).
    static QLabel* rotuloNomeado(qreal tamanho, QFont::Weight peso, const QString& nome,
                                 bool umaLinha = false);

    AppTapSurface* m_linha = nullptr;
    QVBoxLayout* m_esquerda = nullptr;
    QLabel* m_legendaValor = nullptr;
    QLabel* m_valor = nullptr;
    QLabel* m_titulo = nullptr;

private:
    virtual void preencher(AppAsyncSources& s) = 0;

    AppTokenLabel* m_mensagem = nullptr;
    QWidget* m_divisor = nullptr;
    QWidget* m_regra = nullptr;
    QLabel* m_nota = nullptr;
    QList<QWidget*> m_rodape;
    HomePdfExportRow* m_pdfRow = nullptr;
};
