#include "features/home/presentation/cards/home_cartao_pecas.h"

#include "core/router/router.h"
#include "core/state/provider_container.h"
#include "features/barcos/data/barcos_providers.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>

namespace {

// A label of one line that shows as much of its text as fits, then "…".
class TextoCortado : public QLabel {
public:
    explicit TextoCortado(const QString& texto) : QLabel(texto), m_inteiro(texto) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(texto);
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QLabel::resizeEvent(e);
        setText(fontMetrics().elidedText(m_inteiro, Qt::ElideRight, width()));
    }

private:
    QString m_inteiro;
};

} // namespace

QLabel* homeTexto(const QString& texto, AppColorToken tom, const QFont& fonte, const QString& nome, int linhas) {
    QLabel* l = linhas == 1 ? new TextoCortado(texto) : new QLabel(texto);
    if (linhas != 1)
        l->setWordWrap(true);
    l->setFont(fonte);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    const auto pintar = [l, tom] { setTextColor(l, (AppColorsCtx::col(l).*tom)()); };
    pintar();
    new TokenContextWatcher(l, pintar);
    return l;
}

void homeNavegar(Router* router, const QString& rota, bool push) {
    if (!router)
        return;
    if (push)
        router->push(rota);
    else
        router->go(rota);
}

void homeLimpar(QWidget* lista) {
    QLayout* layout = lista->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

QString homeNomeDoBarco(ProviderContainer& container, const std::optional<QString>& barcoId) {
    if (!barcoId)
        return {};
    const auto& barcos = container.read(barcosProvider);
    if (barcos.hasValue())
        for (const Barco& b : barcos.value())
            if (b.id == *barcoId)
                return b.nome;
    return {};
}
