#pragma once

#include "features/acertos/data/manut_fechamento_logica.h"

#include <QWidget>

class AppAsyncActionButton;
class AppAsyncMultiSection;
class AppAsyncSources;
class AppPageScaffold;
class AppPageTopBar;
class Consumer;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class Router;

// The yearly closing of the boat's maintenance box: a preview from the live cycle balance and the boat's
// settlement configuration until the year's closing exists, then that closing's own figures; the earlier
// closings; the document, opened or shared. The screen writes nothing.
class ManutFechamentoScreen : public QWidget {
    Q_OBJECT
public:
    ManutFechamentoScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    const ManutFechamentoVista& vista() const { return m_vista; }
    QWidget* conteudo() const { return m_conteudo; }
    AppAsyncActionButton* pdfButton() const { return m_pdf; }
    AppAsyncActionButton* compartilharButton() const { return m_compartilhar; }
    // The current year; tests put a fixed one.
    void setAno(int ano);

private:
    QWidget* construirConteudo();
    void onInputs(AppAsyncSources& s);
    // Puts the figures shown (vista()) into the widgets, in the face's colours.
    void preencher();

    ProviderContainer& m_container;
    Router& m_router;
    AppAsyncMultiSection* m_secao = nullptr;
    bool m_montada = false;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    QVBoxLayout* m_corpo = nullptr;
    QWidget* m_conteudo = nullptr;
    AppAsyncActionButton* m_pdf = nullptr;
    AppAsyncActionButton* m_compartilhar = nullptr;
    QWidget* m_voltar = nullptr;
    QLabel* m_saldoTitulo = nullptr;
    QLabel* m_saldo = nullptr;
    QLabel* m_saldoLegenda = nullptr;
    QWidget* m_distribuicao = nullptr;
    QWidget* m_proximoAno = nullptr;
    QWidget* m_totalDistribuido = nullptr;
    QWidget* m_mestre = nullptr;
    QWidget* m_dono = nullptr;
    QWidget* m_receptores = nullptr;
    QVBoxLayout* m_linhasReceptores = nullptr;
    QLabel* m_nota = nullptr;
    QWidget* m_divida = nullptr;
    QLabel* m_dividaTitulo = nullptr;
    QLabel* m_dividaTexto = nullptr;
    QLabel* m_avisoDivida = nullptr;
    QWidget* m_anteriores = nullptr;
    QVBoxLayout* m_linhasAnteriores = nullptr;
    ManutFechamentoVista m_vista;
    int m_ano = 0;
};
