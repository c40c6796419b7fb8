/*
 * Pins the design tokens: colours and shadows for each mix of theme and window width, the context
 * lookup that picks them for a widget, the keyboard hints for text inputs and the bundled font.
 * The table tests build the token objects directly from two flags, while the context tests go
 * through real widgets and the global theme. That theme is shared by the whole process, so tests
 * that change it hold a guard that puts it back to light.
 */
#include "core/text_input/text_input_type.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"

#include <QFontInfo>
#include <QWidget>
#include <QHash>
#include <QTest>

namespace {

// Declare it before changing the theme. QVERIFY and QCOMPARE return from the test on failure, and
// the destructor still runs then, so a failed test does not leave the dark theme on for the next.
// It sets light, not the earlier value.
struct ThemeReset {
    ~ThemeReset() { ThemeContext::instance().setDark(false); }
};

QRgb rgba(const QColor& c) {
    return c.rgba();
}

} // namespace

// The table tests come first and need no widget. The context tests then build on the same flags,
// with theme and width taken from the running application.
class TstTokens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tokenTable_data();
    void tokenTable();
    void shadowTable_data();
    void shadowTable();
    void contextReadsThemeAndWindowWidth_data();
    void contextReadsThemeAndWindowWidth();
    void noWidgetIsNotDesktop();
    void subtreeThemeOverrideWins();
    void watcherFiresOnlyWhenTheContextChanges();
    void textSuggestions_data();
    void textSuggestions();
    void inputHintsTurnPredictionOffForNumbers();
    void interResolves();
};

// Columns: isDark, isDesktopLight (width 1024 vs 1023), token, expected ARGB.
void TstTokens::tokenTable_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<QString>("token");
    // QRgb is an unsigned int in AARRGGBB order, so uint carries it through the data table
    // unchanged.
    QTest::addColumn<uint>("expected");

    // Values are filled by position, so their order matters: both dark ones first, and the wide
    // window before the narrow one. Swapping two columns would still compile.
    struct Row {
        const char* token;
        QRgb desktopDark, narrowDark, desktopLight, narrowLight;
    };
    // An example of the neutral rule: "bg" is FF0B1220 only in the narrow dark column and FFF4F6FA
    // in the other three, so a wide window keeps the light colours even under the dark theme. For
    // a semantic token such as "primary" the two dark columns match, and so do the two light ones.
    const Row rows[] = {
        // neutral: dark only when dark and narrow
        {"bg", 0xFFF4F6FA, 0xFF0B1220, 0xFFF4F6FA, 0xFFF4F6FA},
        {"surface", 0xFFE9EEF5, 0xFF162236, 0xFFE9EEF5, 0xFFE9EEF5},
        {"surfaceSubtle", 0xFFF8FAFC, 0xFF26375A, 0xFFF8FAFC, 0xFFF8FAFC},
        {"border", 0xFFA7B3C2, 0xFF1D2B45, 0xFFA7B3C2, 0xFFA7B3C2},
        {"divider", 0xFFCBD5E1, 0xFF2A3B5F, 0xFFCBD5E1, 0xFFCBD5E1},
        {"textPrimary", 0xFF0F172A, 0xFFEAEEF5, 0xFF0F172A, 0xFF0F172A},
        {"textSecondary", 0xFF5B6B82, 0xFFA1AEC4, 0xFF5B6B82, 0xFF5B6B82},
        {"textMuted", 0xFF5E6C82, 0xFF97A2B3, 0xFF5E6C82, 0xFF5E6C82},
        // three-value: desktop first
        {"surfaceMuted", 0xFFF8FAFC, 0xFF26375A, 0xFFF8FAFC, 0xFFF1F5F9},
        {"surfaceRaised", 0xFFE9EEF5, 0xFF1D2B45, 0xFFE9EEF5, 0xFFFFFFFF},
        // semantic: the theme alone
        {"primary", 0xFF60A5FA, 0xFF60A5FA, 0xFF2160EB, 0xFF2160EB},
        {"primaryStrong", 0xFF7DA3FF, 0xFF7DA3FF, 0xFF1D4ED8, 0xFF1D4ED8},
        {"primarySoft", 0xFF1E2A4A, 0xFF1E2A4A, 0xFFEFF4FF, 0xFFEFF4FF},
        {"primaryBorder", 0xFF2A3B6B, 0xFF2A3B6B, 0xFFC7D6FE, 0xFFC7D6FE},
        {"success", 0xFF34D399, 0xFF34D399, 0xFF0C7A51, 0xFF0C7A51},
        {"successText", 0xFF86EFAC, 0xFF86EFAC, 0xFF065F46, 0xFF065F46},
        {"successSoft", 0xFF0A2118, 0xFF0A2118, 0xFFD1FAE5, 0xFFD1FAE5},
        {"successSurface", 0xFF0A2118, 0xFF0A2118, 0xFFECFDF5, 0xFFECFDF5},
        {"successBorder", 0xFF1F4D3D, 0xFF1F4D3D, 0xFFA7E0BC, 0xFFA7E0BC},
        {"warning", 0xFFF59E0B, 0xFFF59E0B, 0xFFA35708, 0xFFA35708},
        {"warningText", 0xFFFCD34D, 0xFFFCD34D, 0xFF92400E, 0xFF92400E},
        {"warningSoft", 0xFF2B1F0A, 0xFF2B1F0A, 0xFFFEF3C7, 0xFFFEF3C7},
        {"warningSurface", 0xFF2B1F0A, 0xFF2B1F0A, 0xFFFFFBEB, 0xFFFFFBEB},
        {"warningBorder", 0xFF3D2D0F, 0xFF3D2D0F, 0xFFFCD34D, 0xFFFCD34D},
        {"danger", 0xFFFB778A, 0xFFFB778A, 0xFFD11B43, 0xFFD11B43},
        {"dangerSoft", 0xFF2B1418, 0xFF2B1418, 0xFFFFF1F2, 0xFFFFF1F2},
        {"dangerBorder", 0xFF5C222A, 0xFF5C222A, 0xFFFCA5A5, 0xFFFCA5A5},
    };
    // Each token yields four test rows, 108 for the 27 tokens. The widths in the row names are
    // labels; what the test receives is the desktop flag.
    for (const Row& r : rows) {
        QTest::addRow("%s dark 1024", r.token)
            << true << true << QString::fromLatin1(r.token) << uint(r.desktopDark);
        QTest::addRow("%s dark 1023", r.token)
            << true << false << QString::fromLatin1(r.token) << uint(r.narrowDark);
        QTest::addRow("%s light 1024", r.token)
            << false << true << QString::fromLatin1(r.token) << uint(r.desktopLight);
        QTest::addRow("%s light 1023", r.token)
            << false << false << QString::fromLatin1(r.token) << uint(r.narrowLight);
    }
}

void TstTokens::tokenTable() {
    QFETCH(bool, dark);
    QFETCH(bool, desktop);
    QFETCH(QString, token);
    QFETCH(uint, expected);
    const AppColorsOf c(dark, desktop);
    // Maps the row's text to a member function pointer. A new token needs an entry here as well as
    // a row in the data table.
    const QHash<QString, AppColorToken> byName{
        {"bg", &AppColorsOf::bg},
        {"surface", &AppColorsOf::surface},
        {"surfaceSubtle", &AppColorsOf::surfaceSubtle},
        {"border", &AppColorsOf::border},
        {"divider", &AppColorsOf::divider},
        {"textPrimary", &AppColorsOf::textPrimary},
        {"textSecondary", &AppColorsOf::textSecondary},
        {"textMuted", &AppColorsOf::textMuted},
        {"surfaceMuted", &AppColorsOf::surfaceMuted},
        {"surfaceRaised", &AppColorsOf::surfaceRaised},
        {"primary", &AppColorsOf::primary},
        {"primaryStrong", &AppColorsOf::primaryStrong},
        {"primarySoft", &AppColorsOf::primarySoft},
        {"primaryBorder", &AppColorsOf::primaryBorder},
        {"success", &AppColorsOf::success},
        {"successText", &AppColorsOf::successText},
        {"successSoft", &AppColorsOf::successSoft},
        {"successSurface", &AppColorsOf::successSurface},
        {"successBorder", &AppColorsOf::successBorder},
        {"warning", &AppColorsOf::warning},
        {"warningText", &AppColorsOf::warningText},
        {"warningSoft", &AppColorsOf::warningSoft},
        {"warningSurface", &AppColorsOf::warningSurface},
        {"warningBorder", &AppColorsOf::warningBorder},
        {"danger", &AppColorsOf::danger},
        {"dangerSoft", &AppColorsOf::dangerSoft},
        {"dangerBorder", &AppColorsOf::dangerBorder},
    };
    // Must come before the call: QHash::value returns a null member pointer for an unknown name,
    // and calling through that is undefined.
    QVERIFY(byName.contains(token));
    // Compared as base 16 text so that a failure prints the colours in hex instead of as large
    // decimal numbers.
    QCOMPARE(QString::number(rgba((c.*byName.value(token))()), 16), QString::number(expected, 16));
}

void TstTokens::shadowTable_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<QList<BoxShadow>>("card");
    QTest::addColumn<QList<BoxShadow>>("small");
    // Shorthand for a shadow with no horizontal offset. QColor::fromRgba keeps the alpha byte,
    // which the plain QRgb constructor would drop: 0x0A0F172A is 0F172A at alpha 10 of 255.
    const auto s = [](QRgb c, qreal y, qreal blur) { return BoxShadow{QColor::fromRgba(c), {0, y}, blur}; };
    const QList<BoxShadow> desktopCard{s(0x0A0F172A, 1, 2), s(0x0A0F172A, 8, 18)};
    const QList<BoxShadow> darkCard{s(0x40000000, 1, 2), s(0x4D000000, 2, 8)};
    const QList<BoxShadow> lightCard{s(0x080F172A, 1, 2), s(0x0A0F172A, 2, 8)};
    const QList<BoxShadow> lightSmall{s(0x0A0F172A, 1, 2)};
    const QList<BoxShadow> darkSmall{s(0x4D000000, 1, 2)};
    // A wide window gets the same shadows in both themes, as with the neutral colours. The card
    // shadow therefore takes three forms and the small one two.
    QTest::newRow("dark 1024") << true << true << desktopCard << lightSmall;
    QTest::newRow("dark 1023") << true << false << darkCard << darkSmall;
    QTest::newRow("light 1024") << false << true << desktopCard << lightSmall;
    QTest::newRow("light 1023") << false << false << lightCard << lightSmall;
}

void TstTokens::shadowTable() {
    QFETCH(bool, dark);
    QFETCH(bool, desktop);
    QFETCH(QList<BoxShadow>, card);
    QFETCH(QList<BoxShadow>, small);
    const AppShadowsOf shadows(dark, desktop);
    // List equality also compares the order of the layers, so the same two shadows swapped would
    // fail.
    QVERIFY(shadows.cardShadow() == card);
    QVERIFY(shadows.smallShadow() == small);
}

// The widths sit on both sides of the limit: 1023 is still narrow and 1024 is already desktop.
// Only dark with 1023 gives the dark background.
void TstTokens::contextReadsThemeAndWindowWidth_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<uint>("bg");
    QTest::newRow("dark 1023") << true << 1023 << false << 0xFF0B1220u;
    QTest::newRow("dark 1024") << true << 1024 << true << 0xFFF4F6FAu;
    QTest::newRow("light 1023") << false << 1023 << false << 0xFFF4F6FAu;
    QTest::newRow("light 1024") << false << 1024 << true << 0xFFF4F6FAu;
}

void TstTokens::contextReadsThemeAndWindowWidth() {
    QFETCH(bool, dark);
    QFETCH(int, width);
    QFETCH(bool, desktop);
    QFETCH(uint, bg);
    ThemeReset reset;
    ThemeContext::instance().setDark(dark);
    // The window is never shown. The lookup reads its current width, and resize sets that at once
    // even on a hidden window.
    QWidget window;
    window.resize(width, 600);
    auto* child = new QWidget(&window);
    child->resize(200, 100); // the window's width counts, not the widget's
    const AppColorsOf c = AppColorsCtx::col(child);
    QCOMPARE(c.isDark(), dark);
    QCOMPARE(c.isDesktopLight(), desktop);
    QCOMPARE(c.bg().rgba(), QRgb(bg));
    // Colours and shadows have to agree on the context, so the widget lookup is compared with the
    // object built directly from the same two flags.
    QCOMPARE(AppShadowsCtx::shadows(child).cardShadow(), AppShadowsOf(dark, desktop).cardShadow());
}

// A null widget is accepted and counts as narrow, while the theme still comes from the global
// context. Dark therefore gives the narrow dark text colour FFEAEEF5 and not FF0F172A, which a
// wide window would get.
void TstTokens::noWidgetIsNotDesktop() {
    QVERIFY(!AppColorsCtx::isDesktopLight(nullptr));
    ThemeReset reset;
    ThemeContext::instance().setDark(true);
    QCOMPARE(AppColorsCtx::col(nullptr).textPrimary().rgba(), QRgb(0xFFEAEEF5));
}

void TstTokens::subtreeThemeOverrideWins() {
    ThemeReset reset;
    ThemeContext::instance().setDark(true);
    QWidget window;
    window.resize(400, 800);
    auto* shell = new QWidget(&window);
    auto* leaf = new QWidget(shell);
    QVERIFY(AppColorsCtx::isDark(leaf));
    // Set on the middle widget, the override reaches its child, so the lookup climbs through the
    // ancestors. A false value must beat the dark global theme, and the window above the shell
    // stays dark.
    shell->setProperty(AppColorsCtx::kThemeDarkProperty, false);
    QVERIFY(!AppColorsCtx::isDark(leaf));
    QVERIFY(AppColorsCtx::isDark(&window));
}

void TstTokens::watcherFiresOnlyWhenTheContextChanges() {
    // Locals are destroyed in reverse order, so being first makes this reset run last, after both
    // windows and the child widget are gone.
    ThemeReset reset;
    QWidget window;
    window.resize(1100, 700);
    auto* child = new QWidget(&window);
    // Qt delivers resize events to shown windows only.
    window.show();
    int calls = 0;
    // Created after the window is shown, so the events of the first display do not count. The
    // counter is captured by reference and must outlive the calls.
    new TokenContextWatcher(child, [&calls] { ++calls; });
    window.resize(1050, 700); // still wide
    QCOMPARE(calls, 0);
    // Crossing from 1050 to 1023 changes the desktop flag and fires once. Going on to 800 keeps it
    // narrow, so the count stays at 1.
    window.resize(1023, 700);
    QCOMPARE(calls, 1);
    window.resize(800, 700);
    QCOMPARE(calls, 1);
    // The theme change fires even though the width stays at 800. Growing to 1024 afterwards
    // crosses the limit again and makes it 3.
    ThemeContext::instance().setDark(true);
    QCOMPARE(calls, 2);
    window.resize(1024, 700);
    QCOMPARE(calls, 3);
    // A widget moved to another window follows that window's width.
    QWidget narrow;
    narrow.resize(500, 500);
    narrow.show();
    // The old window is 1024 wide and the new one 500, so the move alone changes the context and
    // has to fire without any resize.
    child->setParent(&narrow);
    QCOMPARE(calls, 4);
    // This takes the old window below the limit. The count must stay at 4, which shows that the
    // watcher no longer listens to it.
    window.resize(900, 700);
    QCOMPARE(calls, 4);
}

// Suggestions are expected for no type at all and for the four kinds of free text. The kind
// travels as an int, and in the "no type" row its 0 is ignored.
void TstTokens::textSuggestions_data() {
    QTest::addColumn<bool>("hasType");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<bool>("isDecimal");
    QTest::addColumn<bool>("suggestions");
    using K = TextInputType::Kind;
    QTest::newRow("no type") << false << 0 << false << false << true;
    QTest::newRow("text") << true << int(K::Text) << false << false << true;
    QTest::newRow("multiline") << true << int(K::Multiline) << false << false << true;
    QTest::newRow("name") << true << int(K::Name) << false << false << true;
    QTest::newRow("street address") << true << int(K::StreetAddress) << false << false << true;
    QTest::newRow("number") << true << int(K::Number) << false << false << false;
    QTest::newRow("decimal number") << true << int(K::Number) << false << true << false;
    QTest::newRow("phone") << true << int(K::Phone) << false << false << false;
    QTest::newRow("email") << true << int(K::EmailAddress) << false << false << false;
    QTest::newRow("password") << true << int(K::VisiblePassword) << false << false << false;
    QTest::newRow("url") << true << int(K::Url) << false << false << false;
    QTest::newRow("datetime") << true << int(K::Datetime) << false << false << false;
    QTest::newRow("none") << true << int(K::None) << false << false << false;
    // Either numeric flag switches suggestions off even for the Text kind, so the kind alone does
    // not decide.
    QTest::newRow("text with signed flag") << true << int(K::Text) << true << false << false;
    QTest::newRow("text with decimal flag") << true << int(K::Text) << false << true << false;
}

void TstTokens::textSuggestions() {
    QFETCH(bool, hasType);
    QFETCH(int, kind);
    QFETCH(bool, isSigned);
    QFETCH(bool, isDecimal);
    QFETCH(bool, suggestions);
    const std::optional<TextInputType> type =
        hasType ? std::optional(TextInputType{TextInputType::Kind(kind), isSigned, isDecimal}) : std::nullopt;
    QCOMPARE(shouldUseTextSuggestions(type), suggestions);
    // The input hint must be the exact opposite of the suggestion rule, so the two functions
    // cannot drift apart for a type in this table.
    QCOMPARE(inputMethodHintsFor(type).testFlag(Qt::ImhNoPredictiveText), !suggestions);
}

// A number type must carry both the formatted number hint and the one against prediction. Plain
// text is the counter-check that the second is not set everywhere.
void TstTokens::inputHintsTurnPredictionOffForNumbers() {
    const auto hints = inputMethodHintsFor(TextInputType::number(false, true));
    QVERIFY(hints.testFlag(Qt::ImhFormattedNumbersOnly));
    QVERIFY(hints.testFlag(Qt::ImhNoPredictiveText));
    QVERIFY(!inputMethodHintsFor(TextInputType::text()).testFlag(Qt::ImhNoPredictiveText));
}

void TstTokens::interResolves() {
    // Registration has to come first, or the font lookup below may fall back to another family.
    QVERIFY(registerInterFonts());
    // QFontInfo reports the font that was really matched, whereas QFont::family would just repeat
    // the requested name and hide a substitution.
    const QFontInfo info(appFont(14, QFont::DemiBold));
    QCOMPARE(info.family(), QStringLiteral("Inter"));
}

// These tests create widgets and resolve fonts, so they need the full GUI application that this
// macro sets up.
QTEST_MAIN(TstTokens)
#include "tst_tokens.moc"
