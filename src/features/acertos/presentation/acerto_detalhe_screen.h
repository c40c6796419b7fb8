#pragma once

#include "features/acertos/documents/acerto_documentos.h"
#include "features/acertos/presentation/acerto_pecas.h"
#include "shared/pdf/export_guard.h"

class AppMutation;
class QDialog;
// A signal hands the dialog out; its meta-object code needs the whole class.
Q_MOC_INCLUDE(<QDialog>)

// "/acerto-detalhe": one settlement of the chosen boat from the crew's or the owner's side, with its trips,
// its division, the crew's advances and balance, its state, its document, and the closing of a settlement
// whose trips are all worked.
class AcertoDetalheScreen : public AcertoTelaBase {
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
    void montar(QVBoxLayout* corpo) override;

private:
    void mostrar(QVBoxLayout* corpo, const AcertoDetalhe& d, const Barco& barco);
    QWidget* cartaoViagens(const Acerto& a, int fechadas);
    QWidget* cartaoVales(const Acerto& a, const AcertoFiguras& f);
    QWidget* saldoTripulacao(const Acerto& a, const AcertoFiguras& f);
    void mostrarEstado(QVBoxLayout* corpo, const AcertoDetalhe& d, bool tripulacao);
    QWidget* divisao(const AcertoDetalhe& d, const Barco& barco, bool tripulacao);
    void listaTripulacao(QVBoxLayout* l, const Acerto& a, const AcertoFiguras& f);
    QWidget* cartaoReceptor(const AcertoReceptorConta& rc);
    // Why the figures cannot become final, where the close is, with a retry of the inputs that failed.
    QWidget* falhaDasFiguras(const AcertoDetalhe& d);
    QWidget* linhaDocumentos(const AcertoDetalhe& d, const Barco& barco, bool tripulacao);
    QCoro::Task<void> documento(AcertoPdfData doc, QString nome, std::optional<QString> assunto);

    AppMutation* m_fechamento = nullptr;
    // Both document buttons: one export at a time, and no second one from a double tap.
    ExportGuard m_exportacao;
    // What the last render showed, for the close and the documents.
    std::optional<AcertoDetalhe> m_detalhe;
    std::optional<Barco> m_barco;
};
