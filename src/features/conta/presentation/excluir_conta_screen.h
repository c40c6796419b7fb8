#pragma once

#include "core/http/idempotency_key.h"
#include "features/conta/data/lgpd_repository.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class AppAsyncActionButton;
class ProviderContainer;
class QCheckBox;
class QLabel;
class QStackedWidget;
class Router;

// "/conta/excluir": the owner asks for the organisation's deletion, which takes effect 15 days later. Opens
// on the form on every visit; after a successful request the success view stays until the user leaves.
class ExcluirContaScreen : public QWidget {
    Q_OBJECT
public:
    ExcluirContaScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~ExcluirContaScreen() override;

    bool confirmado() const { return m_confirmado; }
    void setConfirmado(bool confirmado);
    QCheckBox* confirmacao() const { return m_check; }
    QWidget* confirmacaoLinha() const { return m_linha; }
    AppAsyncActionButton* confirmarButton() const { return m_confirmar; }
    // The success view, once the request succeeded.
    bool mostrandoSucesso() const;
    QLabel* sucessoTexto() const { return m_sucessoTexto; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mostrarSucesso(const LgpdExclusaoResponse& resposta);
    void montarFormulario();
    void montarSucesso();
    void restyle();
    static QCoro::Task<void> solicitar(QPointer<ExcluirContaScreen> self);

    ProviderContainer& m_container;
    QString m_suporte;
    bool m_confirmado = false;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_form = nullptr;
    QWidget* m_sucesso = nullptr;
    QWidget* m_linha = nullptr;
    QCheckBox* m_check = nullptr;
    QLabel* m_linhaTexto = nullptr;
    AppAsyncActionButton* m_confirmar = nullptr;
    QLabel* m_sucessoTexto = nullptr;
    QList<QLabel*> m_titulos;
    QList<QLabel*> m_textos;
    QList<QLabel*> m_icones;
    WriteIntent m_intent;
};
