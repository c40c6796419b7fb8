#pragma once

#include "features/viagens/data/models/largada.h"
#include "features/viagens/data/producao_previsao.h"
#include "shared/widgets/app_card.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class AppButton;
class AppStatusBadge;
class AppTextField;
class QComboBox;
class QLabel;
class QPropertyAnimation;
class QToolButton;
class QVBoxLayout;

// The production screen's pieces. They keep no state of their own: the screen hands them what to draw and
// hears every user action through their signals.

// "10 un · 12 kg · R$ 240,00"; the amount part only with the financial view, and a dash for a figure that is
// not above 0.
QString linhaFiguras(double un, double kg, double rs, bool verFinanceiro);
// The collapsed haul's line: as above, but the amount is left out (no dash) unless it is above 0.
QString resumoLargada(double un, double kg, double rs, bool verFinanceiro);

// One fish line of a haul card: species picker, "Qtd" and the line's forecast chips.
class PeixeLinha : public QWidget {
    Q_OBJECT
public:
    explicit PeixeLinha(QWidget* parent = nullptr);

    void mostrar(const PeixeEntry& linha, const QStringList& peixes, const PrevisaoMapa& previsoes,
                 bool bloqueada, bool removivel, bool verFinanceiro);

    QComboBox* peixe() const { return m_peixe; }
    AppTextField* qtd() const { return m_qtd; }
    QToolButton* remover() const { return m_remover; }
    // The chips' texts, in order ("— kg", "R$ 20,00/kg", ...); empty when the line has no species.
    QStringList chips() const;

Q_SIGNALS:
    void peixeEscolhido(const QString& nome);
    void qtdEditada(const QString& texto);
    void removerPedido();

private:
    void restyle();

    QComboBox* m_peixe;
    AppTextField* m_qtd;
    QToolButton* m_remover;
    QWidget* m_chips;
    QLabel* m_peso;
    QLabel* m_preco;
    QLabel* m_valor;
    bool m_valorDestacado = false;
};

// The card of one haul: its header (number, saved badge, collapsed summary, delete, "+ Peixe", expand), and,
// expanded, its fish lines, subtotal and save button.
class LargadaCard : public AppCard {
    Q_OBJECT
public:
    explicit LargadaCard(QWidget* parent = nullptr);

    void mostrar(const LargadaEntry& largada, const QStringList& peixes, const PrevisaoMapa& previsoes,
                 bool readOnly, bool podeEditar, bool verFinanceiro);

    bool bloqueada() const { return m_bloqueada; }
    bool expandida() const { return m_expandida; }
    QString titulo() const;
    // "Salva", "Alterada", or empty when the haul has no badge.
    QString selo() const;
    bool seloComCadeado() const;
    // The collapsed summary, or empty when none shows.
    QString resumo() const;
    QString cabecalhoColunas() const;
    // The subtotal's figures, or empty when none shows.
    QString subtotal() const;
    QList<PeixeLinha*> linhas() const { return m_linhas; }
    AppButton* salvarButton() const { return m_salvar; }
    QToolButton* excluirButton() const { return m_excluir; }
    AppButton* adicionarPeixeButton() const { return m_adicionar; }
    QToolButton* expandirButton() const { return m_expandir; }
    QWidget* corpo() const { return m_corpo; }

Q_SIGNALS:
    void alternar();
    void salvarPedido();
    void excluirPedido();
    void adicionarPeixePedido();
    void removerPeixePedido(int posicao);
    void peixeEscolhido(int posicao, const QString& nome);
    void qtdEditada(int posicao, const QString& texto);

private:
    void restyle();
    void animarCorpo(bool abrir);

    QLabel* m_titulo;
    QLabel* m_cadeado;
    AppStatusBadge* m_selo;
    QLabel* m_resumo;
    QToolButton* m_excluir;
    AppButton* m_adicionar;
    QToolButton* m_expandir;
    QWidget* m_corpo;
    QLabel* m_colunas;
    QVBoxLayout* m_linhasLayout;
    QList<PeixeLinha*> m_linhas;
    QList<QWidget*> m_divisores;
    QWidget* m_subtotal;
    QLabel* m_subtotalFiguras;
    AppButton* m_salvar;
    QPropertyAnimation* m_animacao = nullptr;
    bool m_bloqueada = false;
    bool m_expandida = true;
    bool m_primeira = true;
};

// The trip's per-species forecast: a dark card with one row per species and the total.
class ConsolidadoCard : public QWidget {
    Q_OBJECT
public:
    explicit ConsolidadoCard(QWidget* parent = nullptr);
    void mostrar(const Consolidado& consolidado, bool verFinanceiro);
    // "Atum: 23 un · 736 kg · R$ 20.976,00", one per species, then "TOTAL: ...".
    QStringList linhas() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_linhas;
    QStringList m_textos;
};

// "+ Nova Largada" (off while a haul is unsaved) and "Encerrar Produção" (always on).
class ProducaoActionBar : public QWidget {
    Q_OBJECT
public:
    explicit ProducaoActionBar(QWidget* parent = nullptr);
    void setTemAberta(bool temAberta);
    AppButton* novaLargada() const { return m_nova; }
    AppButton* encerrar() const { return m_encerrar; }

Q_SIGNALS:
    void novaLargadaPedida();
    void encerrarPedido();

private:
    void restyle();
    AppButton* m_nova;
    AppButton* m_encerrar;
};

// "Produção encerrada — somente visualização" with a lock, in place of the action bar.
class EncerradaBanner : public QWidget {
    Q_OBJECT
public:
    explicit EncerradaBanner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    QLabel* m_icone;
    QLabel* m_texto;
};
