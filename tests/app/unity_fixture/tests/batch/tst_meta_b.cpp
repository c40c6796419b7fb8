/*
 * Checks that wrapping an empty optional string in a QVariant gives a valid variant.
 */
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<QString>)

class TstMetaB : public QObject {
    Q_OBJECT
private slots:
    void guarda() { QVERIFY(QVariant::fromValue(std::optional<QString>()).isValid()); }
};

QTEST_GUILESS_MAIN(TstMetaB)
#include "tst_meta_b.moc"
