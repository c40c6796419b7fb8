#pragma once

#include "core/http/idempotency_key.h"
#include "core/permissions/app_permission.h"
#include "features/ajustes/presentation/ajustes_carga.h"
#include "features/ajustes/presentation/ajustes_sheets.h"
#include "features/ajustes/presentation/barco_cadastro_page.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class AcertoSecao;
class PermissoesEditor;
class PermissoesSecao;
class AjusteMenuCard;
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
class QLineEdit;
class QStackedWidget;
class RegistroSecao;
class Router;

// How one register of the settings screen is listed and written.
template <class R> struct OpsRegistro {
    QString chave; // the menu key, also the writes' lane
    QList<R> AjustesDados::*lista = nullptr;
    // Opens the sheet, which writes through the given write and stays open until it answers.
    std::function<QCoro::Task<std::optional<R>>(QWidget*, std::optional<R>, Gravacao<R>)> abrir;
    // Saves the record: an update, or a create with the key when it has no id.
    std::function<QCoro::Task<R>(std::shared_ptr<AjustesRegistrosRepository>, R, IdempotencyKey)> salvar;
    std::function<QCoro::Task<>(std::shared_ptr<AjustesRegistrosRepository>, R)> excluir;
    // Toggles and deletes change the row before the answer and put it back on failure.
    bool otimista = false;
    // What the screen keeps of an answer (none: the answer as it came).
    std::function<R(R)> ajustar;
};

// The registers and settings ("/ajustes"): a searchable menu of seventeen items whose inner pages keep the
// company data and the registers. Every register is read once when the screen opens, into the screen's own
// copies; the pages change those copies as their writes are answered and then drop the holders other
// screens read. Leaving a page keeps its state until the screen closes.
class AjustesScreen : public QWidget {
    Q_OBJECT
public:
    AjustesScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~AjustesScreen() override;

    bool carregando() const { return m_carregando; }
    const AjustesDados& dados() const { return m_dados; }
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
    RegistroSecao* registroSecao() const;
    QWidget* paginaAtual() const;

    // Per-boat pages: the boat chosen on them.
    QComboBox* barcoDe(const QString& key) const;
    QLabel* totalDe(const QString& key) const;
    // The crew page's rows: each allocation's shares field.
    QList<QLineEdit*> camposPartes() const;
    BarcoCadastroPage* barcoPage() const { return m_barcoPage; }
    // The settlement rules page, once opened.
    AcertoSecao* acertoSecao() const { return m_acerto; }
    bool salvandoBarco() const { return m_salvandoBarco; }
    // A settlement configuration write is out (the next edits wait for it and go in one write).
    bool enviandoAcerto() const { return m_acertoEnviando; }

    // Users, profiles and the permission editor.
    PermissoesEditor* permissoesEditor() const { return m_permissoes; }
    PermissoesSecao* permissoesSecao() const { return m_permSecao; }

    // Company data.
    AppTextField* campoEmpresa(const QString& nome) const;
    AppButton* alterarEmpresa() const { return m_alterar; }
    AppButton* cancelarEmpresa() const { return m_cancelar; }
    AppButton* salvarEmpresa() const { return m_salvar; }
    bool editandoEmpresa() const { return m_editandoEmpresa; }

Q_SIGNALS:
    void carregado();

private:
    struct Acesso {
        std::optional<PermissionMap> permissoes;
        QString papel;
        bool pode(const AppPermissionTarget& alvo) const { return hasAppPermission(permissoes, alvo, papel); }
    };
    struct Alvos {
        const AppPermissionTarget* criar;
        const AppPermissionTarget* editar;
        const AppPermissionTarget* excluir;
    };

    static QCoro::Task<> carregar(QPointer<AjustesScreen> self,
                                  std::shared_ptr<AjustesRegistrosRepository> repo,
                                  std::shared_ptr<BarcoRepository> barcoRepo);
    void aplicar(AjustesDados dados);
    // The failure of a read the page rests on, if any.
    std::optional<QString> falhaDaPagina(const QString& key) const;
    // "Tentar novamente" of a page whose read failed: every register is read again.
    void recarregar();
    static QCoro::Task<> recarregarFluxo(QPointer<AjustesScreen> self,
                                         std::shared_ptr<AjustesRegistrosRepository> repo,
                                         std::shared_ptr<BarcoRepository> barcoRepo);
    void reconstruirPaginasComFalha();
    void onAcesso();
    void montarMenu();
    void montarGrade();
    QWidget* montarPagina(const QString& key);
    QWidget* montarEmpresa();
    RegistroSecao* montarRegistro(const QString& key);
    void renderSecao(const QString& key);
    void renderTodas();
    void setEditandoEmpresa(bool editando);
    void salvarEmpresaAgora();
    void mostrarErro(const QString& texto);
    void invalidarCadastros(const QString& barcoId = {});
    AppMutation* mutacao(const QString& chave);
    std::optional<Alvos> alvosDe(const QString& key) const;

    template <class R> void ligar(RegistroSecao* secao, OpsRegistro<R> ops);
    template <class R>
    static QCoro::Task<> fluxoSheet(QPointer<AjustesScreen> self, OpsRegistro<R> ops, int posicao);
    template <class R>
    void gravar(const OpsRegistro<R>& ops, std::optional<R> original, int posicao, R novo,
                FimGravacao fim = {});
    // A write's failure: in its sheet when one waits for it, else as a message.
    void falhou(const QString& texto, const FimGravacao& fim);
    template <class R> void alternar(const OpsRegistro<R>& ops, int posicao);
    template <class R> void excluir(const OpsRegistro<R>& ops, int posicao);
    static QCoro::Task<> fluxoCategoria(QPointer<AjustesScreen> self, int posicao);
    void gravarCategoria(std::optional<DespesaCategoriaItem> original, int posicao, QString nome, bool ativo,
                         FimGravacao fim = {});
    void excluirCategoria(int posicao);

    // Boats.
    void abrirBarco(int posicao);
    void fecharBarcoPage();
    static QCoro::Task<> salvarBarco(QPointer<AjustesScreen> self, std::optional<Barco> original,
                                     BarcoResultado r);
    void desativarBarco(const QString& id);
    static QCoro::Task<> desativarBarcoFluxo(QPointer<AjustesScreen> self, QString id);
    // Per-boat pages.
    QWidget* montarPorBarco(const QString& key, RegistroSecao* secao);
    void renderPorBarco(const QString& key);
    QString barcoEscolhido(const QString& key) const;
    void setBarcoEscolhido(const QString& key, const QString& nome);
    QString barcoIdPorNome(const QString& nome) const;
    void abrirCaixa(int posicao);
    static QCoro::Task<> fluxoCaixa(QPointer<AjustesScreen> self, QString barco, QString barcoId,
                                    int posicao);
    void gravarCaixa(QString barco, std::optional<CaixaReservaItem> original, CaixaReservaItem novo,
                     bool otimista, FimGravacao fim = {});
    void excluirCaixa(int posicao);
    static QCoro::Task<> fluxoDespesa(QPointer<AjustesScreen> self, QString barco, int posicao);
    void gravarDespesa(QString barco, std::optional<DespesaFixaItem> original, DespesaFixaItem novo,
                       QString digitado, FimGravacao fim = {});
    void excluirDespesa(int posicao);
    static QCoro::Task<> fluxoAlocacao(QPointer<AjustesScreen> self, QString barco, QString barcoId);
    void gravarPartes(QString barco, BarcoAlocacao alocacao, QString partes);
    void excluirAlocacao(QString barco, BarcoAlocacao alocacao);
    // Settlement rules.
    QWidget* montarAcerto();
    void renderAcerto();
    void salvarAcertoConfig(const QString& barco, const AcertoConfig& config);
    static QCoro::Task<> enviarAcertoConfig(QPointer<AjustesScreen> self);

    // Users, profiles and the permission editor (ajustes_screen_acessos.cpp).
    void iniciarAcessos();
    void aplicarAcessos();
    QWidget* montarPermissoes();
    RegistroSecao* montarAcessos(const QString& key);
    void renderAcessos(const QString& key);
    static QCoro::Task<> fluxoUsuario(QPointer<AjustesScreen> self, int posicao);
    void gravarUsuario(std::optional<UsuarioItem> original, int posicao, UsuarioItem novo,
                       FimGravacao fim = {});
    void alternarUsuario(int posicao);
    void excluirUsuario(int posicao);
    static QCoro::Task<> fluxoPin(QPointer<AjustesScreen> self, int posicao);
    static QCoro::Task<> fluxoPerfil(QPointer<AjustesScreen> self, int posicao);
    void gravarPerfil(std::optional<PerfilItem> original, int posicao, PerfilItem novo, FimGravacao fim = {});
    void alternarPerfil(int posicao);
    void excluirPerfil(int posicao);
    static QCoro::Task<> recarregarPerfis(QPointer<AjustesScreen> self, QString preferido);

    ProviderContainer& m_container;
    Router& m_router;
    std::shared_ptr<AjustesRegistrosRepository> m_repo;
    std::shared_ptr<BarcoRepository> m_barcoRepo;
    Consumer* m_consumer = nullptr;
    Acesso m_acesso;

    AjustesDados m_dados;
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
    QWidget* m_menuVazio = nullptr;
    QHash<QString, QWidget*> m_paginas;
    QHash<QString, RegistroSecao*> m_registros;
    QHash<QString, AppMutation*> m_mutacoes;
    // Pages built as a failure (their reads failed); a successful new read builds them again.
    QSet<QString> m_paginasComFalha;
    bool m_recarregando = false;

    bool m_salvandoBarco = false;
    WriteIntent m_barcoIntent;
    QPointer<BarcoCadastroPage> m_barcoPage;
    QHash<QString, QComboBox*> m_barcoCombos;
    QHash<QString, QLabel*> m_rotulos;
    QHash<QString, QLabel*> m_totais;
    QWidget* m_alocacoesBox = nullptr;
    QList<BarcoAlocacao> m_alocacaoAtual; // the crew the shares fields were drawn for

    // Settlement rules: one whole-map write at a time; the map last known stored is what a failure restores.
    AcertoSecao* m_acerto = nullptr;
    bool m_acertoEnviando = false;
    quint64 m_acertoGeracao = 0;
    AcertoConfigMap m_acertoGravado;

    PermissoesEditor* m_permissoes = nullptr;
    PermissoesSecao* m_permSecao = nullptr;

    // Company data.
    QHash<QString, AppTextField*> m_empresa;
    ContaInfo m_empresaSnapshot;
    bool m_editandoEmpresa = false;
    AppButton* m_alterar = nullptr;
    AppButton* m_cancelar = nullptr;
    AppButton* m_salvar = nullptr;
    AppMutation* m_empresaMut = nullptr;
};
