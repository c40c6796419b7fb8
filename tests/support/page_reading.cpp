#include "support/page_reading.h"

#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_flow_layout.h"
#include "shared/widgets/app_status_badge.h"
#include "support/drawn_text.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedLayout>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace testsupport {
namespace {

// "QLabel#total in totalCard in ViagemFinanceiroScreen": enough to find the widget in the code.
QString nameOf(const QWidget* widget) {
    if (!widget)
        return QStringLiteral("(gone)");
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    int named = 0;
    for (const QWidget* w = widget->parentWidget(); w && named < 2; w = w->parentWidget()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        name += QStringLiteral(" in ") + w->objectName();
        ++named;
    }
    return name;
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text.left(40) + QLatin1Char('"');
}

// An inactive control need not stand out (it shows that it cannot be used by fading).
bool isActive(QWidget* widget) {
    if (!widget->isEnabled())
        return false;
    if (auto* button = qobject_cast<AppAsyncActionButton*>(widget))
        return button->isInteractive() || button->isBusy();
    return true;
}

int maxChannelDelta(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The text a run was elided from, when the widget that drew it tells: a label's or button's text, a
// badge's label, a table or list cell's text. The line of it that the run starts.
QString wholeTextOf(const DrawnText& run) {
    QWidget* w = run.widget;
    if (!w)
        return {};
    QString whole;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        whole = label->text();
        if (Qt::mightBeRichText(whole)) {
            QTextDocument doc;
            doc.setHtml(whole);
            whole = doc.toPlainText();
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        whole = button->text();
    } else if (auto* badge = qobject_cast<AppStatusBadge*>(w)) {
        whole = badge->label();
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w->parentWidget());
               view && view->viewport() == w) {
        const QModelIndex index = view->indexAt(w->mapFrom(w->window(), run.rect.center().toPoint()));
        whole = index.data(Qt::DisplayRole).toString() + QLatin1Char('\n') +
                index.data(Qt::ToolTipRole).toString();
    }
    if (whole.isEmpty())
        whole = w->toolTip();
    const QString shown = run.text.chopped(1).trimmed();
    for (const QString& line : whole.split(QLatin1Char('\n')))
        if (!shown.isEmpty() && line.trimmed().startsWith(shown) && line.trimmed() != run.text.trimmed())
            return line.trimmed();
    return {};
}

// Room the run's own row leaves it: a label wider than what it shows (elided for a width it no longer has),
// or the stretch beside it in a row of pieces.
qreal roomOnItsRow(const DrawnText& run) {
    QWidget* w = run.widget;
    qreal room = 0;
    if (auto* label = qobject_cast<QLabel*>(w))
        room = label->contentsRect().width() - run.rect.width();
    QWidget* parent = w->parentWidget();
    auto* row = parent ? qobject_cast<QBoxLayout*>(parent->layout()) : nullptr;
    if (row && row->indexOf(w) >= 0 &&
        (row->direction() == QBoxLayout::LeftToRight || row->direction() == QBoxLayout::RightToLeft))
        for (int i = 0; i < row->count(); ++i)
            if (QSpacerItem* spacer = row->itemAt(i)->spacerItem())
                room += spacer->geometry().width();
    return room;
}

// Whether the run's widget is a piece of a grid or a flow (shortcuts, chips) whose whole width would hold it
// with its text whole: fewer pieces on a row would show it.
bool aRowOfItsOwnWouldHoldIt(QWidget* widget, qreal missing) {
    QWidget* parent = widget->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    if (!layout || layout->indexOf(widget) < 0)
        return false;
    if (!qobject_cast<QGridLayout*>(layout) && !dynamic_cast<AppFlowLayout*>(layout))
        return false;
    return widget->width() + missing <= layout->contentsRect().width();
}

} // namespace

QScrollBar* pageScrollBar(QWidget* window) {
    QScrollArea* page = nullptr;
    int largest = 0;
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        if (!area->isVisible() || !area->viewport()->isVisible())
            continue;
        const int size = area->viewport()->width() * area->viewport()->height();
        if (size > largest) {
            largest = size;
            page = area;
        }
    }
    return page && page->verticalScrollBar()->maximum() > 0 ? page->verticalScrollBar() : nullptr;
}

QStringList contrastFaults(QWidget* window, const QImage& grab) {
    // One line per widget and pair of colours: a table's column in one colour is one fault.
    QMap<QString, QStringList> texts;
    for (const DrawnText& run : drawnTexts(window)) {
        if (!run.widget || !isActive(run.widget))
            continue;
        const std::optional<MeasuredContrast> measured = measureContrast(run, grab);
        if (!measured)
            continue;
        const double needs = run.pixelSize >= 24 ? 3.0 : 4.5;
        if (measured->ratio + 0.005 >= needs)
            continue;
        texts[QStringLiteral("(%1): %2:1, %3 on %4, needs %5:1")
                  .arg(nameOf(run.widget))
                  .arg(measured->ratio, 0, 'f', 2)
                  .arg(measured->text.name(), measured->background.name())
                  .arg(needs, 0, 'f', 1)]
            << quoted(run.text);
    }
    QStringList faults;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        it->removeDuplicates();
        faults << it->first() +
                      (it->size() > 1 ? QStringLiteral(" and %1 more").arg(it->size() - 1) : QString()) +
                      QLatin1Char(' ') + it.key();
    }
    return faults;
}

QStringList cutTextFaults(QWidget* window) {
    QStringList faults;
    for (const DrawnText& run : drawnTexts(window)) {
        if (!run.widget)
            continue;
        if (!isElided(run)) {
            const Spill spill = spillOf(run);
            if (spill.across > 0)
                faults << QStringLiteral("%1 (%2) is cut off %3 px across, with no \"…\"")
                              .arg(quoted(run.text), nameOf(run.widget))
                              .arg(std::lround(spill.across));
            else if (spill.down > run.rect.height() / 4)
                faults << QStringLiteral("%1 (%2) is cut off %3 px down")
                              .arg(quoted(run.text), nameOf(run.widget))
                              .arg(std::lround(spill.down));
            continue;
        }
        // Elided: only where no room is left for it. Which text it was cut from, only its widget can tell.
        const QString whole = wholeTextOf(run);
        if (whole.isEmpty())
            continue;
        const QFontMetricsF metrics(run.font);
        const qreal missing = metrics.horizontalAdvance(whole) - metrics.horizontalAdvance(run.text);
        const qsizetype kept = run.text.size() - 1;
        if (kept < std::min<qsizetype>(20, whole.size() / 2))
            faults << QStringLiteral("%1 (%2) keeps %3 of the %4 characters of %5")
                          .arg(quoted(run.text), nameOf(run.widget))
                          .arg(kept)
                          .arg(whole.size())
                          .arg(quoted(whole));
        else if (const qreal room = roomOnItsRow(run); room >= missing)
            faults << QStringLiteral("%1 (%2) is elided with %3 px left on its row for the %4 px it lacks")
                          .arg(quoted(run.text), nameOf(run.widget))
                          .arg(std::lround(room))
                          .arg(std::lround(missing));
        else if (aRowOfItsOwnWouldHoldIt(run.widget, missing))
            faults << QStringLiteral(
                          "%1 (%2) is elided in a row of pieces where a row of its own would hold it")
                          .arg(quoted(run.text), nameOf(run.widget));
    }
    faults.removeDuplicates();
    return faults;
}

QMap<QString, BoxEdges> pageBoxEdges(QWidget* window, const QImage& grab) {
    QMap<QString, BoxEdges> edges;
    QScrollArea* page = nullptr;
    int largest = 0;
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        if (!area->isVisible())
            continue;
        const int size = area->viewport()->width() * area->viewport()->height();
        if (size > largest) {
            largest = size;
            page = area;
        }
    }
    if (!page || !page->widget())
        return edges;
    // Down through the wrappers that hold one widget each (the content constraint) to the column.
    QWidget* column = page->widget();
    for (;;) {
        if (QLayout* l = column->layout()) {
            if (l->count() != 1 || !l->itemAt(0)->widget())
                break;
            column = l->itemAt(0)->widget();
            continue;
        }
        const QList<QWidget*> children = column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (children.size() != 1)
            break;
        column = children.first();
    }
    if (!column->layout())
        return edges;
    const QImage image = grab.convertToFormat(QImage::Format_RGB32);
    const QRect viewport(page->viewport()->mapTo(window, QPoint(0, 0)), page->viewport()->size());
    // The page's own background: the strip down its left side, left of every block.
    QHash<QRgb, int> counts;
    for (int y = viewport.top(); y <= viewport.bottom(); ++y)
        for (int x = viewport.left(); x < viewport.left() + 3; ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    // A straight side is a column of drawn pixels this long, without a break: a card's or button's side
    // between its rounded corners; the stems of letters and the round ends of pills are shorter.
    const auto drawn = [&](int x, int y) { return maxChannelDelta(image.pixel(x, y), background) > 24; };
    // The longest run down column `x` of `r`, and the row at its middle.
    const auto straightRun = [&](int x, const QRect& r, int* middle = nullptr) {
        int best = 0;
        int run = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            run = drawn(x, y) ? run + 1 : 0;
            if (run > best) {
                best = run;
                if (middle)
                    *middle = y - run / 2;
            }
        }
        return best;
    };
    // A block is a box when a straight side runs down most of it; a column of blocks (a section, a form)
    // is looked into, block by block; a row of pieces side by side counts as one block.
    // The straight sides of a block that stand at its own edges (within the room a card keeps for its
    // shadow and a little more): a side further in belongs to something inside it.
    // A side is where its shape ends: the round end of a pill, whose straight run starts a few pixels in,
    // reaches out to the side along the run's middle row.
    const auto sidesOf = [&](const QRect& block, int needs) {
        constexpr int kNear = 12;
        BoxEdges sides;
        int middle = 0;
        for (int x = block.left(); x <= std::min(block.right(), block.left() + kNear) && !sides.left; ++x)
            if (straightRun(x, block, &middle) >= needs) {
                while (x > block.left() && drawn(x - 1, middle))
                    --x;
                sides.left = x;
            }
        for (int x = block.right(); x >= std::max(block.left(), block.right() - kNear) && !sides.right; --x)
            if (straightRun(x, block, &middle) >= needs) {
                while (x < block.right() && drawn(x + 1, middle))
                    ++x;
                sides.right = x;
            }
        return sides;
    };
    std::function<void(QLayoutItem*, QWidget*, const QString&)> visit = [&](QLayoutItem* item, QWidget* owner,
                                                                            const QString& name) {
        QWidget* w = item->widget();
        if (w && (w->isHidden() || !w->isVisible()))
            return;
        const QRect block =
            w ? QRect(w->mapTo(window, QPoint(0, 0)), w->size())
              : QRect(owner->mapTo(window, item->geometry().topLeft()), item->geometry().size());
        if (block.height() < 20 || block.width() < 40 || !viewport.intersects(block))
            return;
        // Judged where enough of it shows; a tall card is judged on the part in view.
        const QRect seen = block & viewport;
        if (qEnvironmentVariableIsSet("QUILLMAR_EDGES_DEBUG"))
            qInfo("visit %s %d,%d %dx%d layout %s", qPrintable(name), block.x(), block.y(), block.width(),
                  block.height(),
                  (w ? w->layout() : item->layout())
                      ? (w ? w->layout() : item->layout())->metaObject()->className()
                      : "-");
        if (seen.height() < std::min(block.height(), 60))
            return;
        const BoxEdges box = sidesOf(seen, std::max(18, (seen.height() - 32) / 2));
        if (box.left && box.right) {
            edges.insert(name, box);
            return;
        }
        QLayout* inner = w ? w->layout() : item->layout();
        // What the block shows inside: its shown widgets and rows, a stack's current page.
        QList<QLayoutItem*> shown;
        if (auto* stack = qobject_cast<QStackedLayout*>(inner)) {
            if (stack->currentWidget())
                shown << stack->itemAt(stack->currentIndex());
        } else if (inner) {
            for (int i = 0; i < inner->count(); ++i) {
                QLayoutItem* child = inner->itemAt(i);
                if (auto* sub = qobject_cast<QStackedLayout*>(child->layout())) {
                    if (sub->currentWidget() && sub->currentWidget()->isVisible())
                        shown << sub->itemAt(sub->currentIndex());
                } else if (child->widget() ? child->widget()->isVisible()
                                           : (child->layout() && !child->isEmpty())) {
                    shown << child;
                }
            }
        }
        const auto nameOfItem = [&](QLayoutItem* child, int i) {
            return child->widget() ? nameOf(child->widget())
                                   : QStringLiteral("row %1 of %2").arg(i).arg(name);
        };
        const auto* boxLayout = qobject_cast<QBoxLayout*>(inner);
        const bool vertical = boxLayout && (boxLayout->direction() == QBoxLayout::TopToBottom ||
                                            boxLayout->direction() == QBoxLayout::BottomToTop);
        if (shown.size() == 1 || (shown.size() > 1 && vertical)) {
            for (int i = 0; i < shown.size(); ++i)
                visit(shown.at(i), w ? w : owner, nameOfItem(shown.at(i), i));
            return;
        }
        if (w && !inner) {
            // A wrapper laid out by hand (a section's stack, the content constraint): its one shown child.
            QWidget* only = nullptr;
            int shown = 0;
            for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (c->isVisible()) {
                    only = c;
                    ++shown;
                }
            if (shown == 1 && only->geometry().width() >= w->width() - 2) {
                QWidgetItem wrapped(only);
                visit(&wrapped, w, nameOf(only));
                return;
            }
        }
        // A row of pieces side by side: its outer sides, where it has straight ones.
        const BoxEdges row = sidesOf(seen, 18);
        if (row.left || row.right)
            edges.insert(name, row);
    };
    QLayout* layout = column->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        visit(item, column,
              item->widget() ? nameOf(item->widget()) : QStringLiteral("row %1 of the page").arg(i));
    }
    return edges;
}

} // namespace testsupport
