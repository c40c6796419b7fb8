#pragma once

#include <QCoro/QCoroTask>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AppChoiceList;
class AppSheet;
class AppTextField;
class QLabel;
// A signal hands the list out; its meta-object code needs the whole class.
Q_MOC_INCLUDE("shared/widgets/app_choice_list.h")

// The pieces of the sale entry screen's cards and frame.
namespace vendas_lancar {
// The screen's text: the app's font, wrapping.
QLabel* rotulo(const QString& texto, qreal tamanho = 13, QFont::Weight peso = QFont::Normal);
// Two widgets side by side, without margins (`b` may be null).
QWidget* linhaH(QWidget* a, QWidget* b, int stretchA = 1, int stretchB = 0);
} // namespace vendas_lancar

// One choice of a picker: the text shown and what it stands for (a register id; none for "Galha").
struct OpcaoPicker {
    QString texto;
    std::optional<QString> id;
};

// The options that pass a search: every option when the trimmed query is empty, else those whose lower-cased
// text contains the lower-cased query (no accent folding), in the given order.
QList<OpcaoPicker> filtrarOpcoes(const QList<OpcaoPicker>& opcoes, const QString& busca);

// A field that shows a value (or a muted hint) and opens a searchable list of options in a sheet; the chosen
// option goes to `onEscolha`, also when it is the current value. Closing the sheet chooses nothing. A Tab
// stop with the kit's ring that opens on a click, Enter or Space; in the sheet the search field takes the
// keys, Down goes on into the list, and Enter or Space there chooses. The keys come back to the field when
// the sheet closes.
class PickerField : public QWidget {
    Q_OBJECT
public:
    PickerField(QString valor, QString dica, QList<OpcaoPicker> opcoes,
                std::function<void(const OpcaoPicker&)> onEscolha, QWidget* parent = nullptr);
    QString valor() const { return m_valor; }
    QString textoMostrado() const;
    // A fill of the card the field sits on: the value and the choices now, an open sheet left as it is.
    void preencher(const QString& valor, const QList<OpcaoPicker>& opcoes);
    // Opens the sheet; tests answer it through `sheetAberta`.
    void abrir();

Q_SIGNALS:
    void sheetAberta(AppSheet* sheet, AppTextField* busca, AppChoiceList* lista);

protected:
    void mousePressEvent(class QMouseEvent* event) override;
    void keyPressEvent(class QKeyEvent* event) override;
    void paintEvent(class QPaintEvent* event) override;
    void focusInEvent(class QFocusEvent* event) override;
    void focusOutEvent(class QFocusEvent* event) override;

private:
    static QCoro::Task<> escolher(QPointer<PickerField> self);

    QString m_valor;
    QString m_dica;
    QList<OpcaoPicker> m_opcoes;
    std::function<void(const OpcaoPicker&)> m_onEscolha;
};
