#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QBoxLayout;

// The rows of a list kept by key across fills. A fill asks, in order, for the row of each key it shows: a
// key seen before gives back the same widget (its focus, its state and the scroll around it stay), only to
// be filled again; a new key makes its row once. Rows no fill asks for are hidden, not deleted, and serve
// again when their key comes back; a list whose keys never come back (a key that names its row's shape as
// well) lets them go instead. A row made anew for the same record (its shape changed, a write came back)
// takes the keys the row it replaces had: the control of the same name in it, or its first one.
class AppKeyedRows {
public:
    enum class Unasked { Hide, Delete };
    explicit AppKeyedRows(QBoxLayout* layout, Unasked unasked = Unasked::Hide)
        : m_layout(layout), m_unasked(unasked) {}

    // Starts a fill: every row is unasked for.
    void begin();
    // The row of `key`, made by `make` the first time, placed after the rows asked for before it. `record`
    // names what the row shows whatever its shape (the key without the shape); empty, the key.
    QWidget* row(const QString& key, const std::function<QWidget*()>& make,
                 const QString& record = QString());
    template <class W, class Make> W* row(const QString& key, Make make) {
        return static_cast<W*>(row(key, std::function<QWidget*()>([&make]() -> QWidget* { return make(); })));
    }
    // Ends a fill: the rows asked for show now (not at Qt's next turn), the others hide.
    void end();

private:
    static void giveKeysTo(QWidget* row, const QString& control);

    QBoxLayout* m_layout;
    Unasked m_unasked;
    QHash<QString, QPointer<QWidget>> m_rows;
    QList<QPointer<QWidget>> m_asked;
    QHash<QString, int> m_askedKeys;
    QHash<QWidget*, QString> m_recordOf; // what each row shows, whatever its shape
};
