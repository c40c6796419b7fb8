// Renders every piece of the interface kit, light and dark, wide (1280x800) and narrow (400x860), to PNG
// files for review: widget_gallery [output folder]. Not a test: nothing is compared.
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_button_group.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_content_constraint.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_fade_in.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_info_row.h"
#include "shared/widgets/app_page_header.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// One row of the sample table. The sign of valor and the exact text of status decide the colours
// in tablePage.
struct Conta {
    QString descricao;
    QString fornecedor;
    double valor;
    QDate vencimento;
    QString status;
};

// The colour is read from the theme at the moment of the call, so the theme must be set before a
// page is built. The label has no parent until the caller adds it to a layout.
QLabel* sectionTitle(const QString& text, QWidget* context) {
    auto* label = new QLabel(text);
    label->setFont(appFont(16, QFont::Bold));
    setTextColor(label, AppColorsCtx::col(context).textPrimary());
    return label;
}

// The widgets become children of the returned box. The closing stretch takes the spare width, so
// they sit together at the left instead of being spread over the row.
QWidget* row(std::initializer_list<QWidget*> widgets, int spacing = 8) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    layout->addStretch();
    return box;
}

// The page builders share this signature so that render can take any of them. The window serves
// only to look up colours; the widgets go into the column, which belongs to another widget.
void piecesPage(QWidget* window, QVBoxLayout* column) {
    column->addWidget(new AppPageHeader(QStringLiteral("Contas a pagar"), QStringLiteral("/financeiro")));

    auto* summary = new QWidget;
    auto* summaryLayout = new QVBoxLayout(summary);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    summaryLayout->addWidget(sectionTitle(QStringLiteral("Resumo do período"), window));
    // The amount has a third decimal on purpose, so the picture shows how the formatter brings it
    // to cents. The colour is passed as a member of AppColorsOf, not as a colour already looked
    // up.
    summaryLayout->addWidget(
        new AppInfoRow(QStringLiteral("Receitas"), fmtBrlPrefixed(1234567.891), &AppColorsOf::success));
    summaryLayout->addWidget(
        new AppInfoRow(QStringLiteral("Despesas"), fmtBrlPrefixed(-98765.4), &AppColorsOf::danger));
    // Less than half a cent below zero: the amount rounds to zero cents while the double is still
    // negative, so the picture shows what becomes of the sign.
    summaryLayout->addWidget(new AppInfoRow(QStringLiteral("Saldo em caixa"), fmtBrlPrefixed(-0.004)));
    summaryLayout->addWidget(
        new AppInfoRow(QStringLiteral("Vencimento"), fmtDate(QStringLiteral("2025-03-05"))));
    column->addWidget(AppCard::elevated(summary));

    auto* badges = new QWidget;
    auto* badgesLayout = new QVBoxLayout(badges);
    badgesLayout->setContentsMargins(0, 0, 0, 0);
    badgesLayout->addWidget(sectionTitle(QStringLiteral("Situações"), window));
    badgesLayout->addWidget(
        row({new AppStatusBadge(QStringLiteral("Paga"), AppBadgeVariant::Success),
             new AppStatusBadge(QStringLiteral("Vencida"), AppBadgeVariant::Error),
             new AppStatusBadge(QStringLiteral("Aguardando"), AppBadgeVariant::Warning)}));
    // The first two badges pass true as the last argument and the third leaves the default, so
    // both settings appear side by side.
    badgesLayout->addWidget(
        row({new AppStatusBadge(QStringLiteral("Aberta"), AppBadgeVariant::Info, true),
             new AppStatusBadge(QStringLiteral("Rascunho"), AppBadgeVariant::Neutral, true),
             new AppStatusBadge(QStringLiteral("Neutra"), AppBadgeVariant::Neutral)}));
    column->addWidget(AppCard::flat(badges));

    auto* alertText = new QLabel(QStringLiteral("3 contas vencem nos próximos 7 dias."));
    alertText->setFont(appFont(14, QFont::DemiBold));
    // Without wrapping, the label would ask for the width of its whole sentence, which matters in
    // the 400-pixel window.
    alertText->setWordWrap(true);
    setTextColor(alertText, AppColorsCtx::col(window).warningText());
    column->addWidget(AppCard::alert(alertText, QMargins(14, 12, 14, 12)));

    // The fade needs a running event loop. The picture shows it as far as it has come after the
    // waits in render.
    column->addWidget(
        new AppFadeIn(new AppEmptyState(appIcon(AppGlyph::Inbox), QStringLiteral("Nenhuma despesa"),
                                        QStringLiteral("Toque em + para lançar a primeira."))));
}

// The order of the async buttons on this page matters: render taps the second one it finds to show
// the busy look.
void formPage(QWidget* window, QVBoxLayout* column) {
    column->addWidget(sectionTitle(QStringLiteral("Nova despesa"), window));
    AppTextFieldOptions money;
    money.keyboardType = TextInputType::number(false, true);
    money.formatters = {std::make_shared<MoneyInputFormatter>()};
    money.prefixIcon = appIcon(AppGlyph::Search);
    auto* valor = new AppTextField(QStringLiteral("Valor (R$)"), money);
    // The text has digits only, so any separators seen in the picture come from the field. The
    // date below is given the same way, as 05032025.
    valor->setText(QStringLiteral("123456"));
    column->addWidget(valor);
    AppTextFieldOptions date;
    date.keyboardType = TextInputType::datetime();
    date.formatters = {std::make_shared<DateMaskInputFormatter>()};
    // Created without a parent and handed over through the options. A widget can sit in only one
    // place, so these options must not be reused for a second field.
    auto* suffix = new QToolButton;
    // The icon is tinted once, with the colour of the current theme. That is enough here because
    // each picture builds its page anew.
    suffix->setIcon(
        QIcon(tintedPixmap(appIcon(AppGlyph::Close), 18, AppColorsCtx::col(window).textSecondary(), 1)));
    suffix->setAutoRaise(true);
    date.suffixButton = suffix;
    auto* vencimento = new AppTextField(QStringLiteral("Vencimento"), date);
    vencimento->setText(QStringLiteral("05032025"));
    column->addWidget(vencimento);
    AppTextFieldOptions notes;
    notes.maxLines = 3;
    notes.maxLength = 200;
    notes.capitalization = TextCapitalization::Sentences;
    auto* observacoes = new AppTextField(QStringLiteral("Observações"), notes);
    observacoes->setText(QStringLiteral("Gelo para a viagem 12."));
    column->addWidget(observacoes);
    // Both callbacks do nothing: the buttons are there to be drawn.
    column->addWidget(new AppButtonGroup([] {}, [] {}));

    // The button options below take finished colours, so they hold the theme that was active when
    // the page was built.
    const AppColorsOf c = AppColorsCtx::col(window);
    AppAsyncActionButtonOptions pdf;
    pdf.label = QStringLiteral("Gerar PDF do acerto");
    pdf.icon = appIcon(AppGlyph::Document);
    // A coroutine that ends at once. The lambda captures nothing, and should stay so: captures
    // live in the lambda object, not in the coroutine, and could be gone by the time it resumes.
    pdf.action = []() -> QCoro::Task<void> { co_return; };
    pdf.fill = c.primary();
    pdf.foreground = Qt::white;
    pdf.border = c.primary();
    column->addWidget(new AppAsyncActionButton(pdf));
    // A copy of the first button's options, so whatever is not replaced below, such as a new
    // option set on pdf, carries over to this button too.
    AppAsyncActionButtonOptions busy = pdf;
    busy.label = QStringLiteral("Exportar relatório");
    busy.icon = appIcon(AppGlyph::Download);
    busy.busyLabel = QStringLiteral("Gerando...");
    busy.fill = c.primarySoft();
    busy.foreground = c.primary();
    busy.border = c.primaryBorder();
    // An operation that never ends in the gallery's lifetime, to show the busy look.
    busy.action = []() -> QCoro::Task<void> { co_await QCoro::sleepFor(std::chrono::hours(1)); };
    // Must stay the second AppAsyncActionButton of the page. Another one added before it would be
    // tapped in its place, and the busy look would be missing from the picture.
    auto* busyButton = new AppAsyncActionButton(busy);
    column->addWidget(busyButton);
    AppAsyncActionButtonOptions off = pdf;
    off.label = QStringLiteral("Compartilhar");
    off.enabled = false;
    column->addWidget(new AppAsyncActionButton(off));
}

// Shows the same columns twice, once with rows and once without, so the filled and the empty look
// come out in one picture.
void tablePage(QWidget* window, QVBoxLayout* column) {
    column->addWidget(sectionTitle(QStringLiteral("Contas a pagar"), window));
    // A cell gives what is drawn and a sort key gives what is compared. Dates and amounts
    // therefore hand over the raw QDate and double, since their formatted texts would not sort by
    // value.
    QList<AppDataColumn<Conta>> columns{
        {.label = QStringLiteral("Descrição"),
         .cell = [](const Conta& c) { return AppDataCell(c.descricao, nullptr, true); },
         .sortKey = [](const Conta& c) { return AppSortKey(c.descricao); }},
        {.label = QStringLiteral("Fornecedor"),
         .cell = [](const Conta& c) { return AppDataCell(c.fornecedor, &AppColorsOf::textSecondary); }},
        {.label = QStringLiteral("Vencimento"),
         .cell = [](const Conta& c) { return AppDataCell(fmtDate(c.vencimento)); },
         .width = 110,
         .sortKey = [](const Conta& c) { return AppSortKey(c.vencimento); }},
        {.label = QStringLiteral("Status"),
         .cell =
             [](const Conta& c) {
                 // The status is matched by its exact text. "Aberta", like any text other than
                 // "Paga" and "Vencida", gets the Info badge.
                 return AppDataCell::badgeCell(
                     c.status, c.status == QLatin1String("Paga")      ? AppBadgeVariant::Success
                               : c.status == QLatin1String("Vencida") ? AppBadgeVariant::Error
                                                                      : AppBadgeVariant::Info);
             },
         .width = 110},
        {.label = QStringLiteral("Valor"),
         .cell =
             [](const Conta& c) {
                 // Only amounts below zero name a colour; zero and above pass nullptr.
                 return AppDataCell(fmtBrlPrefixed(c.valor), c.valor < 0 ? &AppColorsOf::danger : nullptr,
                                    true);
             },
         .width = 130,
         .sortKey = [](const Conta& c) { return AppSortKey(c.valor); },
         .numeric = true},
    };
    // The loop below picks from these lists by i % 4 and i % 3, so those divisors must not exceed
    // the list lengths.
    const QStringList fornecedores{"Posto Atlântico", "Gelo Norte", "Mercado do Cais", "Redes & Cia"};
    const QStringList status{"Aberta", "Paga", "Vencida"};
    QList<Conta> rows;
    for (int i = 0; i < 9; ++i) {
        // For i = 2 this gives "Despesa 3", "Mercado do Cais", -3703.50, 7 March 2025 and
        // "Vencida". The negative amounts fall on the same rows as "Vencida", since both come from
        // i % 3 == 2. The month is 1 + i, so more than twelve rows would produce invalid dates.
        rows.append({QStringLiteral("Despesa %1").arg(i + 1), fornecedores.at(i % 4),
                     (i % 3 == 2 ? -1 : 1) * 1234.5 * (i + 1), QDate(2025, 1 + i, 5 + i), status.at(i % 3)});
    }
    auto* table = new AppDataTable<Conta>(columns, rows, appIcon(AppGlyph::Inbox),
                                          QStringLiteral("Nenhuma conta"), 4, false);
    column->addWidget(AppCard::elevated(table, QMargins(12, 8, 12, 8)));
    auto* empty = new AppDataTable<Conta>(columns, {}, appIcon(AppGlyph::Inbox),
                                          QStringLiteral("Nenhuma conta a receber"));
    column->addWidget(AppCard::flat(empty));
}

// Runs the event loop for at least this long. main never calls exec(), so painting, timers and
// animations advance only in here; a plain sleep would leave them standing still. The 20 limits
// one pass to about 20 ms, so that the elapsed time is checked again.
void settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void render(const QString& folder, const QString& name, QSize size, bool dark,
            const std::function<void(QWidget*, QVBoxLayout*)>& build, bool withSnackbar) {
    // Must come first: the background and the page builders read their colours while they build,
    // and would otherwise take those of the previous picture.
    ThemeContext::instance().setDark(dark);
    // Lives on the stack and owns everything placed in it, so each picture starts from fresh
    // widgets and frees them on return.
    QWidget window;
    window.resize(size);
    setBackgroundColor(&window, AppColorsCtx::col(&window).bg());
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    build(&window, column);
    // Takes the height left over, so a short page stays at the top instead of being stretched over
    // the window.
    column->addStretch();
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppContentConstraint(content, 800));
    // Created before AppSnackbar::show is called below. It is a child of the window, which deletes
    // it.
    auto* host = new AppSnackbarHost(&window);
    window.show();
    // Lets the window be shown and laid out before the button is tapped and the message appears.
    settle(50);
    // The busy look: start the second async button's operation.
    const auto buttons = window.findChildren<AppAsyncActionButton*>();
    // The tap is sent by position. A page with fewer than two async buttons is left alone.
    if (buttons.size() > 1)
        buttons.at(1)->handleTap();
    if (withSnackbar)
        AppSnackbar::show(content, QStringLiteral("Despesa salva com sucesso."), {.isSuccess = true});
    // Time for the tapped button and the message to be drawn before the picture is taken. A longer
    // animation would be caught partway.
    settle(300);
    Q_UNUSED(host);
    // A width equal to kWideBreakpoint counts as wide. The two sizes in main must fall on
    // different sides of it: with the same suffix, the second picture would overwrite the first.
    const QString path =
        QDir(folder).filePath(name + (dark ? "_dark" : "_light") +
                              (size.width() >= kWideBreakpoint ? "_wide" : "_narrow") + ".png");
    // The widget paints itself into a pixmap, so no real screen is needed. The image format
    // follows from the .png suffix.
    window.grab().save(path);
    qInfo("%s", qPrintable(path));
}

} // namespace

int main(int argc, char** argv) {
    // Has to happen before QApplication is constructed, which is when Qt chooses its platform. A
    // value already set is kept, so the gallery can also run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Comes after QApplication, which Qt's font database needs, and before the first text is
    // drawn. Without the font the run aborts, so no pictures are made with a substitute.
    if (!registerInterFonts())
        qFatal("Inter is not available");
    QApplication::setFont(appFont(14));
    // The default folder is relative to the directory the program is started from.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    // Creates missing parent folders as well, and an existing folder is fine: pictures of the same
    // name are replaced.
    QDir().mkpath(folder);
    // Two themes, two sizes and three pages give twelve pictures.
    for (bool dark : {false, true}) {
        for (QSize size : {QSize(1280, 800), QSize(400, 860)}) {
            render(folder, "pieces", size, dark, piecesPage, false);
            // The form is the one page rendered with the snackbar, so its picture also shows the
            // message over the content.
            render(folder, "form", size, dark, formPage, true);
            render(folder, "table", size, dark, tablePage, false);
        }
    }
    return 0;
}
