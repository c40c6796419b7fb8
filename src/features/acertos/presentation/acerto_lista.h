#pragma once

#include "design/tokens/app_colors.h"
#include "features/acertos/data/acerto_janelas.h"
#include "shared/widgets/app_status_badge.h"

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QString>
#include <functional>
#include <optional>

class QVariantAnimation;

// What one settlement row shows. Every text stays on one line, cut with "…" where the width is short, so a
// row's height follows from its kind alone and nothing is measured per row.
struct AcertoLinhaVista {
    struct Info {
        QString rotulo;
        QString valor;
        AppColorToken cor = nullptr; // textPrimary when none
    };
    QString titulo;
    QString resumo; // the line under the title (the open list); none in the closed list
    QString badge;
    AppBadgeVariant variante = AppBadgeVariant::Neutral;
    bool tituloNegrito = false;
    // The closed list: label/value lines, then a rule and the balance line.
    QList<Info> infos;
    QString saldoRotulo;
    QString saldoValor;
    AppColorToken saldoCor = nullptr;
    bool clicavel = false;
};

// The settlements of a list (shared with the holder that gave them, never copied) and how each becomes a
// row. Shows the first `limite` of them (all without one).
class AcertoListaModelo final : public QAbstractListModel {
public:
    using Vista = std::function<AcertoLinhaVista(const Acerto&)>;
    explicit AcertoListaModelo(Vista vista, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setAcertos(QList<Acerto> acertos);
    const QList<Acerto>& acertos() const { return m_acertos; }
    // More or fewer of the same settlements: only the rows that come or go change.
    void setLimite(std::optional<int> limite);
    AcertoLinhaVista linha(int row) const { return m_vista(m_acertos.at(row)); }

private:
    Vista m_vista;
    QList<Acerto> m_acertos;
    std::optional<int> m_limite;
};

// The rows of a settlement card, painted from the model (never one widget per row), with a thin rule between
// two rows; as tall as its rows, the page around it scrolls. A row that opens is tinted under the pointer and
// opens on a click, Enter or Return. A change of height (rows shown or hidden) eases over 150 ms.
class AcertoLista : public QListView {
    Q_OBJECT
public:
    static constexpr int kAnimacaoMs = 150;

    explicit AcertoLista(AcertoListaModelo* modelo, QWidget* parent = nullptr);

    AcertoListaModelo* modelo() const { return m_modelo; }
    int linhas() const { return m_modelo->rowCount(); }
    AcertoLinhaVista linha(int row) const { return m_modelo->linha(row); }
    // Where a row is drawn, in the viewport's coordinates.
    QRect retangulo(int row) const;
    // The height the rows take now (the widget reaches it when its easing ends).
    int alturaDasLinhas() const;
    // A row's height: fixed by what the row holds.
    static int alturaDe(const AcertoLinhaVista& linha);
    std::optional<int> sobPonteiro() const { return m_sob; }
    bool ativar(int row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void ativada(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void ajustarAltura(bool animar);

    AcertoListaModelo* m_modelo;
    QVariantAnimation* m_animacao;
    std::optional<int> m_sob;
    int m_alvo = 0;
};
