#pragma once

#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_icons.h"

#include <QWidget>

class AppErrorState;
class ProviderContainer;
class QVBoxLayout;
class RelEmptyHint;

// Loading, a failed read, a hint or the report's own content, one at a time. Loading and the failed read are
// the kit's section over the report's holders: the report's fill watches them through the sources, returns
// while they are not ready, and then shows a hint (nothing to show yet, nothing found) or its data. A reload
// keeps the report shown, and so does a reload that failed.
class RelContentStates : public QWidget {
    Q_OBJECT
public:
    explicit RelContentStates(QWidget* data, QWidget* parent = nullptr);
    // What a report shows while it reloads and after a reload failed: the report as it was.
    static AppAsyncSectionBase::Options keepShown();
    // Starts watching; the first fill runs at once. Called once, after the report's pieces exist.
    void watch(ProviderContainer& container, AppAsyncMultiSection::Fill fill,
               AppAsyncSectionBase::Options options = keepShown());
    // Runs the fill again over the same holders (a choice inside the report changed).
    void refresh();
    void showHint(AppGlyph glyph, const QString& title, const QString& subtitle);
    void showData();
    enum class Shown { Loading, Hint, Error, Data };
    Shown shown() const;
    RelEmptyHint* hint() const { return m_hint; }
    AppErrorState* error() const;
    AppAsyncMultiSection* section() const { return m_section; }

Q_SIGNALS:
    // After every fill, with what is shown.
    void rendered();

private:
    void showInner(Shown shown);

    QVBoxLayout* m_layout;
    QWidget* m_inner;
    RelEmptyHint* m_hint;
    QWidget* m_data;
    AppAsyncMultiSection* m_section = nullptr;
    Shown m_shown = Shown::Loading;
};
