/*
 * Checks that a QVariant holding an empty optional string still counts as valid.
 */
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<QString>)

class TstMetaA : public QObject {
    Q_OBJECT
private slots:
    void guarda() { QVERIFY(QVariant::fromValue(std::optional<QString>()).isValid()); }
};

QTEST_GUILESS_MAIN(TstMetaA)
#include "tst_meta_a.moc"
