#pragma once

#include "core/numeros/dinheiro.h"
#include "features/home/presentation/cards/home_cartao_secao.h"

class AppTapSurface;
class AppTokenLabel;
class HomePdfExportRow;
class QHBoxLayout;
class QVBoxLayout;

// The parts the bonus and 14th cards share, built once: the heading, the state part (a message, or the
// tappable row of figures), the rule, the note on how it is computed, the footer and the document row.
class HomeCartaoBonusBase : public HomeCartaoSecao {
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

// "Bônus do Mestre": the master's bonus of the boat's current settlement with a worked trip (a closed one
// shows what was stored), its screen, the settlements list in bonus mode and its document.
class HomeBonusMestreCard : public HomeCartaoBonusBase {
    Q_OBJECT
public:
    explicit HomeBonusMestreCard(const HomeCardContexto& contexto, QWidget* parent = nullptr);

private:
    void preencher(AppAsyncSources& s) override;

    QString m_acertoId;
    QLabel* m_progresso = nullptr;
    QLabel* m_lucroMensal = nullptr;
    QWidget* m_faixa = nullptr;
    QLabel* m_check = nullptr;
    QLabel* m_faixaTexto = nullptr;
    QLabel* m_semBonus = nullptr;
};

// "14º Salário": the boat's yearly 14th against the owner's goal, its screen and its yearly document.
class HomeQuatorzeCard : public HomeCartaoBonusBase {
    Q_OBJECT
public:
    explicit HomeQuatorzeCard(const HomeCardContexto& contexto, QWidget* parent = nullptr);

private:
    void preencher(AppAsyncSources& s) override;

    QLabel* m_viagens = nullptr;
    QLabel* m_lucro = nullptr;
    QLabel* m_meta = nullptr;
};
