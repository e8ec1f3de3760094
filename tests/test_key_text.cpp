// Keys as text: what a key press gives the games, and the first character of a text as the games
// compare it (whole characters, never bytes).
#include "KeyText.h"
#include "SinglePictureGame.h"

#include <QKeyEvent>
#include <QTest>

// Each row builds one key press without modifiers and compares the string KeyText gives; the last
// test feeds file-name-like texts to UpperFirstCharacter.
class TestKeyText : public QObject
{
    Q_OBJECT

private slots:
    void keyText_data();
    void keyText();
    void modifierAloneIsNoKey_data();
    void modifierAloneIsNoKey();
    void upperFirstCharacter_data();
    void upperFirstCharacter();
};

void TestKeyText::keyText_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");     // what the key event carries
    QTest::addColumn<QString>("expected");
    QTest::newRow("a") << int(Qt::Key_A) << "a" << "a";
    QTest::newRow("shift a") << int(Qt::Key_A) << "A" << "A";
    QTest::newRow("umlaut") << int(Qt::Key_Adiaeresis) << QString::fromUtf8("\u00e4") << QString::fromUtf8("\u00e4");
    QTest::newRow("digit") << int(Qt::Key_7) << "7" << "7";
    QTest::newRow("space") << int(Qt::Key_Space) << " " << " ";
    // Return and keypad Enter both carry a carriage return and both come out as character 13, so
    // the games see them as one key.
    QTest::newRow("return") << int(Qt::Key_Return) << "\r" << QString(QChar(13));
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << "\r" << QString(QChar(13));
    QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << QString(QChar(9));
    QTest::newRow("escape") << int(Qt::Key_Escape) << QString(QChar(27)) << QString(QChar(27));
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << QString(QChar(8));
    QTest::newRow("delete") << int(Qt::Key_Delete) << QString(QChar(127)) << QString(QChar(127));
    // Arrow keys carry no text; KeyText gives each its own control character, 28 to 31 in the
    // order left, right, up, down.
    QTest::newRow("left") << int(Qt::Key_Left) << "" << QString(QChar(28));
    QTest::newRow("right") << int(Qt::Key_Right) << "" << QString(QChar(29));
    QTest::newRow("up") << int(Qt::Key_Up) << "" << QString(QChar(30));
    QTest::newRow("down") << int(Qt::Key_Down) << "" << QString(QChar(31));
    QTest::newRow("F1: a character no file name begins with") << int(Qt::Key_F1) << "" << QString(QChar(16));
    // Home, which has no text and no code of its own, gets the same 16 as F1.
    QTest::newRow("home") << int(Qt::Key_Home) << "" << QString(QChar(16));
}

void TestKeyText::keyText()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // No modifier is set, so only the key code and the event's text decide the result.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCOMPARE(KeyText(event), expected);
}

void TestKeyText::modifierAloneIsNoKey_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("shift") << int(Qt::Key_Shift);
    QTest::newRow("control") << int(Qt::Key_Control);
    QTest::newRow("alt") << int(Qt::Key_Alt);
    QTest::newRow("meta") << int(Qt::Key_Meta);
    QTest::newRow("caps lock") << int(Qt::Key_CapsLock);
}

void TestKeyText::modifierAloneIsNoKey()
{
    QFETCH(int, key);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString());
    // A lone modifier must give a null string, not merely an empty one.
    QVERIFY(KeyText(event).isNull());
}

void TestKeyText::upperFirstCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lower case") << "apfel.png" << "A";
    QTest::newRow("upper case") << "Apfel.jpg" << "A";
    QTest::newRow("digit") << "7 Zwerge.png" << "7";
    QTest::newRow("umlaut, composed") << QString::fromUtf8("\u00e4rmel.png") << QString::fromUtf8("\u00c4");
    // An a followed by a combining diaeresis comes out as the same single capital as the composed
    // row above, so both spellings of a name start alike.
    QTest::newRow("umlaut, letter and combining mark")
        << QString::fromUtf8("a\u0308rmel.png") << QString::fromUtf8("\u00c4");
    // A character beyond 16 bits is two QChars; both come back together, never half of the pair.
    QTest::newRow("beyond 16 bits") << QString::fromUtf8("\U0001F600 face.png") << QString::fromUtf8("\U0001F600");
    // A control character has no case and comes back unchanged.
    QTest::newRow("control character") << QString(QChar(27)) << QString(QChar(27));
    QTest::newRow("empty") << "" << "";
}

void TestKeyText::upperFirstCharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // QCOMPARE compares QStrings by their characters, so the empty row passes for an empty result
    // and for a null one alike.
    QCOMPARE(UpperFirstCharacter(text), expected);
}

QTEST_MAIN(TestKeyText)
#include "test_key_text.moc"
