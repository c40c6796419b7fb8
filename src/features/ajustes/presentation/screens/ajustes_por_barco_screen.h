#pragma once

#include "features/ajustes/presentation/ajustes_contexto.h"

#include <QHash>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;

// The per-boat registers: crew and shares ("barcosAdm"), reserve boxes ("caixa") and fixed monthly
// expenses ("despesasFixas"), each drawn for the boat chosen on its page.
class AjustesPorBarcoScreen : public AjustesSubScreen {
public:
    using AjustesSubScreen::AjustesSubScreen;

    static bool ehPorBarco(const QString& key);
    RegistroSection* montar(const QString& key);
    void render(const QString& key);

    QComboBox* barcoDe(const QString& key) const;
    QLabel* totalDe(const QString& key) const;
    // The crew page's rows: each allocation's shares field.
    QList<QLineEdit*> camposPartes() const;

private:
    void montarPorBarco(const QString& key, RegistroSection* secao);
    void ligarPorBarco(const QString& key, RegistroSection* secao);
    QString barcoEscolhido(const QString& key) const;
    void setBarcoEscolhido(const QString& key, const QString& nome);
    void renderCaixas(RegistroSection* s, const QString& barco, bool semBarcos, bool criar, bool editar,
                      bool apagar);
    void renderDespesas(RegistroSection* s, const QString& barco, bool semBarcos, bool editar, bool apagar);
    void renderAlocacoes(RegistroSection* s, const QString& barco, bool semBarcos, bool criar, bool editar,
                         bool apagar);
    void desenharAlocacoes(const QString& barco, const QList<BarcoAlocacao>& lista, bool editar, bool apagar);
    void abrirCaixa(int posicao);
    static QCoro::Task<> fluxoCaixa(QPointer<AjustesPorBarcoScreen> self, QString barco, QString barcoId,
                                    int posicao);
    void gravarCaixa(QString barco, std::optional<CaixaReservaItem> original, CaixaReservaItem novo,
                     bool otimista, FimGravacao fim = {});
    void excluirCaixa(int posicao);
    static QCoro::Task<> fluxoDespesa(QPointer<AjustesPorBarcoScreen> self, QString barco, int posicao);
    void gravarDespesa(QString barco, std::optional<DespesaFixaItem> original, DespesaFixaItem novo,
                       QString digitado, FimGravacao fim = {});
    void excluirDespesa(int posicao);
    static QCoro::Task<> fluxoAlocacao(QPointer<AjustesPorBarcoScreen> self, QString barco, QString barcoId);
    void gravarPartes(QString barco, BarcoAlocacao alocacao, QString partes);
    void excluirAlocacao(QString barco, BarcoAlocacao alocacao);
    // The delete of one record of a boat's list (`listas`: the page's lists by boat name) on the register's
    // lane; once the service answers, the record leaves the list where it is found (`posicao`: where it
    // was drawn; none: where it stands now).
    template <class R>
    void excluirDoBarco(const QString& key, OrderedTextMap<QList<R>> AjustesDados::*listas, QString barco,
                        R original, std::optional<int> posicao, QString intent,
                        std::function<QCoro::Task<>(QString)> enviar, std::optional<QString> barcoId);

    QHash<QString, QComboBox*> m_barcoCombos;
    QHash<QString, QLabel*> m_rotulos;
    QHash<QString, QLabel*> m_totais;
    QWidget* m_alocacoesBox = nullptr;
    QList<BarcoAlocacao> m_alocacaoAtual; // the crew the shares fields were drawn for
};
