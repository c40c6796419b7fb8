#pragma once

#include "features/cadastros/data/acerto_config.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class AppInlineField;
class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

// What the settlement rules page is drawn from: the screen's boats and users, the page's boat, its record.
struct AcertoSecaoEstado {
    QStringList barcos;
    QStringList usuarios;
    QString barco;
    AcertoConfig config;
    bool podeEditar = false;
};

// The "Acertos e Bônus" page: five cards over one boat's settlement configuration. There is no save
// button: each committed edit hands a whole new record to `salvar`; the screen decides whether it is
// kept (without the edit permission it is dropped and the page is drawn again from the stored record).
// The cards are built once and filled on every change: a field being typed in keeps its text and the
// focus through a save's answer or a reload.
class AcertoSecao final : public QWidget {
    Q_OBJECT
public:
    explicit AcertoSecao(QWidget* parent = nullptr);

    // Fills the page from `estado`.
    void render(AcertoSecaoEstado estado);
    const AcertoSecaoEstado& estado() const { return m_estado; }

Q_SIGNALS:
    void barcoEscolhido(const QString& nome);
    void salvar(const AcertoConfig& config);

private:
    struct LinhaReceptor {
        QWidget* linha;
        QLabel* nome;
        AppInlineField* pct;
    };
    struct LinhaFaixa {
        QWidget* linha;
        QLabel* titulo;
    };
    struct LinhaDivisao {
        QWidget* linha;
        QLabel* nome;
        QLabel* pct;
    };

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
    void commit(const AcertoConfigChanges& mudancas);
    void excluirReceptor(int i);
    void excluirFaixa(int i);
    void abrirReceptor();
    void abrirFaixa(int posicao);

    void rethread();

    AcertoSecaoEstado m_estado;
    QString m_barcoPreenchido; // the boat the fields were last filled for

    QWidget* m_semBarcos = nullptr;
    QList<QWidget*> m_cards;
    QComboBox* m_barco = nullptr;
    QComboBox* m_base = nullptr;
    AppInlineField* m_viagens = nullptr;
    AppInlineField* m_pctDono = nullptr;
    AppInlineField* m_pctTrip = nullptr;
    QCheckBox* m_descontarVales = nullptr;

    QLabel* m_semReceptores = nullptr;
    QVBoxLayout* m_receptoresLayout = nullptr;
    QList<LinhaReceptor> m_receptores;
    QWidget* m_somaLinha = nullptr;
    QLabel* m_somaReceptores = nullptr;
    QWidget* m_adicionarReceptor = nullptr;
    QCheckBox* m_descontarValesIndividual = nullptr;
    QCheckBox* m_carregarSaldoNegativo = nullptr;

    QComboBox* m_bonusMetrica = nullptr;
    QWidget* m_metaRotulo = nullptr;
    AppInlineField* m_bonusMeta = nullptr;
    QLabel* m_faixasDica = nullptr;
    QLabel* m_semFaixas = nullptr;
    QVBoxLayout* m_faixasLayout = nullptr;
    QList<LinhaFaixa> m_faixas;

    QCheckBox* m_pagar14 = nullptr;
    QWidget* m_decimo = nullptr;
    AppInlineField* m_decimoMeta = nullptr;
    QComboBox* m_decimoMes = nullptr;

    AppInlineField* m_manutPctNovoCaixa = nullptr;
    AppInlineField* m_manutPctDistribuicao = nullptr;
    AppInlineField* m_manutPctMestre = nullptr;
    AppInlineField* m_manutPctDono = nullptr;
    QLabel* m_somaSaldo = nullptr;
    QLabel* m_somaDistribuicao = nullptr;
    QVBoxLayout* m_divisaoLayout = nullptr;
    QList<LinhaDivisao> m_divisao;
    QLabel* m_semDivisao = nullptr;
};
