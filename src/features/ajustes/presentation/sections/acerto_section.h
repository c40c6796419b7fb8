#pragma once

#include "features/cadastros/data/acerto_config.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class AppInlineField;
class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

// What the settlement rules page is drawn from: the screen's boats and users, the page's boat, its record.
struct AcertoSectionEstado {
    QStringList barcos;
    QStringList usuarios;
    QString barco;
    AcertoConfig config;
    bool podeEditar = false;
    // The value a save refused, shown beside its field (or its receiver's or band's row).
    std::optional<ProblemaConfigAcerto> problema;
};

// The "Acertos e Bônus" page: five cards over one boat's settlement configuration. There is no save
// button: each committed edit hands a whole new record to `salvar`; the screen decides whether it is
// kept (without the edit permission it is dropped and the page is drawn again from the stored record).
// The cards are built once and filled on every change: a field being typed in keeps its text and the
// focus through a save's answer or a reload.
class AcertoSection final : public QWidget {
    Q_OBJECT
public:
    explicit AcertoSection(QWidget* parent = nullptr);

    // Fills the page from `estado`.
    void render(AcertoSectionEstado estado);
    const AcertoSectionEstado& estado() const { return m_estado; }
    // The refusal of the state is shown beside a field the page shows (none: there is no such field).
    bool problemaVisivel() const;

Q_SIGNALS:
    void barcoEscolhido(const QString& nome);
    void salvar(const AcertoConfig& config);

private:
    struct LinhaReceptor {
        QWidget* linha;
        QLabel* nome;
        AppInlineField* pct;
        QLabel* erro;
    };
    struct LinhaFaixa {
        QWidget* linha;
        QLabel* titulo;
        QLabel* erro;
    };
    struct LinhaDivisao {
        QWidget* linha;
        QLabel* nome;
        QLabel* pct;
    };
    // The rows of a card's list: built as the record first needs them and kept, hidden, when it needs
    // fewer, so a field being typed in is never rebuilt. The hint stands in for the column while it is
    // empty.
    struct ListaVazia {
        QLabel* vazia = nullptr;
        QVBoxLayout* layout = nullptr; // inside the box that shows and hides with the rows

        void mostrarVazia(bool vazia);
    };
    template <class Linha> struct Lista : ListaVazia { QList<Linha> linhas; };

    void montar();
    QWidget* card1();
    QWidget* card2();
    QWidget* card3();
    QWidget* card4();
    QWidget* card5();
    void preencherReceptores();
    void preencherFaixas();
    void preencherDivisao();
    AppInlineField* campo(const QString& nome, const QString& hint,
                          std::function<void(AcertoConfigChanges&, const QString&)> mudanca,
                          bool dinheiro = false, int largura = 0);
    QCheckBox* caixa(QVBoxLayout* layout, const QString& nome, const QString& texto,
                     std::optional<bool> AcertoConfigChanges::*alvo);
    // A drop-down whose pick is committed to `alvo` (`padrao` when nothing is picked).
    QComboBox* escolha(const QString& nome, const QString& padrao,
                       std::optional<QString> AcertoConfigChanges::*alvo);
    void commit(const AcertoConfigChanges& mudancas);
    void excluirReceptor(int i);
    void excluirFaixa(int i);
    void abrirReceptor();
    void abrirFaixa(int posicao);

    void rethread();
    // A refusal line under a field, hidden until a refusal names the field (`campos`: its JSON keys).
    QLabel* erroDe(std::initializer_list<const char*> campos);
    void mostrarProblema();

    AcertoSectionEstado m_estado;
    QString m_barcoPreenchido; // the boat the fields were last filled for

    QWidget* m_semBarcos = nullptr;
    QList<QWidget*> m_cards;
    QComboBox* m_barco = nullptr;
    QComboBox* m_base = nullptr;
    AppInlineField* m_viagens = nullptr;
    AppInlineField* m_pctDono = nullptr;
    AppInlineField* m_pctTrip = nullptr;
    QCheckBox* m_descontarVales = nullptr;

    Lista<LinhaReceptor> m_receptores;
    QWidget* m_somaLinha = nullptr;
    QLabel* m_somaReceptores = nullptr;
    QWidget* m_adicionarReceptor = nullptr;
    QCheckBox* m_descontarValesIndividual = nullptr;
    QCheckBox* m_carregarSaldoNegativo = nullptr;

    QComboBox* m_bonusMetrica = nullptr;
    QWidget* m_metaRotulo = nullptr;
    AppInlineField* m_bonusMeta = nullptr;
    QLabel* m_faixasDica = nullptr;
    Lista<LinhaFaixa> m_faixas;

    QCheckBox* m_pagar14 = nullptr;
    QWidget* m_decimo = nullptr;
    AppInlineField* m_decimoMeta = nullptr;
    QComboBox* m_decimoMes = nullptr;

    // A percentage of the maintenance card and the value of the record it shows.
    struct CampoManut {
        AppInlineField* campo = nullptr;
        QString AcertoConfig::*valor = nullptr;
    };
    std::array<CampoManut, 4> m_manutPcts{}; // next year's box, distribution, master, owner: in that order
    QLabel* m_somaSaldo = nullptr;
    QLabel* m_somaDistribuicao = nullptr;
    Lista<LinhaDivisao> m_divisao;

    QHash<QString, QLabel*> m_erros; // by JSON key; the two sides share one
    QLabel* m_erroMostrado = nullptr;
};
