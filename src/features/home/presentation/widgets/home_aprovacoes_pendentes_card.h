#pragma once

#include "features/home/presentation/home_view_models.h"

#include <QWidget>
#include <functional>

class AppAsyncSectionBase;
class AppCardFooterButton;
class AppRowList;
template <typename T> class AppRowListModel;
class QLabel;
class QVBoxLayout;

// One waiting item as an approval row shows it.
struct LinhaAprovacao {
    QString titulo;
    QString detalhe;
    QString valor;
    QString acao; // "Autorizar →" or "Aprovar →"
    AprovacaoInfo info;
    bool operator==(const LinhaAprovacao& o) const {
        return titulo == o.titulo && detalhe == o.detalhe && valor == o.valor && acao == o.acao;
    }
};

// The collapsible approvals card: the title and a count pill; collapsed, nothing more; expanded, a spinner
// while loading (even over earlier rows), else the rows, else the empty text; the footer toggles it. The
// rows are painted by a list over the items, made the first time the card is expanded with items: a card
// that stays collapsed builds none, and a thousand waiting items cost one list.
class HomeAprovacoesPendentesCard : public QWidget {
    Q_OBJECT
public:
    HomeAprovacoesPendentesCard(const QString& title, const QString& emptyText, QWidget* parent = nullptr);

    // What the section over the card's holder shows: the body as its content, the spinner page as its loading
    // look; the section goes under the header, where its failure shows.
    QWidget* body() const { return m_body; }
    QWidget* takeLoadingView();
    void setSection(AppAsyncSectionBase* section);

    // The items waiting: their number, and their rows, read only when shown.
    void setItems(int count, std::function<QList<LinhaAprovacao>()> rows);
    // The count when the holder has failed ("—").
    void setCountUnknown();
    void setExpanded(bool expanded);

    int count() const { return m_count; }
    bool isLoading() const;
    bool isExpanded() const { return m_expanded; }
    QString title() const;
    QString countText() const;
    bool isFailed() const;
    // What the body shows: "vazio", "carregando", "linhas", "recolhido" or "falha".
    QString bodyState() const;
    // The list of rows; null until the card was first expanded with items.
    AppRowList* list() const { return m_list; }
    AppCardFooterButton* footer() const { return m_footer; }
    QLabel* emptyLabel() const { return m_empty; }

Q_SIGNALS:
    void toggled();
    // A row was activated (click, Enter or Space).
    void rowActivated(const AprovacaoInfo& info);

private:
    void render();
    void restyle();

    int m_count = 0;
    bool m_expanded = false;
    std::function<QList<LinhaAprovacao>()> m_rows;
    bool m_rowsStale = false;
    AppAsyncSectionBase* m_section = nullptr;
    QVBoxLayout* m_status;
    QLabel* m_title;
    QLabel* m_pill;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_loadingView;
    QWidget* m_spinner;
    QLabel* m_empty;
    AppRowList* m_list = nullptr;
    AppRowListModel<LinhaAprovacao>* m_model = nullptr;
    AppCardFooterButton* m_footer;
};
