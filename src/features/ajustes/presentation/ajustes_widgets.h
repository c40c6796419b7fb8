#pragma once

#include "features/ajustes/presentation/ajustes_menu.h"
#include "features/ajustes/presentation/registro_list.h"

#include <QWidget>

class AppButton;
class AppCard;
class QLabel;
class QVBoxLayout;

// A titled register card: the title upper-cased, "+ Adicionar" at its right when creating is allowed, an
// optional note, the empty hint or the rows.
class RegistroSecao final : public QWidget {
    Q_OBJECT
public:
    RegistroSecao(const QString& titulo, const QString& vazio, QWidget* parent = nullptr);

    void setPodeCriar(bool pode);
    // The information note above the rows.
    void setNota(const QString& nota);
    // A line above the rows with this text at the left and "+ Adicionar" at its right (in place of the
    // title's button), always offered.
    void setIntro(const QString& texto);
    void setLinhas(QList<RegistroLinha> linhas);
    // A save under way: a small spinner in place of "+ Adicionar".
    void setOcupado(bool ocupado);
    bool ocupado() const { return m_ocupado; }
    void setAddText(const QString& texto);

    AppButton* addButton() const { return m_add; }
    RegistroList* lista() const { return m_lista; }
    QLabel* vazio() const { return m_vazio; }
    QVBoxLayout* corpo() const { return m_corpo; }
    // The card's title as drawn (upper-cased).
    QString titulo() const;

Q_SIGNALS:
    void adicionar();

private:
    void restyle();

    AppCard* m_card;
    QLabel* m_titulo;
    AppButton* m_add;
    QWidget* m_spinner;
    bool m_ocupado = false;
    bool m_podeCriar = false;
    QWidget* m_introRow = nullptr;
    QLabel* m_nota = nullptr;
    QLabel* m_vazio;
    RegistroList* m_lista;
    QVBoxLayout* m_corpo;
};

// A settings menu card: the title only (narrow), or the title with an icon, a count pill, the description
// and the bullet lines (wide). A click opens the item.
class AjusteMenuCard final : public QWidget {
    Q_OBJECT
public:
    AjusteMenuCard(AjusteMenuItem item, bool desktop, std::optional<QString> contagem,
                   QWidget* parent = nullptr);
    const AjusteMenuItem& item() const { return m_item; }
    std::optional<QString> contagem() const { return m_contagem; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    AjusteMenuItem m_item;
    bool m_desktop;
    std::optional<QString> m_contagem;
    bool m_hover = false;
};
