#pragma once

#include "features/ajustes/presentation/sections/registro_list.h"

#include <QWidget>

class AppButton;
class AppCard;
class QLabel;
class QVBoxLayout;

// A titled register card: the title upper-cased, "+ Adicionar" at its right when creating is allowed, an
// optional note, the empty hint or the rows.
class RegistroSection final : public QWidget {
    Q_OBJECT
public:
    RegistroSection(const QString& titulo, const QString& vazio, QWidget* parent = nullptr);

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
