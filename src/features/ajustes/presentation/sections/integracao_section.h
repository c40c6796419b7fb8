#pragma once

#include "core/http/idempotency_key.h"
#include "core/state/provider.h"
#include "features/ajustes/data/importacao_dre.h"
#include "features/barcos/data/barco.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AppButton;
class ProviderContainer;
class QLabel;
class QVBoxLayout;

// The platform's file picker for one file to open; none when the user cancels.
class PlanilhaPicker {
public:
    virtual ~PlanilhaPicker() = default;
    virtual QCoro::Task<std::optional<QString>> escolher(QWidget* context) = 0;
};

// An open-file dialog filtered by ".xlsx", awaited without a nested event loop.
class FileDialogPlanilhaPicker final : public PlanilhaPicker {
public:
    QCoro::Task<std::optional<QString>> escolher(QWidget* context) override;
};

extern const Provider<std::shared_ptr<PlanilhaPicker>> planilhaPickerProvider;

// The "Integração" page of the settings screen: a boat, an .xlsx file, the service's validation summary and
// the import. Its choices and summaries stay while the settings screen is open. A summary always belongs to
// the file and boat on screen: a new file or boat drops both summaries, and an answer for an earlier choice
// is dropped when it arrives.
class IntegracaoSection final : public QWidget {
    Q_OBJECT
public:
    IntegracaoSection(ProviderContainer& container, QWidget* parent = nullptr);

    // The settings screen's boats, in list order.
    void setBarcos(QList<Barco> barcos);

    // The page's four actions.
    void selecionarBarco();
    void selecionarPlanilha();
    void validar();
    void importar();

    // What selecionarBarco's sheet and selecionarPlanilha's picker end in.
    void escolherBarco(const QString& barcoId);
    // Holds the file's contents, or refuses them (empty, too big, not a spreadsheet) with the page's error.
    void usarPlanilha(const QString& nome, const QByteArray& conteudo);

    std::optional<QString> barcoId() const { return m_barcoId; }
    QString nomeArquivo() const { return m_nomeArquivo; }
    const std::optional<ImportacaoDreResumo>& validacao() const { return m_validacao; }
    const std::optional<ImportacaoDreResumo>& resultado() const { return m_resultado; }
    bool validando() const { return m_validando; }
    bool importando() const { return m_importando; }
    QLabel* barcoLabel() const { return m_barcoLabel; }
    QLabel* arquivoLabel() const { return m_arquivoLabel; }
    AppButton* validarButton() const { return m_validar; }
    AppButton* importarButton() const { return m_importar; }
    QWidget* validacaoBox() const { return m_validacaoBox; }
    QWidget* resultadoBox() const { return m_resultadoBox; }

Q_SIGNALS:
    // A failure for the settings screen's error message.
    void erro(const QString& texto);

private:
    void render();
    void descartarResumos();
    QWidget* caixaResumo(const QString& titulo, const ImportacaoDreResumo& r, bool importacao);
    static QCoro::Task<> validarFluxo(QPointer<IntegracaoSection> self);
    static QCoro::Task<> importarFluxo(QPointer<IntegracaoSection> self);
    static QCoro::Task<> planilhaFluxo(QPointer<IntegracaoSection> self);

    ProviderContainer& m_container;
    QList<Barco> m_barcos;
    QByteArray m_conteudo;
    QString m_nomeArquivo;
    std::optional<QString> m_barcoId;
    std::optional<ImportacaoDreResumo> m_validacao;
    std::optional<ImportacaoDreResumo> m_resultado;
    std::optional<ImportacaoDreResumo> m_validacaoDesenhada; // what the summary boxes show
    std::optional<ImportacaoDreResumo> m_resultadoDesenhado;
    bool m_validando = false;
    bool m_importando = false;
    // Counts the choices of file and boat: an answer sent for an earlier count is not held.
    quint64 m_escolha = 0;
    WriteIntent m_importacao;

    QLabel* m_barcoLabel = nullptr;
    QLabel* m_arquivoLabel = nullptr;
    AppButton* m_validar = nullptr;
    AppButton* m_importar = nullptr;
    QVBoxLayout* m_resumos = nullptr;
    QWidget* m_validacaoBox = nullptr;
    QWidget* m_resultadoBox = nullptr;
    QList<QLabel*> m_secundarios;
};

// Made once, in integracao_section.cpp (see provider.h).
extern template class Provider<std::shared_ptr<PlanilhaPicker>>;
