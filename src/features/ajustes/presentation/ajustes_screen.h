#pragma once

#include "features/ajustes/presentation/ajustes_contexto.h"
#include "features/ajustes/presentation/screens/barco_cadastro_screen.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class AjustesAcertoScreen;
class AcertoSection;
class AjustesAcessosScreen;
class AjusteMenuCard;
class BarcoCadastroScreen;
class AjustesBarcosScreen;
class AjustesCadastrosScreen;
class AjustesEmpresaScreen;
class PermissoesEditor;
class PermissoesSection;
class AjustesPorBarcoScreen;
class QComboBox;
class QLabel;
class AppButton;
class AppMutation;
class AppPageScaffold;
class AppTextField;
class BarcoRepository;
class Consumer;
class ProviderContainer;
class QGridLayout;
class AppErrorState;
class QLineEdit;
class QStackedWidget;
class RegistroSection;
class Router;

// The registers and settings ("/ajustes"): a searchable menu of seventeen items whose inner pages keep the
// company data and the registers. Every register is read once when the screen opens, into the screen's own
// copies; the pages change those copies as their writes are answered and then drop the holders other
// screens read. Leaving a page keeps its state until the screen closes. This frame keeps the menu, the
// navigation between pages and the shared context; each section's page class builds and draws its body.
class AjustesScreen : public QWidget {
    Q_OBJECT
public:
    AjustesScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~AjustesScreen() override;

    bool carregando() const { return m_carregando; }
    const AjustesDados& dados() const { return m_ctx.dados; }
    QString secao() const { return m_secao; }
    // The menu: a card tap, the back actions.
    void abrirSecao(const QString& key);
    void voltarAoMenu();
    void setBusca(const QString& texto);
    QLineEdit* buscaField() const { return m_busca; }
    QList<AjusteMenuCard*> menuCards() const;
    int colunasMenu() const { return m_colunas; }
    QWidget* menuVazio() const { return m_menuVazio; }
    // The open page's register card, if it has one.
    RegistroSection* registroSecao() const;
    QWidget* paginaAtual() const;

    // Per-boat pages: the boat chosen on them.
    QComboBox* barcoDe(const QString& key) const;
    QLabel* totalDe(const QString& key) const;
    // The crew page's rows: each allocation's shares field.
    QList<QLineEdit*> camposPartes() const;
    BarcoCadastroScreen* barcoPage() const;
    // The settlement rules page, once opened.
    AcertoSection* acertoSecao() const;
    bool salvandoBarco() const;
    // A settlement configuration write is out (the next edits wait for it and go in one write).
    bool enviandoAcerto() const;

    // Users, profiles and the permission editor.
    PermissoesEditor* permissoesEditor() const;
    PermissoesSection* permissoesSecao() const;

    // Company data.
    AppTextField* campoEmpresa(const QString& nome) const;
    AppButton* alterarEmpresa() const;
    AppButton* cancelarEmpresa() const;
    AppButton* salvarEmpresa() const;
    bool editandoEmpresa() const;

Q_SIGNALS:
    void carregado();

private:
    static QCoro::Task<> carregar(QPointer<AjustesScreen> self, std::shared_ptr<CadastrosRepository> repo,
                                  std::shared_ptr<BarcoRepository> barcoRepo);
    void aplicar(AjustesDados dados);
    // "Tentar novamente" of a page whose read failed: every register is read again.
    void recarregar();
    static QCoro::Task<> recarregarFluxo(QPointer<AjustesScreen> self,
                                         std::shared_ptr<CadastrosRepository> repo,
                                         std::shared_ptr<BarcoRepository> barcoRepo);
    void reconstruirPaginasComFalha();
    void onAcesso();
    void montarMenu();
    void montarGrade();
    std::optional<QString> contagem(const QString& key) const;
    QWidget* montarPagina(const QString& key);
    QWidget* montarCorpo(const QString& key);
    void renderSecao(const QString& key);
    void renderTodas();
    void abrirSobre(QWidget* pagina);
    void fecharSobre(QWidget* pagina);

    AjustesContexto m_ctx;
    Consumer* m_consumer = nullptr;

    bool m_carregando = true;
    QString m_secao;
    QString m_buscaTexto;
    int m_colunas = 0;
    int m_gradeLargura = -1;
    bool m_menuLargo = false;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    AppPageScaffold* m_menu = nullptr;
    QLineEdit* m_busca = nullptr;
    QWidget* m_grade = nullptr;
    QGridLayout* m_gradeLayout = nullptr;
    QHash<QString, AjusteMenuCard*> m_menuCards; // made once, by item
    QWidget* m_menuVazio = nullptr;
    // The menu's failed reads, with "Tentar novamente"; the tiles go while nothing could be read.
    AppErrorState* m_falhaMenu = nullptr;
    QHash<QString, QWidget*> m_paginas;
    // Pages built as a failure (their reads failed); a successful new read builds them again.
    QSet<QString> m_paginasComFalha;
    bool m_recarregando = false;

    // One page class per kind of section, all drawing from m_ctx.
    AjustesEmpresaScreen* m_empresa = nullptr;
    AjustesCadastrosScreen* m_cadastros = nullptr;
    AjustesBarcosScreen* m_barcos = nullptr;
    AjustesPorBarcoScreen* m_porBarco = nullptr;
    AjustesAcertoScreen* m_acerto = nullptr;
    AjustesAcessosScreen* m_acessos = nullptr;
};
