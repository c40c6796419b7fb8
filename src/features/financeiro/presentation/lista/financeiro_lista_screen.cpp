/*
 * Gives the boat-level finance list screens their common start-up and the small widgets they
 * share. A subclass constructs this base, which creates the frame, then passes its data view and
 * callbacks through montar() and calls iniciar() to style itself and begin listening to its
 * inputs. The free functions build labels, cells and badge tones without touching any screen. The
 * filter card holds no filter state: a click asks the screen's callbacks for the current date,
 * awaits the picker and gives the chosen day back to them.
 */
#include "features/financeiro/presentation/lista/financeiro_lista_screen.h"

#include "core/clock/clock_providers.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_wrapped_label.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Opens the date picker on the filter's date (today when none) and hands the picked day over while the
// screen lives.
QCoro::Task<> escolherDataDoFiltro(QPointer<QWidget> tela, std::optional<QDate> atual,
                                   std::function<void(const QDate&)> escolhida) {
    // The arguments are taken by value, so they stay valid in the coroutine while the dialog is
    // open.
    if (!tela)
        co_return;
    const std::optional<QDate> data = co_await AppDatePickerDialog::pick(
        tela, atual.value_or(companyToday()), QDate(2020, 1, 1), QDate(2100, 1, 1));
    // The screen may have been destroyed during the wait, so the pointer is checked again before
    // the callback can reach it. Without a picked date the callback is not run and the filter
    // stays as it was.
    if (!tela || !data)
        co_return;
    escolhida(*data);
}

} // namespace

FinanceiroListaScreen::FinanceiroListaScreen(ProviderContainer& container, Router& router,
                                             const QString& nome, FinanceiroListaFrame::Opcoes opcoes,
                                             QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router) {
    setObjectName(nome);
    // The frame fills this widget, so a subclass must not install a layout of its own.
    m_frame = new FinanceiroListaFrame(this, container, router, std::move(opcoes));
}

FinanceiroListaScreen::~FinanceiroListaScreen() = default;

void FinanceiroListaScreen::setVisible(bool visible) {
    // Shown now, and at its final width (a window sized before it shows, or a child of a shown parent,
    // placed by it): what depends on the width is made for it first. Otherwise the layout would run for the
    // face the screen was built with, and again once the resize the show sends had turned it.
    if (visible && !isVisible() &&
        (isWindow() ? testAttribute(Qt::WA_Resized) : parentWidget() && parentWidget()->isVisible()))
        antesDeMostrar();
    // Hiding, showing again while visible, and showing under a hidden parent all come straight
    // here without the early step.
    QWidget::setVisible(visible);
}

void FinanceiroListaScreen::antesDeMostrar() {
    m_frame->antesDeMostrar();
}

void FinanceiroListaScreen::montar(QWidget* dados, std::function<QWidget*(bool tabela)> criarVista,
                                   std::function<void(bool tabela)> alimentar) {
    m_dados = dados;
    m_frame->setDados(m_dados);
    // The stretch takes the spare height, so sections inserted ahead of it stay at the top.
    m_frame->corpo()->addStretch();
    m_frame->setAlimentar(std::move(alimentar));
    m_frame->setVistas(std::move(criarVista));
}

// Calls the subclass's restyle() and onInputs(), so it must run from the subclass once its widgets
// exist, not from this class's constructor. The first restyle() happens while m_consumer is still
// null.
void FinanceiroListaScreen::iniciar() {
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
    m_consumer = new Consumer(m_container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
}

QLabel* rotuloLista(const QString& texto, const QString& nome) {
    auto* l = new AppWrappedLabel(texto);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    l->setWordWrap(true);
    return l;
}

QVBoxLayout* novaVistaDeDados(QWidget*& dados) {
    dados = new QWidget;
    dados->setObjectName(QStringLiteral("dados"));
    auto* layout = new QVBoxLayout(dados);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    return layout;
}

AppDataCell celulaValorDoCaixa(const CaixaLinha& l) {
    return AppDataCell(valorLinhaCaixa(l.mov()), l.entrada() ? &AppColorsOf::success : &AppColorsOf::danger,
                       true);
}

// Success and Warning have a separate text tone, while Error and Info reuse their main colour for
// it. Variants not listed get empty tones.
AppBadgeTones tonsDaVariante(AppBadgeVariant variante) {
    switch (variante) {
    case AppBadgeVariant::Success:
        return {&AppColorsOf::successSoft, &AppColorsOf::successText, nullptr};
    case AppBadgeVariant::Warning:
        return {&AppColorsOf::warningSoft, &AppColorsOf::warningText, nullptr};
    case AppBadgeVariant::Error:
        return {&AppColorsOf::dangerSoft, &AppColorsOf::danger, nullptr};
    case AppBadgeVariant::Info:
        return {&AppColorsOf::primarySoft, &AppColorsOf::primary, nullptr};
    default:
        return {};
    }
}

CartaoDeFiltros::CartaoDeFiltros(QWidget* tela, const QString& rotulo, QWidget* primeiro, Acoes acoes) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(rotuloLista(rotulo));
    layout->addWidget(primeiro);
    // Fills both button pointers by reference, so it has to come before the loop that connects
    // them.
    QLayout* datas = FinanceiroListaFrame::botoesDeData(inicio, fim);
    QPointer<QWidget> self(tela);
    for (const bool deInicio : {true, false}) {
        // The handler copies the callbacks and captures no card pointer, so it doesn't depend on
        // this struct staying in place. With `tela` as context, the connection ends with the
        // screen.
        QObject::connect(deInicio ? inicio : fim, &QPushButton::clicked, tela, [self, acoes, deInicio] {
            const auto escolhida = [escolher = acoes.escolherData, deInicio](const QDate& d) {
                escolher(deInicio, d);
            };
            // The date is read at click time, so the picker opens on the filter's present value.
            // The task is not awaited: it runs on by itself after the handler returns.
            escolherDataDoFiltro(self, acoes.data(deInicio), escolhida);
        });
    }
    layout->addLayout(datas);
    limpar = new AppButton(QStringLiteral("Limpar filtros"), AppButton::Kind::Outlined);
    limpar->setObjectName(QStringLiteral("limparFiltros"));
    QObject::connect(limpar, &QPushButton::clicked, tela, acoes.limpar);
    layout->addWidget(limpar);
    card = AppCard::elevated(box);
}

// `ativos` is separate from the dates because the first filter can be set alone: with no dates and
// `ativos` true, the buttons read "Data inicial" and "Data final" and "Limpar filtros" still
// shows.
void CartaoDeFiltros::mostrar(const std::optional<QDate>& de, const std::optional<QDate>& ate, bool ativos,
                              const std::function<QString(const QDate&)>& formato) const {
    inicio->setText(de ? QStringLiteral("De ") + formato(*de) : QStringLiteral("Data inicial"));
    fim->setText(ate ? QStringLiteral("Ate ") + formato(*ate) : QStringLiteral("Data final"));
    limpar->setVisible(ativos);
}

#include "moc_financeiro_lista_screen.cpp"
