#pragma once

#include "features/cadastros/data/acerto_config.h"

#include <QStringList>
#include <QWidget>
#include <functional>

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
class AcertoSecao final : public QWidget {
    Q_OBJECT
public:
    explicit AcertoSecao(QWidget* parent = nullptr);

    // Draws the page again (deferred when called from one of its own controls' signals).
    void render(AcertoSecaoEstado estado);
    const AcertoSecaoEstado& estado() const { return m_estado; }

Q_SIGNALS:
    void barcoEscolhido(const QString& nome);
    void salvar(const AcertoConfig& config);

private:
    void montar();
    QWidget* card1();
    QWidget* card2();
    QWidget* card3();
    QWidget* card4();
    QWidget* card5();
    void commit(const AcertoConfigChanges& mudancas);
    void abrirReceptor();
    void abrirFaixa(int posicao);

    AcertoSecaoEstado m_estado;
    QWidget* m_corpo = nullptr;
    QVBoxLayout* m_layout = nullptr;
    bool m_pendente = false;
};
