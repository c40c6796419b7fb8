#pragma once

#include "core/http/idempotency_key.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class AccountItem;
struct AppSettings;
class AppButton;
class AppDialog;
class AppAsyncSectionBase;
class AppPageScaffold;
class Consumer;
class ContaExclusaoBanner;
struct ContaInfo;
class ProviderContainer;
class QLabel;
class QPushButton;
class Router;

// "/conta": who is signed in, the legal pages, the data-protection requests, the deletion banner (with the
// owner's cancellation), the version and the sign-out.
class ContaScreen : public QWidget {
    Q_OBJECT
public:
    ContaScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~ContaScreen() override;

    QLabel* nomeLabel() const { return m_nome; }
    QLabel* sessaoLabel() const { return m_sessao; }
    QLabel* versaoLabel() const { return m_versao; }
    ContaExclusaoBanner* banner() const { return m_banner; }
    AccountItem* pedirDados() const { return m_pedirDados; }
    AccountItem* pedirExclusao() const { return m_pedirExclusao; }
    AccountItem* politica() const { return m_politica; }
    AccountItem* termos() const { return m_termos; }
    AppButton* sair() const { return m_sair; }
    // The open cancellation dialog, if any.
    AppDialog* cancelDialog() const { return m_dialog; }

    // Asks whether to cancel the scheduled deletion and cancels it on confirmation.
    void abrirCancelamento();

private:
    void montarBanner(ProviderContainer& container);
    void montarSessao();
    void montarDocumentos(const AppSettings& settings);
    void render();
    void mostrarBanner(const ContaInfo& conta);
    void abrirLink(const QString& endereco);
    static QCoro::Task<> cancelar(QPointer<ContaScreen> self, QPointer<AppDialog> dialog);
    static QCoro::Task<> sairAgora(QPointer<ContaScreen> self);

    ProviderContainer& m_container;
    Router& m_router;
    Consumer* m_consumer = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    QString m_papel;
    QLabel* m_nome = nullptr;
    QLabel* m_sessao = nullptr;
    QLabel* m_versao = nullptr;
    ContaExclusaoBanner* m_banner = nullptr;
    AppAsyncSectionBase* m_bannerSecao = nullptr;
    bool m_dono = false;
    AccountItem* m_pedirDados = nullptr;
    AccountItem* m_pedirExclusao = nullptr;
    AccountItem* m_politica = nullptr;
    AccountItem* m_termos = nullptr;
    AppButton* m_sair = nullptr;
    QPointer<AppDialog> m_dialog;
    WriteIntent m_cancelamento;
};
