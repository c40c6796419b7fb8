#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_button_group.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_content_constraint.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_fade_in.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_info_row.h"
#include "shared/widgets/app_page_header.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_scroll_area.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_switch.h"
#include "shared/widgets/app_tap_target.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/app_token_label.h"
#include "shared/widgets/box_shadow_painter.h"
#include "shared/widgets/page_navigator.h"
#include "shared/widgets/widget_style.h"
#include "support/drawn_text.h"
#include "support/wait.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

struct FakeNavigator final : PageNavigator {
    bool poppable = false;
    int pops = 0;
    QStringList gone;
    bool canPop() const override { return poppable; }
    void pop() override { ++pops; }
    void go(const QString& path) override { gone << path; }
};

QColor pixelAt(QWidget& widget, QPoint point) {
    return widget.grab().toImage().pixelColor(point);
}

using MudarRotulo = std::function<void(QLabel*)>;

// The sizes a layout asks a label for, at widths from a narrow column to a wide one.
QList<int> medidas(const QLabel& l) {
    QList<int> out{l.sizeHint().width(), l.sizeHint().height(), l.minimumSizeHint().width(),
                   l.minimumSizeHint().height()};
    for (const int largura : {40, 90, 160, 400})
        out << l.heightForWidth(largura);
    return out;
}

} // namespace

Q_DECLARE_METATYPE(MudarRotulo)

class TstWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void pageHeaderShowsOnlyFromTheWideBreakpoint();
    void piecesBuiltBeforeTheirWindowFollowIt();
    void pageHeaderBackOrder_data();
    void pageHeaderBackOrder();
    void contentConstraintSpace_data();
    void contentConstraintSpace();
    void scaffoldScrollsToWrappedTextAddedAfterShow();
    void aColourSetAgainChangesNothingAndStillHoldsAgainstTheParent();
    void anElidedLabelIsCutWhereItsFontCutsIt_data();
    void anElidedLabelIsCutWhereItsFontCutsIt();
    void aTallPageIsLaidOutOnceAndEndsAsTheStockArea_data();
    void aTallPageIsLaidOutOnceAndEndsAsTheStockArea();
    void keptLabelSizesFollowWhatTheyAreMadeFrom_data();
    void keptLabelSizesFollowWhatTheyAreMadeFrom();
    void aPageShownInAWindowPaintsOnce();
    void tabReachesAControlAddedWhileThePageSettles();
    void cardColoursByVariant_data();
    void cardColoursByVariant();
    void cardRestylesWhenTheThemeChanges();
    void shadowIsSmoothAndFollowsTheBox();
    void badgeBorderOnlyWhenOutlined();
    void badgeColoursByVariant();
    void emptyStateWithAndWithoutHint();
    void infoRowValueColour();
    void buttonGroupRunsItsActions();
    void textFieldSuggestionsFollowKeyboardType_data();
    void textFieldSuggestionsFollowKeyboardType();
    void textFieldFormattersCounterAndLines();
    void textFieldPrefixTextIsShownButNotPartOfTheText();
    void switchFlips_data();
    void switchFlips();
    void switchShowsAndReportsItsState();
    void fadeInRunsOnceAndRemovesItsEffect();
    void snackbarSecondMessageReplacesTheFirst();
    void snackbarBackgrounds_data();
    void snackbarBackgrounds();
    void snackbarExpiresAfterItsDuration();
    void snackbarActionRunsOnceAndCloses();
    void aSavedPathShowsWholeInANarrowWindow_data();
    void aSavedPathShowsWholeInANarrowWindow();
    void aPageAtItsTopStaysThereWhenItsWidthChanges_data();
    void aPageAtItsTopStaysThereWhenItsWidthChanges();
    void tapTargetIsAControlOfTheKeyboard_data();
    void tapTargetIsAControlOfTheKeyboard();
    void tapTargetRingOnTopCoversItsChildren();
};

void TstWidgets::initTestCase() {
    QVERIFY(registerInterFonts());
}

void TstWidgets::cleanup() {
    ThemeContext::instance().setDark(false);
    PageNavigator::setDefault(nullptr);
}

void TstWidgets::pageHeaderShowsOnlyFromTheWideBreakpoint() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* header = new AppPageHeader(QStringLiteral("Caixa"));
    layout->addWidget(header);
    layout->addStretch();
    window.resize(1023, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!header->isVisible());
    window.resize(1024, 700);
    QTRY_VERIFY(header->isVisible());
    QCOMPARE(header->height(), AppPageHeader::kHeight);
    QCOMPARE(header->backButton()->toolTip(), QStringLiteral("Voltar"));
    QCOMPARE(header->title(), QStringLiteral("Caixa"));
    window.resize(800, 700);
    QTRY_VERIFY(!header->isVisible());
}

void TstWidgets::piecesBuiltBeforeTheirWindowFollowIt() {
    // Screens build their tree first and are placed in the window afterwards.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* header = new AppPageHeader(QStringLiteral("Relatórios"));
    auto* card = AppCard::flat(new QLabel(QStringLiteral("x")));
    layout->addWidget(header);
    layout->addWidget(card);
    ThemeContext::instance().setDark(true);
    QWidget window;
    window.resize(1280, 800);
    auto* windowLayout = new QVBoxLayout(&window);
    windowLayout->addWidget(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(header->isVisible());
    QCOMPARE(pixelAt(*card, card->boxRect().center()).rgba(), QRgb(0xFFE9EEF5));
    window.resize(600, 800);
    QTRY_VERIFY(!header->isVisible());
    QTRY_COMPARE(pixelAt(*card, card->boxRect().center()).rgba(), QRgb(0xFF162236));
}

void TstWidgets::pageHeaderBackOrder_data() {
    QTest::addColumn<bool>("hasAction");
    QTest::addColumn<bool>("canPop");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<int>("actions");
    QTest::addColumn<int>("pops");
    QTest::addColumn<QStringList>("gone");
    QTest::newRow("action wins") << true << true << "/home" << 1 << 0 << QStringList();
    QTest::newRow("pop when possible") << false << true << "/home" << 0 << 1 << QStringList();
    QTest::newRow("fallback route") << false << false << "/home" << 0 << 0 << QStringList{"/home"};
    QTest::newRow("nothing to do") << false << false << QString() << 0 << 0 << QStringList();
}

void TstWidgets::pageHeaderBackOrder() {
    QFETCH(bool, hasAction);
    QFETCH(bool, canPop);
    QFETCH(QString, fallback);
    QFETCH(int, actions);
    QFETCH(int, pops);
    QFETCH(QStringList, gone);
    auto navigator = std::make_shared<FakeNavigator>();
    navigator->poppable = canPop;
    PageNavigator::setDefault(navigator);
    int actionCalls = 0;
    std::function<void()> action;
    if (hasAction)
        action = [&actionCalls] { ++actionCalls; };
    AppPageHeader header(QStringLiteral("Pagar"),
                         fallback.isEmpty() ? std::nullopt : std::optional<QString>(fallback), action);
    header.resize(1200, 56);
    QTest::mouseClick(header.backButton(), Qt::LeftButton);
    QCOMPARE(actionCalls, actions);
    QCOMPARE(navigator->pops, pops);
    QCOMPARE(navigator->gone, gone);
}

void TstWidgets::contentConstraintSpace_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<int>("childX");
    QTest::addColumn<int>("childWidth");
    QTest::newRow("1000 wide, max 800") << 1280 << 1000 << 800 << 100 << 800;
    QTest::newRow("700 wide, max 800") << 1280 << 700 << 800 << 0 << 700;
    QTest::newRow("window 768, 900 wide") << 768 << 900 << 800 << 50 << 800;
    QTest::newRow("window 767: unchanged") << 767 << 1000 << 800 << 0 << 1000;
}

void TstWidgets::contentConstraintSpace() {
    QFETCH(int, windowWidth);
    QFETCH(int, available);
    QFETCH(int, maxWidth);
    QFETCH(int, childX);
    QFETCH(int, childWidth);
    QWidget window;
    window.resize(windowWidth, 600);
    auto* child = new QLabel(QStringLiteral("conteúdo"));
    auto* constraint = new AppContentConstraint(child, maxWidth, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    constraint->setGeometry(0, 0, available, 400);
    QTRY_COMPARE(child->geometry(), QRect(childX, 0, childWidth, 400));
}

// A section that grows after the page is shown (a summary arriving, say) gets the height its wrapped lines
// need, and the page scrolls to it instead of cutting it.
void TstWidgets::keptLabelSizesFollowWhatTheyAreMadeFrom_data() {
    QTest::addColumn<MudarRotulo>("mudar");
    QTest::newRow("texto") << MudarRotulo([](QLabel* l) {
        l->setText(QStringLiteral("Saldo negativo · vai 100% pro próximo ano (dívida) e mais um pouco"));
    });
    QTest::newRow("fonte") << MudarRotulo([](QLabel* l) { l->setFont(appFont(19, QFont::ExtraBold)); });
    QTest::newRow("margens") << MudarRotulo([](QLabel* l) { l->setContentsMargins(14, 3, 22, 9); });
    QTest::newRow("recuo") << MudarRotulo([](QLabel* l) { l->setIndent(30); });
    QTest::newRow("sem quebra") << MudarRotulo([](QLabel* l) { l->setWordWrap(false); });
    QTest::newRow("folha de estilo") << MudarRotulo([](QLabel* l) {
        l->setStyleSheet(QStringLiteral("QLabel { padding: 2px 8px; font-size: 17px; }"));
        l->ensurePolished();
    });
}

// A dashboard text keeps the heights it was asked for, and shares them with every text made alike: each
// answer must still be the one a plain label gives, before and after whatever it is made from changes, and
// a second text made alike must not be answered with the first one's sizes from before the change.
void TstWidgets::keptLabelSizesFollowWhatTheyAreMadeFrom() {
    QFETCH(MudarRotulo, mudar);
    const QString texto =
        QStringLiteral("Calculado pelo lucro do dono acumulado no ano, comparado com as faixas");
    const QFont fonte = appFont(11.5);
    QWidget janela;
    auto* col = new QVBoxLayout(&janela);
    auto* guardado = new AppTokenLabel(texto, &AppColorsOf::textSecondary, fonte);
    auto* gemeo = new AppTokenLabel(texto, &AppColorsOf::textSecondary, fonte);
    auto* simples = new QLabel(texto);
    simples->setFont(fonte);
    simples->setWordWrap(true);
    for (QLabel* l : {static_cast<QLabel*>(guardado), static_cast<QLabel*>(gemeo), simples})
        col->addWidget(l);
    janela.ensurePolished();
    for (QLabel* l : {static_cast<QLabel*>(guardado), static_cast<QLabel*>(gemeo), simples})
        l->ensurePolished();

    QCOMPARE(medidas(*guardado), medidas(*simples));
    QCOMPARE(medidas(*gemeo), medidas(*simples));
    mudar(guardado);
    mudar(simples);
    QCOMPARE(medidas(*guardado), medidas(*simples));
    mudar(gemeo);
    QCOMPARE(medidas(*gemeo), medidas(*simples));
}

void TstWidgets::scaffoldScrollsToWrappedTextAddedAfterShow() {
    AppPageScaffold page;
    page.resize(400, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* label = new QLabel(QStringLiteral("palavra ").repeated(400));
    label->setWordWrap(true);
    page.addSection(label);
    QTRY_VERIFY(page.scrollArea()->verticalScrollBar()->maximum() > 0);
    QTRY_VERIFY(label->height() >= label->heightForWidth(label->width()));
}

// A widget restyled to the colour it already has is left alone (no palette work, no repaint), yet a colour it
// only inherits is still made its own: set to the parent's colour, it must keep that colour when the parent's
// changes.
void TstWidgets::aColourSetAgainChangesNothingAndStillHoldsAgainstTheParent() {
    struct Mudancas final : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            n += e->type() == QEvent::PaletteChange;
            return false;
        }
    };
    const QColor vermelho(200, 30, 30);
    const QColor azul(30, 30, 200);
    QWidget pai;
    setTextColor(&pai, vermelho);
    setBackgroundColor(&pai, azul);
    auto* herda = new QLabel(QStringLiteral("herda"), &pai);
    auto* proprio = new QLabel(QStringLiteral("próprio"), &pai);
    Mudancas mudancas;
    proprio->installEventFilter(&mudancas);
    setTextColor(proprio, azul);
    QCOMPARE(mudancas.n, 1);
    setTextColor(proprio, azul);
    QCOMPARE(mudancas.n, 1);
    setBackgroundColor(proprio, vermelho);
    const int antes = mudancas.n;
    setBackgroundColor(proprio, vermelho);
    QCOMPARE(mudancas.n, antes);
    QVERIFY(proprio->autoFillBackground());
    QCOMPARE(proprio->palette().color(QPalette::WindowText), azul);
    QCOMPARE(proprio->palette().color(QPalette::Window), vermelho);

    // The colour it inherits, set as its own: the parent's next colour must not reach it.
    QCOMPARE(herda->palette().color(QPalette::WindowText), vermelho);
    setTextColor(herda, vermelho);
    setTextColor(&pai, azul);
    QCOMPARE(herda->palette().color(QPalette::WindowText), vermelho);
    QCOMPARE(herda->palette().color(QPalette::Inactive, QPalette::ButtonText), vermelho);
    setTextColor(herda, azul);
    QCOMPARE(herda->palette().color(QPalette::Text), azul);
}

// An elided label measures its whole text once and cuts it only where it does not fit: the cut must fall
// exactly where the font's own elision puts it, at the text's width to the pixel, and follow a new text or
// a new font at the width it already had.
void TstWidgets::anElidedLabelIsCutWhereItsFontCutsIt_data() {
    QTest::addColumn<int>("folga"); // the label's width against the text's width, rounded up
    QTest::addColumn<QString>("novoTexto");
    QTest::addColumn<int>("novoTamanho");
    QTest::newRow("room to spare") << 20 << QString() << 0;
    QTest::newRow("its exact width") << 0 << QString() << 0;
    QTest::newRow("one pixel short") << -1 << QString() << 0;
    QTest::newRow("far too narrow") << -120 << QString() << 0;
    QTest::newRow("a longer text at the exact width")
        << 0 << QStringLiteral("Saldo da tripulação em março") << 0;
    QTest::newRow("a larger font at the exact width") << 0 << QString() << 16;
}

void TstWidgets::anElidedLabelIsCutWhereItsFontCutsIt() {
    QFETCH(int, folga);
    QFETCH(QString, novoTexto);
    QFETCH(int, novoTamanho);
    const QString texto = QStringLiteral("Saldo da tripulação");
    const QFont fonte = appFont(13, QFont::DemiBold);
    const int largura = int(std::ceil(QFontMetricsF(fonte).horizontalAdvance(texto))) + folga;
    QWidget janela;
    janela.resize(400, 100);
    auto* label = new AppTokenLabel(texto, &AppColorsOf::textPrimary, fonte, AppTextFit::Elide, &janela);
    janela.show();
    label->resize(largura + 7, 20);
    label->resize(largura, 20);
    if (!novoTexto.isEmpty())
        label->setFullText(novoTexto);
    if (novoTamanho > 0) {
        label->setFont(appFont(novoTamanho, QFont::DemiBold));
        label->resize(largura + 7, 20);
        label->resize(largura, 20);
    }
    QCOMPARE(label->text(),
             QFontMetrics(label->font()).elidedText(label->fullText(), Qt::ElideRight, largura));
    QCOMPARE(label->text() == label->fullText(), folga >= 0 && novoTexto.isEmpty() && novoTamanho == 0);
}

void TstWidgets::aTallPageIsLaidOutOnceAndEndsAsTheStockArea_data() {
    QTest::addColumn<int>("palavras");
    QTest::addColumn<int>("larguraMinima");
    QTest::addColumn<bool>("restrita");
    QTest::addColumn<bool>("crescerDepois");
    QTest::addColumn<bool>("janelaJaMostrada");
    // The widths the page is laid out at in the kit's area, once the window shows.
    QTest::addColumn<int>("larguras");
    QTest::newRow("alta") << 600 << 0 << false << false << false << 1;
    QTest::newRow("alta, numa coluna de largura máxima") << 600 << 0 << true << false << false << 1;
    QTest::newRow("alta, aberta numa janela já mostrada") << 600 << 0 << true << false << true << 1;
    QTest::newRow("pouco mais alta que a janela") << 95 << 0 << false << false << false << 1;
    QTest::newRow("baixa") << 4 << 0 << false << false << false << 1;
    QTest::newRow("baixa, aberta numa janela já mostrada") << 4 << 0 << true << false << true << 1;
    QTest::newRow("larga demais para a barra") << 600 << 290 << false << false << false << 1;
    // Shown short at the whole width, then beside the bar once it grew.
    QTest::newRow("cresce depois de mostrada") << 4 << 0 << true << true << false << 2;
}

// The kit's area shows a tall page's bar before it sizes the page, so the page is laid out once, at the width
// it keeps: the stock area could lay it out at the whole width first, then again beside its bar (a page a
// little taller than its window, or held in a column of a maximum width, as every page of the application
// is). Whatever the page, both areas must end alike: the same bars, viewport and page size.
void TstWidgets::aTallPageIsLaidOutOnceAndEndsAsTheStockArea() {
    QFETCH(int, palavras);
    QFETCH(int, larguraMinima);
    QFETCH(bool, restrita);
    QFETCH(bool, crescerDepois);
    QFETCH(bool, janelaJaMostrada);
    QFETCH(int, larguras);
    struct Larguras final : QObject {
        QSet<int> vistas;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize)
                vistas.insert(static_cast<QResizeEvent*>(e)->size().width());
            return false;
        }
    };
    struct Lado {
        QWidget janela;
        QLabel* texto = nullptr;
        QScrollArea* area = nullptr;
        Larguras larguras;
    };
    const auto montar = [&](Lado& lado, QScrollArea* area) {
        lado.area = area;
        auto* layout = new QVBoxLayout(&lado.janela);
        layout->setContentsMargins(0, 0, 0, 0);
        lado.janela.resize(300, 200);
        if (janelaJaMostrada) {
            lado.janela.show();
            QVERIFY(QTest::qWaitForWindowExposed(&lado.janela));
        }
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        auto* pagina = new QWidget;
        pagina->setMinimumWidth(larguraMinima);
        auto* col = new QVBoxLayout(pagina);
        lado.texto = new QLabel(QStringLiteral("palavra ").repeated(crescerDepois ? 4 : palavras));
        lado.texto->setWordWrap(true);
        col->addWidget(lado.texto);
        area->setWidget(restrita ? new AppContentConstraint(pagina, 720) : pagina);
        pagina->installEventFilter(&lado.larguras);
        layout->addWidget(area);
        lado.janela.show();
    };
    Lado kit;
    Lado stock;
    montar(kit, new AppScrollArea);
    montar(stock, new QScrollArea);
    QVERIFY(QTest::qWaitForWindowExposed(&kit.janela));
    QVERIFY(QTest::qWaitForWindowExposed(&stock.janela));
    if (crescerDepois) {
        kit.texto->setText(QStringLiteral("palavra ").repeated(600));
        stock.texto->setText(QStringLiteral("palavra ").repeated(600));
    }
    const auto estado = [](const Lado& l) {
        return QList<int>{l.area->verticalScrollBar()->isVisible(),
                          l.area->horizontalScrollBar()->isVisible(),
                          l.area->viewport()->width(),
                          l.area->viewport()->height(),
                          l.area->widget()->width(),
                          l.area->widget()->height(),
                          l.area->verticalScrollBar()->maximum()};
    };
    QTRY_COMPARE(estado(kit), estado(stock));
    // Nothing left queued may flip a bar afterwards.
    testsupport::settle();
    QCOMPARE(estado(kit), estado(stock));
    QCOMPARE(kit.larguras.vistas.size(), larguras);
}

// A page shown in a window already on screen is painted once, laid out: when a section grew as the page
// showed, the column's new height reached the scroll area a frame late, so every widget was painted where
// it was not to stay, then painted again.
void TstWidgets::aPageShownInAWindowPaintsOnce() {
    QWidget janela;
    janela.resize(400, 300);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    auto* page = new AppPageScaffold(720, &janela);
    auto* label = new QLabel(QStringLiteral("palavra"));
    label->setWordWrap(true);
    page->addSection(label);
    // As the finance lists do, the section takes its content when the page shows, at the page's width.
    struct Conta final : QObject {
        QWidget* pagina = nullptr;
        QLabel* rotulo = nullptr;
        int pinturas = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (o == pagina && e->type() == QEvent::Show)
                rotulo->setText(QStringLiteral("palavra ").repeated(400));
            pinturas += o == rotulo && e->type() == QEvent::Paint;
            return false;
        }
    } conta;
    conta.pagina = page;
    conta.rotulo = label;
    page->installEventFilter(&conta);
    label->installEventFilter(&conta);
    page->setGeometry(janela.rect());
    page->show();
    testsupport::settle();
    QCOMPARE(conta.pinturas, 1);
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
}

// A control a page adds while its layout still settles, right after the page was threaded, is in reading
// order at the next Tab: the key press comes before the pass that change put off.
void TstWidgets::tabReachesAControlAddedWhileThePageSettles() {
    QWidget janela;
    janela.resize(400, 300);
    auto* page = new AppPageScaffold(720, &janela);
    auto* secao = new QWidget;
    auto* coluna = new QVBoxLayout(secao);
    auto* primeiro = new QPushButton(QStringLiteral("primeiro"));
    coluna->addWidget(primeiro);
    coluna->addWidget(new QPushButton(QStringLiteral("último")));
    page->addSection(secao);
    page->setGeometry(janela.rect());
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QApplication::setActiveWindow(&janela);
    testsupport::settle();
    // The first change after a quiet spell is threaded at once; the next one, a moment later, waits.
    coluna->insertWidget(1, new QPushButton(QStringLiteral("depois")));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    auto* meio = new QPushButton(QStringLiteral("meio"));
    coluna->insertWidget(1, meio);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    primeiro->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(primeiro, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), meio);
}

void TstWidgets::cardColoursByVariant_data() {
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<uint>("fill");
    QTest::addColumn<uint>("border");
    QTest::newRow("elevated light") << int(AppCard::Variant::Elevated) << false << 400 << 0xFFE9EEF5u
                                    << 0xFFA7B3C2u;
    QTest::newRow("flat dark narrow")
        << int(AppCard::Variant::Flat) << true << 400 << 0xFF162236u << 0xFF1D2B45u;
    QTest::newRow("alert dark narrow")
        << int(AppCard::Variant::Alert) << true << 400 << 0xFF2B1F0Au << 0xFF3D2D0Fu;
    QTest::newRow("alert dark wide") << int(AppCard::Variant::Alert) << true << 1280 << 0xFF2B1F0Au
                                     << 0xFF3D2D0Fu;
    QTest::newRow("elevated dark wide")
        << int(AppCard::Variant::Elevated) << true << 1280 << 0xFFE9EEF5u << 0xFFA7B3C2u;
}

void TstWidgets::cardColoursByVariant() {
    QFETCH(int, variant);
    QFETCH(bool, dark);
    QFETCH(int, windowWidth);
    QFETCH(uint, fill);
    QFETCH(uint, border);
    ThemeContext::instance().setDark(dark);
    QWidget window;
    window.resize(windowWidth, 400);
    auto* card =
        new AppCard(new QLabel(QStringLiteral("x")), std::nullopt, AppCard::Variant(variant), &window);
    card->setGeometry(20, 20, 300, 120);
    QCOMPARE(card->fillColor().rgba(), QRgb(fill));
    QCOMPARE(card->borderColor().rgba(), QRgb(border));
    // The painted middle of the box is the fill.
    QCOMPARE(pixelAt(*card, card->boxRect().center()).rgba(), QRgb(fill));
    QCOMPARE(card->contentLayout()->contentsMargins().left() - card->boxRect().left(),
             AppCard::kDefaultInset + 1);
}

void TstWidgets::cardRestylesWhenTheThemeChanges() {
    QWidget window;
    window.resize(400, 400);
    auto* card =
        new AppCard(new QLabel(QStringLiteral("x")), QMargins(8, 8, 8, 8), AppCard::Variant::Flat, &window);
    card->setGeometry(10, 10, 300, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(pixelAt(*card, card->boxRect().center()).rgba(), QRgb(0xFFE9EEF5));
    ThemeContext::instance().setDark(true);
    QTRY_COMPARE(pixelAt(*card, card->boxRect().center()).rgba(), QRgb(0xFF162236));
    window.resize(1100, 400); // wide: the neutral tokens are light again
    QTRY_COMPARE(pixelAt(*card, card->boxRect().center()).rgba(), QRgb(0xFFE9EEF5));
}

void TstWidgets::shadowIsSmoothAndFollowsTheBox() {
    for (qreal dpr : {1.0, 2.0}) {
        QImage image(QSize(240, 240) * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            paintBoxShadows(p, QRectF(60, 60, 120, 100), AppCard::kRadius,
                            AppShadowsOf(false, true).cardShadow());
        }
        const auto alpha = [&image, dpr](int x, int y) {
            return qAlpha(image.pixel(int(x * dpr), int(y * dpr)));
        };
        // Under the box: shadow, fading with distance; the offset (0, 8) puts more below than above.
        QVERIFY(alpha(120, 162) > 0);
        QVERIFY(alpha(120, 162) > alpha(120, 185));
        QVERIFY(alpha(120, 162) > alpha(120, 58));
        // The stretched edges are uniform along the box, and left and right mirror each other.
        QCOMPARE(alpha(100, 164), alpha(140, 164));
        QCOMPARE(alpha(100, 164), alpha(120, 164));
        QVERIFY(qAbs(alpha(57, 120) - alpha(182, 120)) <= 1);
        // Far away: nothing.
        QCOMPARE(alpha(5, 5), 0);
        QCOMPARE(alpha(235, 235), 0);
    }
}

void TstWidgets::badgeBorderOnlyWhenOutlined() {
    QWidget window;
    window.resize(400, 200);
    auto* plain = new AppStatusBadge(QStringLiteral("Aberta"), AppBadgeVariant::Neutral, false, &window);
    auto* outlined = new AppStatusBadge(QStringLiteral("Aberta"), AppBadgeVariant::Neutral, true, &window);
    plain->resize(plain->sizeHint());
    outlined->resize(outlined->sizeHint());
    const AppColorsOf c(false, false);
    const QPoint edge(plain->width() / 2, 0);
    const QImage plainImage = plain->grab().toImage();
    const QImage outlinedImage = outlined->grab().toImage();
    // The top edge: the fill reaches it without a border; the outlined badge draws `border` there.
    QCOMPARE(plainImage.pixelColor(edge).rgb(), c.surfaceMuted().rgb());
    QCOMPARE(outlinedImage.pixelColor(edge).rgb(), c.border().rgb());
}

void TstWidgets::badgeColoursByVariant() {
    const AppColorsOf c(false, false);
    using V = AppBadgeVariant;
    const auto check = [&c](V v, QColor fill, QColor border, QColor text) {
        const auto colors = AppStatusBadge::colorsFor(v, c);
        return colors.fill == fill && colors.border == border && colors.text == text;
    };
    QVERIFY(check(V::Success, c.successSoft(), c.successBorder(), c.successText()));
    QVERIFY(check(V::Warning, c.warningSoft(), c.warningBorder(), c.warningText()));
    QVERIFY(check(V::Error, c.dangerSoft(), c.dangerBorder(), c.danger()));
    QVERIFY(check(V::Info, c.primarySoft(), c.primaryBorder(), c.primary()));
    QVERIFY(check(V::Neutral, c.surfaceMuted(), c.border(), c.textSecondary()));
}

void TstWidgets::emptyStateWithAndWithoutHint() {
    AppEmptyState bare(appIcon(AppGlyph::Inbox), QStringLiteral("Nenhuma conta"));
    QVERIFY(!bare.hasHint());
    QCOMPARE(bare.findChildren<QLabel*>().size(), 2); // the icon and the message, nothing else
    AppEmptyState hinted(appIcon(AppGlyph::Inbox), QStringLiteral("Nenhuma conta"),
                         QStringLiteral("Crie uma"));
    QCOMPARE(hinted.hint(), QStringLiteral("Crie uma"));
    const auto labels = hinted.findChildren<QLabel*>();
    QCOMPARE(labels.size(), 3);
    QCOMPARE(labels.at(1)->palette().color(QPalette::WindowText), AppColorsOf(false, false).textMuted());
    QCOMPARE(labels.at(2)->palette().color(QPalette::WindowText), AppColorsOf(false, false).textSecondary());
}

void TstWidgets::infoRowValueColour() {
    AppInfoRow plain(QStringLiteral("Saldo"), fmtBrlPrefixed(10));
    QCOMPARE(plain.valueColor(), AppColorsOf(false, false).textPrimary());
    AppInfoRow negative(QStringLiteral("Saldo"), fmtBrlPrefixed(-10), &AppColorsOf::danger);
    QCOMPARE(negative.valueColor(), AppColorsOf(false, false).danger());
    QCOMPARE(negative.value(), QStringLiteral("- R$ 10,00"));
}

void TstWidgets::buttonGroupRunsItsActions() {
    int cancels = 0, saves = 0;
    AppButtonGroup group([&cancels] { ++cancels; }, [&saves] { ++saves; });
    group.resize(410, 44);
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    QCOMPARE(group.cancelButton()->text(), QStringLiteral("Cancelar"));
    QCOMPARE(group.saveButton()->text(), QStringLiteral("Salvar"));
    QCOMPARE(group.cancelButton()->kind(), AppButton::Kind::Outlined);
    QCOMPARE(group.saveButton()->kind(), AppButton::Kind::Filled);
    QCOMPARE(group.cancelButton()->width(), group.saveButton()->width());
    QCOMPARE(group.saveButton()->x() - group.cancelButton()->geometry().right() - 1,
             AppButtonGroup::kSpacing);
    QTest::mouseClick(group.saveButton(), Qt::LeftButton);
    QTest::mouseClick(group.cancelButton(), Qt::LeftButton);
    QTest::mouseClick(group.saveButton(), Qt::LeftButton);
    QCOMPARE(cancels, 1);
    QCOMPARE(saves, 2);
}

void TstWidgets::textFieldSuggestionsFollowKeyboardType_data() {
    QTest::addColumn<bool>("hasType");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("predictive");
    QTest::newRow("no keyboard type") << false << 0 << true;
    QTest::newRow("numeric") << true << int(TextInputType::Kind::Number) << false;
    QTest::newRow("e-mail") << true << int(TextInputType::Kind::EmailAddress) << false;
    QTest::newRow("multi-line") << true << int(TextInputType::Kind::Multiline) << true;
}

void TstWidgets::textFieldSuggestionsFollowKeyboardType() {
    QFETCH(bool, hasType);
    QFETCH(int, kind);
    QFETCH(bool, predictive);
    AppTextFieldOptions options;
    if (hasType)
        options.keyboardType = TextInputType{TextInputType::Kind(kind)};
    AppTextField field(QStringLiteral("Descrição"), options);
    QCOMPARE(!field.inputHints().testFlag(Qt::ImhNoPredictiveText), predictive);
    QCOMPARE(field.editor()->locale(), QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (field.lineEdit())
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Normal);
}

void TstWidgets::textFieldFormattersCounterAndLines() {
    QStringList changes;
    AppTextFieldOptions money;
    money.keyboardType = TextInputType::number(false, true);
    money.formatters = {std::make_shared<MoneyInputFormatter>()};
    money.onChanged = [&changes](const QString& text) { changes << text; };
    AppTextField valor(QStringLiteral("Valor"), money);
    QTest::keyClicks(valor.lineEdit(), QStringLiteral("1050"));
    QCOMPARE(valor.text(), QStringLiteral("10,50"));
    QCOMPARE(changes.last(), QStringLiteral("10,50"));

    AppTextFieldOptions limited;
    limited.maxLength = 10;
    AppTextField counted(QStringLiteral("Nome"), limited);
    QTest::keyClicks(counted.lineEdit(), QStringLiteral("abc"));
    QCOMPARE(counted.counter(), QStringLiteral("3/10"));
    limited.counterText = QString();
    AppTextField hidden(QStringLiteral("Nome"), limited);
    QVERIFY(hidden.counter().isEmpty());

    AppTextFieldOptions notes;
    notes.maxLines = 3;
    notes.maxLength = 5;
    int noteEdits = 0;
    notes.onChanged = [&noteEdits](const QString&) { ++noteEdits; };
    AppTextField multi(QStringLiteral("Observações"), notes);
    QVERIFY(multi.textEdit());
    QVERIFY(!multi.lineEdit());
    multi.setText(QStringLiteral("abcdefgh"));
    QCOMPARE(multi.text(), QStringLiteral("abcde"));
    QCOMPARE(noteEdits, 0); // setText is not an edit
    multi.setText(QString());
    QTest::keyClicks(multi.textEdit(), QStringLiteral("ab"));
    QCOMPARE(multi.text(), QStringLiteral("ab"));
    QCOMPARE(noteEdits, 2);
}

// A money field's "R$ " is drawn before the amount: the amount read back, typed over or cleared never holds
// it, the caret cannot step into it, and the two never overlap on screen.
void TstWidgets::textFieldPrefixTextIsShownButNotPartOfTheText() {
    AppTextFieldOptions money;
    money.keyboardType = TextInputType::number(false, true);
    money.formatters = {std::make_shared<MoneyInputFormatter>()};
    money.prefixText = QStringLiteral("R$ ");
    AppTextField valor(QStringLiteral("Valor"), money);
    valor.resize(260, valor.sizeHint().height());
    valor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&valor));
    QLineEdit* editor = valor.lineEdit();
    auto* prefixo = editor->findChild<QLabel*>(QStringLiteral("appTextFieldPrefix"));
    QVERIFY(prefixo);
    QVERIFY(prefixo->isVisible());
    QCOMPARE(prefixo->text(), QStringLiteral("R$ "));
    QVERIFY(prefixo->width() > 0);

    QTest::keyClicks(editor, QStringLiteral("123456"));
    QCOMPARE(valor.text(), QStringLiteral("1.234,56"));
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(valor.text(), QStringLiteral("1.234,56"));
    // At the start of the amount the caret stands right of the prefix.
    QVERIFY(editor->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() >=
            prefixo->geometry().right() - 1);
    valor.setText(QStringLiteral("10,00"));
    QCOMPARE(valor.text(), QStringLiteral("10,00"));

    // The prefix is painted: its area of the field holds text-coloured pixels even with the field empty.
    valor.setText(QString());
    QVERIFY(prefixo->isVisible());
    const QImage shot = valor.grab().toImage();
    const QRect area(editor->mapTo(&valor, prefixo->geometry().topLeft()), prefixo->size());
    const QColor fundo = shot.pixelColor(area.right() + 4, area.top() + 1);
    int tinta = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            tinta += qAbs(shot.pixelColor(x, y).lightness() - fundo.lightness()) > 60;
    QVERIFY2(tinta > 10, qPrintable(QString::number(tinta)));

    // A field without a prefix keeps its text flush left.
    AppTextField simples(QStringLiteral("Valor"), AppTextFieldOptions{});
    QVERIFY(!simples.lineEdit()->findChild<QLabel*>(QStringLiteral("appTextFieldPrefix")));
    QCOMPARE(simples.lineEdit()->textMargins().left(), 0);
}

// A switch flips from its track, from its text and from the keyboard, and not at all while disabled.
void TstWidgets::switchFlips_data() {
    QTest::addColumn<QString>("como");
    QTest::newRow("click on the track") << QStringLiteral("trilho");
    QTest::newRow("click on the text") << QStringLiteral("texto");
    QTest::newRow("space key") << QStringLiteral("espaco");
}

void TstWidgets::switchFlips() {
    QFETCH(QString, como);
    AppSwitch sw(QStringLiteral("Ativo"));
    sw.resize(sw.sizeHint() + QSize(60, 0));
    sw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sw));
    auto acionar = [&] {
        if (como == QLatin1String("espaco"))
            QTest::keyClick(&sw, Qt::Key_Space);
        else if (como == QLatin1String("texto"))
            QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(sw.width() - 70, sw.height() / 2));
        else
            QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(AppSwitch::kTrackWidth / 2, sw.height() / 2));
    };
    int mudancas = 0;
    connect(&sw, &AppSwitch::toggled, this, [&mudancas] { ++mudancas; });
    sw.setFocus();
    acionar();
    QVERIFY(sw.isChecked());
    acionar();
    QVERIFY(!sw.isChecked());
    QCOMPARE(mudancas, 2);
    sw.setEnabled(false);
    acionar();
    QVERIFY(!sw.isChecked());
    QCOMPARE(mudancas, 2);
}

// On, the thumb is painted in the success colour at the right of the track; assistive tools read the
// switch's name and whether it is on.
void TstWidgets::switchShowsAndReportsItsState() {
    AppSwitch sw(QStringLiteral("Inativo"));
    sw.setAccessibleName(QStringLiteral("Ativo"));
    sw.resize(sw.sizeHint());
    sw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sw));
    const QColor sucesso = AppColorsCtx::col(&sw).success();
    const QPoint polegarLigado(2 + AppSwitch::kTrackWidth - 3 - (AppSwitch::kTrackHeight - 6) / 2,
                               sw.height() / 2);
    auto perto = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 24;
    };
    QVERIFY(!perto(sw.grab().toImage().pixelColor(polegarLigado), sucesso));
    QAccessibleInterface* acesso = QAccessible::queryAccessibleInterface(&sw);
    QVERIFY(acesso);
    QCOMPARE(acesso->text(QAccessible::Name), QStringLiteral("Ativo"));
    QVERIFY(acesso->state().checkable);
    QVERIFY(!acesso->state().checked);
    sw.setChecked(true);
    QVERIFY(perto(sw.grab().toImage().pixelColor(polegarLigado), sucesso));
    QVERIFY(acesso->state().checked);
}

void TstWidgets::fadeInRunsOnceAndRemovesItsEffect() {
    auto* child = new QLabel(QStringLiteral("linha"));
    AppFadeIn fade(child);
    QVERIFY(child->graphicsEffect());
    QCOMPARE(static_cast<QGraphicsOpacityEffect*>(child->graphicsEffect())->opacity(), 0.0);
    fade.show();
    QVERIFY(fade.isFading());
    QTRY_VERIFY_WITH_TIMEOUT(!fade.isFading(), 2000);
    QVERIFY(!child->graphicsEffect());
    fade.hide();
    fade.show();
    QVERIFY(!fade.isFading()); // shown again: no second fade
}

void TstWidgets::snackbarSecondMessageReplacesTheFirst() {
    QWidget window;
    window.resize(400, 860);
    auto* host = new AppSnackbarHost(&window);
    auto* button = new QWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AppSnackbar::show(button, QStringLiteral("Primeira"));
    QCOMPARE(host->currentMessage(), QStringLiteral("Primeira"));
    AppSnackbar::show(button, QStringLiteral("Segunda"), {.isError = true});
    // At once, without waiting for the first one's time: only the latest is visible, nothing queued.
    QCOMPARE(host->currentMessage(), QStringLiteral("Segunda"));
    QCOMPARE(host->shownCount(), 2);
    QCOMPARE(window.findChildren<AppSnackbarHost*>().size(), 1);
    QVERIFY(host->geometry().bottom() < window.height());
    QVERIFY(host->geometry().left() >= 0 && host->geometry().right() < window.width());
}

void TstWidgets::snackbarBackgrounds_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("isError");
    QTest::addColumn<bool>("isSuccess");
    QTest::addColumn<uint>("background");
    QTest::newRow("error light") << false << true << false << 0xFFD11B43u;
    QTest::newRow("both flags: error wins") << false << true << true << 0xFFD11B43u;
    QTest::newRow("success light") << false << false << true << 0xFF065F46u;
    QTest::newRow("success dark") << true << false << true << 0xFF86EFACu;
    QTest::newRow("error dark") << true << true << false << 0xFFFB778Au;
    QTest::newRow("neither: theme default light") << false << false << false << 0xFF0F172Au;
    QTest::newRow("neither: theme default dark") << true << false << false << 0xFFEAEEF5u;
}

void TstWidgets::snackbarBackgrounds() {
    QFETCH(bool, dark);
    QFETCH(bool, isError);
    QFETCH(bool, isSuccess);
    QFETCH(uint, background);
    ThemeContext::instance().setDark(dark);
    QWidget window;
    window.resize(400, 860);
    auto* host = new AppSnackbarHost(&window);
    SnackbarOptions options;
    options.isError = isError;
    options.isSuccess = isSuccess;
    AppSnackbar::show(&window, QStringLiteral("Mensagem"), options);
    QCOMPARE(host->currentBackground().rgba(), QRgb(background));
}

void TstWidgets::snackbarExpiresAfterItsDuration() {
    QWidget window;
    window.resize(400, 860);
    auto* host = new AppSnackbarHost(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(host->lastMessage(), QString());
    AppSnackbar::show(&window, QStringLiteral("Salvo"),
                      {.duration = std::chrono::milliseconds(50), .isSuccess = true});
    QVERIFY(host->isShowing());
    QTRY_VERIFY(!host->isShowing());
    // Gone from the screen, the message is still the latest one shown.
    QCOMPARE(host->currentMessage(), QString());
    QCOMPARE(host->lastMessage(), QStringLiteral("Salvo"));
    // Without a host of its own, a context's message goes to the root host.
    QWidget other;
    AppSnackbarHost::setRoot(host);
    AppSnackbar::show(&other, QStringLiteral("Raiz"));
    QCOMPARE(host->currentMessage(), QStringLiteral("Raiz"));
    AppSnackbarHost::setRoot(nullptr);
}

// The message's action is a button at its right: pressing it runs the action once and closes the message; a
// message without one shows no button.
void TstWidgets::snackbarActionRunsOnceAndCloses() {
    QWidget window;
    window.resize(400, 860);
    auto* host = new AppSnackbarHost(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int runs = 0;
    SnackbarOptions options;
    options.isSuccess = true;
    options.actionLabel = QStringLiteral("Abrir pasta");
    options.action = [&runs] { ++runs; };
    AppSnackbar::show(&window, QStringLiteral("PDF salvo em: /tmp/a.pdf"), options);
    QVERIFY(host->actionButton()->isVisible());
    QCOMPARE(host->actionButton()->text(), QStringLiteral("Abrir pasta"));
    QTest::mouseClick(host->actionButton(), Qt::LeftButton);
    QCOMPARE(runs, 1);
    QVERIFY(!host->isShowing());
    AppSnackbar::show(&window, QStringLiteral("Salvo"));
    QVERIFY(host->isShowing());
    QVERIFY(!host->actionButton()->isVisible());
}

// A path has no blank to break at: in a narrow window the message breaks it at its "/" and "_", and every
// line, the file's name with its ".pdf" included, shows whole; the message reads as it was given.
void TstWidgets::aSavedPathShowsWholeInANarrowWindow_data() {
    QTest::addColumn<QString>("caminho");
    QTest::newRow("unix") << "/home/usuario/Documentos/Quillmar/relatorio_consolidado_mar_azul_2026_03.pdf";
    QTest::newRow("windows") << "C:\\Users\\usuario\\Documents\\dre_viagem_76_estrela_do_sul_2026.pdf";
}
void TstWidgets::aSavedPathShowsWholeInANarrowWindow() {
    QFETCH(QString, caminho);
    QWidget window;
    window.resize(400, 860);
    auto* host = new AppSnackbarHost(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SnackbarOptions options;
    options.actionLabel = QStringLiteral("Abrir pasta");
    const QString mensagem = QStringLiteral("PDF salvo em: ") + caminho;
    AppSnackbar::show(&window, mensagem, options);
    QCOMPARE(host->currentMessage(), mensagem);
    QString lido;
    for (const testsupport::DrawnText& run : testsupport::drawnTexts(&window)) {
        if (run.widget == host->actionButton())
            continue;
        const testsupport::Spill fora = testsupport::spillOf(run);
        QVERIFY2(fora.across <= 0.5 && fora.down <= 0.5, qPrintable(QStringLiteral("cut: ") + run.text));
        QVERIFY2(run.visible.width() >= run.rect.width() - 0.5,
                 qPrintable(QStringLiteral("hidden: ") + run.text));
        lido += run.text;
    }
    lido.remove(QChar(0x200B));
    QCOMPARE(lido.remove(QLatin1Char(' ')), QString(mensagem).remove(QLatin1Char(' ')));
}

// A page at its top stays there when its window's width crosses the wide breakpoint or changes, also with the
// focus on a control that the new face hides: the focus moves on to the next control, which the stock scroll
// area scrolled into view (the narrow list, far below the totals).
void TstWidgets::aPageAtItsTopStaysThereWhenItsWidthChanges_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("focus"); // "heading" (wide only), "narrowOnly" or "none"
    QTest::newRow("narrowing, focus in the wide heading") << 1280 << 400 << "heading";
    QTest::newRow("widening, focus on a narrow-only control") << 400 << 1280 << "narrowOnly";
    QTest::newRow("narrowing, no focus") << 1280 << 400 << "none";
    QTest::newRow("narrower but still wide") << 1280 << 1100 << "heading";
}

void TstWidgets::aPageAtItsTopStaysThereWhenItsWidthChanges() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, focus);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new AppPageScaffold;
    layout->addWidget(page);
    page->setTitle(QStringLiteral("Contas a Pagar"));
    auto* action = new AppButton(QStringLiteral("Nova conta"), AppButton::Kind::Filled);
    page->setHeaderAction(action);
    auto* narrowOnly = new AppButton(QStringLiteral("Voltar"), AppButton::Kind::Outlined);
    page->addSection(narrowOnly);
    page->showOnlyWhenNarrow(narrowOnly);
    auto* tall = new QWidget;
    tall->setFixedHeight(3000);
    page->addSection(tall);
    auto* end = new AppButton(QStringLiteral("Fim"), AppButton::Kind::Outlined);
    page->addSection(end);
    window.resize(from, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    QWidget* focused = focus == "heading"      ? static_cast<QWidget*>(action)
                       : focus == "narrowOnly" ? static_cast<QWidget*>(narrowOnly)
                                               : nullptr;
    if (focused) {
        QTRY_VERIFY(focused->isVisible());
        focused->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), focused);
    }
    testsupport::settle();
    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    window.resize(to, 700);
    QTRY_COMPARE(page->isWide(), to >= kWideBreakpoint);
    testsupport::settle();
    QCOMPARE(bar->value(), 0);
    // Tab still brings a control below the fold into view, and the page itself is no stop.
    QWidget* top = to >= kWideBreakpoint ? static_cast<QWidget*>(action) : narrowOnly;
    top->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), top);
    QCOMPARE(bar->value(), 0);
    for (int i = 0; i < 4 && QApplication::focusWidget() != end; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != page->scrollArea());
    }
    QCOMPARE(QApplication::focusWidget(), end);
    QVERIFY(bar->value() > 0);
}

void TstWidgets::tapTargetIsAControlOfTheKeyboard_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("activations");
    QTest::newRow("Enter") << "enter" << 1;
    QTest::newRow("Return") << "return" << 1;
    QTest::newRow("Space") << "space" << 1;
    QTest::newRow("click") << "click" << 1;
    QTest::newRow("held Space repeats nothing") << "repeat" << 0;
    QTest::newRow("press outside, release inside") << "drag" << 0;
    QTest::newRow("Escape") << "escape" << 0;
    QTest::newRow("disabled") << "disabled" << 0;
}

// A painted widget made a control takes Tab after the control before it, shows the ring while focused, and
// acts on Enter, Return, Space and a click.
void TstWidgets::tapTargetIsAControlOfTheKeyboard() {
    QFETCH(QString, input);
    QFETCH(int, activations);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("antes"));
    auto* card = new QWidget;
    card->setMinimumSize(120, 60);
    AppTapTargetOptions options;
    options.radius = 12;
    options.ringOnTop = true;
    auto* tap = new AppTapTarget(card, options);
    layout->addWidget(before);
    layout->addWidget(card);
    int count = 0;
    connect(tap, &AppTapTarget::activated, this, [&count] { ++count; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), card);
    QVERIFY(tap->showsFocus());
    if (input == "enter")
        QTest::keyClick(card, Qt::Key_Enter, Qt::KeypadModifier);
    else if (input == "return")
        QTest::keyClick(card, Qt::Key_Return);
    else if (input == "space")
        QTest::keyClick(card, Qt::Key_Space);
    else if (input == "click")
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    else if (input == "repeat") {
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(card, &held);
    } else if (input == "drag") {
        QTest::mouseRelease(card, Qt::LeftButton, {}, card->rect().center());
    } else if (input == "escape")
        QTest::keyClick(card, Qt::Key_Escape);
    else {
        card->setEnabled(false);
        QVERIFY(!tap->showsFocus());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(card, &enter);
    }
    QCOMPARE(count, activations);
}

// The ring drawn on top shows over a label that covers the whole widget, in the face's primary colour.
void TstWidgets::tapTargetRingOnTopCoversItsChildren() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("antes"));
    layout->addWidget(before);
    auto* card = new QWidget;
    card->setFixedSize(160, 60);
    AppTapTargetOptions options;
    options.ringOnTop = true;
    new AppTapTarget(card, options);
    auto* cover = new QLabel(QStringLiteral("Ver pendências"), card);
    cover->setAutoFillBackground(true);
    cover->setGeometry(card->rect());
    layout->addWidget(card);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    before->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(before->hasFocus());
    const QColor primary = AppColorsCtx::col(card).primary();
    QVERIFY(card->grab().toImage().pixelColor(1, 30) != primary);
    card->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(card->hasFocus());
    QTRY_COMPARE(card->grab().toImage().pixelColor(1, 30), primary);
}

QTEST_MAIN(TstWidgets)
#include "tst_widgets.moc"
