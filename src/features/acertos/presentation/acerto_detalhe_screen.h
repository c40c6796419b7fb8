#pragma once

#include "features/acertos/documents/acerto_documentos.h"
#include "features/acertos/presentation/acerto_screen_base.h"
#include "features/acertos/presentation/acerto_telas_logica.h"
#include "shared/pdf/export_guard.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_keyed_rows.h"

#include <memory>

class AcertoLinhaClicavel;
class AppMutation;
class QPushButton;
class QDialog;
// A signal hands the dialog out; its meta-object code needs the whole class.
Q_MOC_INCLUDE(<QDialog>)

// "/acerto-detalhe": one settlement of the chosen boat from the crew's or the owner's side, with its trips,
// its division, the crew's advances and balance, its state, its document, and the closing of a settlement
// whose trips are all worked.
class AcertoDetalheScreen : public AcertoScreenBase {
    Q_OBJECT
public:
    AcertoDetalheScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    // Asks for confirmation, then closes the settlement shown; nothing while a close runs.
    QCoro::Task<void> fecharAcerto();
    bool fechando() const;
    bool gerandoPdf() const { return m_exportacao.isBusy(); }
    void voltar();

Q_SIGNALS:
    // The close confirmation was opened (tests answer it).
    void dialogOpened(QDialog* dialog);

protected:
    void construir(QVBoxLayout* corpo) override;
    void preencher() override;

private:
    QWidget* cabecalho(const QString& esquerda, const QString& direita);
    QWidget* construirSaldoTripulacao();
    void construirEstado(QVBoxLayout* corpo);
    void habilitarFechar();
    void mostrar(const AcertoDetalhe& d, const Barco& barco);
    void preencherViagens(const Acerto& a, int fechadas);
    AcertoLinhaClicavel* linhaViagem(const AcertoViagem& v, const AppColorsOf& c);
    void preencherVales(const Acerto& a, const AcertoFiguras& f);
    void preencherSaldoTripulacao(const Acerto& a, const AcertoFiguras& f);
    void preencherEstado(const AcertoDetalhe& d, bool tripulacao);
    void preencherDivisao(const AcertoDetalhe& d, const Barco& barco, bool tripulacao);
    void listaTripulacao(const Acerto& a, const AcertoFiguras& f);
    QWidget* cartaoReceptor(const AcertoReceptorConta& rc);
    void preencherDocumentos(const AcertoDetalhe& d, const Barco& barco, bool tripulacao);
    QCoro::Task<void> documento(AcertoPdfData doc, QString nome, std::optional<QString> assunto);

    AppMutation* m_fechamento = nullptr;
    // Both document buttons: one export at a time, and no second one from a double tap.
    ExportGuard m_exportacao;
    // What the last fill showed, for the close and the documents.
    std::optional<AcertoDetalhe> m_detalhe;
    std::optional<Barco> m_barco;
    AcertoPdfData m_doc;
    QString m_nomeArquivo;
    QString m_assunto;
    // How the inputs that failed are read again.
    QList<std::function<void(ProviderContainer&)>> m_releituras;

    QWidget* m_semBarco = nullptr;
    QWidget* m_semAcerto = nullptr;
    QWidget* m_resultado = nullptr;
    QWidget* m_semViagens = nullptr;
    QWidget* m_viagens = nullptr;
    QWidget* m_viagensCabecalho = nullptr;
    QWidget* m_linhasViagens = nullptr;
    QWidget* m_divisao = nullptr;
    QWidget* m_linhasDivisao = nullptr;
    QWidget* m_vales = nullptr;
    QWidget* m_valesCabecalho = nullptr;
    QWidget* m_linhasVales = nullptr;
    std::unique_ptr<AppKeyedRows> m_viagensRows;
    std::unique_ptr<AppKeyedRows> m_valesRows;
    std::unique_ptr<AppKeyedRows> m_divisaoRows;
    QWidget* m_totalVales = nullptr;
    QWidget* m_saldoTripulacao = nullptr;
    QWidget* m_navyTripulacao = nullptr;
    QWidget* m_navyVales = nullptr;
    QWidget* m_navySaldoAnterior = nullptr;
    QLabel* m_saldoFinalRotulo = nullptr;
    QLabel* m_saldoFinalValor = nullptr;
    QPushButton* m_fechar = nullptr;
    QWidget* m_faltam = nullptr;
    QWidget* m_falhaFiguras = nullptr;
    QWidget* m_infoFechar = nullptr;
    QWidget* m_fechado = nullptr;
    QWidget* m_documentos = nullptr;
    AppAsyncActionButton* m_pdf = nullptr;
    AppAsyncActionButton* m_compartilhar = nullptr;
};
