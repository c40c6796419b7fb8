#include "shared/utils/text_cut.h"
#include "shared/widgets/app_text_field.h"

#include <QLineEdit>
#include <QTest>

// A length limit never leaves half a character: not half of a surrogate pair (an emoji), not a letter
// without the accent combined with it.
class TstTextCut : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cutsBetweenCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        const QString peixe = QString::fromUtf8("\xF0\x9F\x90\x9F"); // one emoji, two UTF-16 units
        const QString eAgudo = QStringLiteral("e") + QChar(0x0301);  // "é" as a letter and its accent
        QTest::newRow("fits") << "Atum" << 4 << "Atum";
        QTest::newRow("plain text") << "Atum azul" << 4 << "Atum";
        QTest::newRow("emoji at the limit") << "Atu" + peixe << 4 << "Atu";
        QTest::newRow("emoji inside") << "A" + peixe + "B" << 3 << "A" + peixe;
        QTest::newRow("combining accent") << "Jos" + eAgudo + "!" << 4 << "Jos";
        QTest::newRow("precomposed accent") << QStringLiteral("José!") << 4 << QStringLiteral("José");
        QTest::newRow("nothing fits") << peixe << 1 << "";
        QTest::newRow("zero") << "abc" << 0 << "";
    }
    void cutsBetweenCharacters() {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        QCOMPARE(cutAtCharacterBoundary(text, limit), expected);
    }

    // What a user types or pastes into a limited field is cut the same way, with or without a mask.
    void aLimitedFieldKeepsWholeCharacters() {
        AppTextFieldOptions o;
        o.maxLength = 5;
        AppTextField field(QStringLiteral("Nome"), o);
        field.show();
        QTest::keyClicks(field.lineEdit(), QStringLiteral("Peix"));
        field.lineEdit()->insert(QString::fromUtf8("\xF0\x9F\x90\x9F"));
        QCOMPARE(field.text(), QStringLiteral("Peix"));
        field.lineEdit()->insert(QStringLiteral("e!"));
        QCOMPARE(field.text(), QStringLiteral("Peixe"));
    }
};

QTEST_MAIN(TstTextCut)
#include "tst_text_cut.moc"
